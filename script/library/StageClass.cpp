// The Stage object: alignment and scale-mode texts, the stage size and the resize listeners.
#include <string_view>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/library/KVRenderActionStage.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void StageAlignGet(KVRenderActionObject& self, KVRenderActionObject& result);
bool StageAlignSet(KVRenderActionObject& self, const KVRenderActionObject& value);
void StageScaleModeGet(KVRenderActionObject& self, KVRenderActionObject& result);
bool StageScaleModeSet(KVRenderActionObject& self, const KVRenderActionObject& value);
void StageShowMenuGet(KVRenderActionObject& self, KVRenderActionObject& result);
bool StageShowMenuSet(KVRenderActionObject& self, const KVRenderActionObject& value);
void StageWidthGet(KVRenderActionObject& self, KVRenderActionObject& result);
void StageHeightGet(KVRenderActionObject& self, KVRenderActionObject& result);
bool StageReadOnlySet(KVRenderActionObject& self, const KVRenderActionObject& value);

constexpr KVActionMethodEntry kStageMethods[] = {
    {u"addListener", KVRenderActionListenerObject::AddListenerNative, kMemberBuiltIn},
    {u"removeListener", KVRenderActionListenerObject::RemoveListenerNative, kMemberBuiltIn},
    {u"broadcastMessage", AsBroadcasterBroadcastMessage, kMemberBuiltIn},
};

// Listed by for-in (newest first) and deletable; width and height ignore writes.
constexpr KVActionPropertyEntry kStageProperties[] = {
    {u"align", StageAlignGet, StageAlignSet, 0},
    {u"scaleMode", StageScaleModeGet, StageScaleModeSet, 0},
    {u"height", StageHeightGet, StageReadOnlySet, 0},
    {u"width", StageWidthGet, StageReadOnlySet, 0},
    {u"showMenu", StageShowMenuGet, StageShowMenuSet, 0},
};

constexpr const char16_t* kScaleModeNames[] = {u"showAll", u"exactFit", u"noBorder", u"noScale"};

KVRenderActionStage* AsStage(KVRenderActionObject& self)
{
    auto* stage = dynamic_cast<KVRenderActionStage*>(self.Dereference());
    return stage ? static_cast<KVRenderActionStage*>(stage->StateHolder()) : nullptr;
}

bool EqualsIgnoringCase(const KVString& a, const char16_t* b)
{
    KVString folded = a;
    folded.MakeLower();
    KVString other(b);
    other.MakeLower();
    return folded == other;
}

// Value conversions outside a running native go through the owner's context.
KVString TextOf(const KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVActionRuntime* runtime = self.GetOwner();
    return runtime ? runtime->GetContext().ToString(value) : value.ToString(8);
}

// Stage.align
void StageAlignGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionStage* stage = AsStage(self))
        result.SetString(stage->GetAlignText());
}

// Stage.align = text: each of L, T, R and B the text holds, in either case, kept in that order.
bool StageAlignSet(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionStage* stage = AsStage(self);
    if (!stage)
        return false;
    KVString text = TextOf(self, value);
    text.MakeUpper();
    KVString align;
    for (char16_t letter : std::u16string_view(u"LTRB"))
        if (text.Find(letter) >= 0)
            align += letter;
    stage->SetAlignText(align);
    stage->RefreshView();
    return true;
}

// Stage.scaleMode
void StageScaleModeGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionStage* stage = AsStage(self))
        result.SetString(stage->GetScaleModeText());
}

// Stage.scaleMode = text: one of the four modes, in any case; any other text means showAll.
bool StageScaleModeSet(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionStage* stage = AsStage(self);
    if (!stage)
        return false;
    const KVString text = TextOf(self, value);
    int chosen = 0;
    for (int mode = 0; mode < 4; ++mode)
        if (EqualsIgnoringCase(text, kScaleModeNames[mode]))
            chosen = mode;
    stage->SetScaleMode(chosen);
    return true;
}

// Stage.showMenu
void StageShowMenuGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionStage* stage = AsStage(self))
        result.SetBoolean(stage->GetShowMenu());
}

bool StageShowMenuSet(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionStage* stage = AsStage(self);
    if (!stage)
        return false;
    KVActionRuntime* runtime = self.GetOwner();
    stage->SetShowMenu(runtime ? runtime->GetContext().ToBoolean(value) : value.ToBoolean(8));
    return true;
}

// Stage.width
void StageWidthGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionStage* stage = AsStage(self))
        result.SetInteger(stage->ReadWidth());
}

// Stage.height
void StageHeightGet(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionStage* stage = AsStage(self))
        result.SetInteger(stage->ReadHeight());
}

bool StageReadOnlySet(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    return true; // taken and dropped
}

} // namespace

KVRenderActionStage::KVRenderActionStage() : KVRenderActionListenerObject(kActionStage) {}

KVRenderActionStage* KVRenderActionStage::Find(KVActionRuntime& runtime)
{
    KVRenderActionVariable* member = runtime.FindSharedGlobal(KVString(u"Stage"));
    auto* found = member ? dynamic_cast<KVRenderActionStage*>(member->GetValue().Dereference()) : nullptr;
    return found ? static_cast<KVRenderActionStage*>(found->StateHolder()) : nullptr;
}

int KVRenderActionStage::GetScaleMode() const
{
    for (int mode = 0; mode < 4; ++mode) {
        if (EqualsIgnoringCase(m_scaleMode, kScaleModeNames[mode]))
            return mode;
    }
    return 0;
}

int KVRenderActionStage::GetHorizontalAlign() const
{
    if (m_align.Find(u'L') >= 0)
        return kAlignLeft;
    if (m_align.Find(u'R') >= 0)
        return kAlignRight;
    return kAlignCenter;
}

int KVRenderActionStage::GetVerticalAlign() const
{
    if (m_align.Find(u'T') >= 0)
        return kAlignTop;
    if (m_align.Find(u'B') >= 0)
        return kAlignBottom;
    return kAlignCenter;
}

void KVRenderActionStage::SetScaleMode(int mode)
{
    if (mode >= 0 && mode < 4)
        m_scaleMode = KVString(kScaleModeNames[mode]);
    RefreshView();
}

void KVRenderActionStage::BroadcastResize()
{
    if (GetListenerCount() > 0 && GetScaleMode() == 3)
        Broadcast(KVString(u"onResize"));
}

void KVRenderActionStage::QuerySize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (KVActionRuntime* runtime = GetOwner()) {
        if (GetScaleMode() == 3)
            GetPlayerServices(*runtime).GetClientSize(width, height);
        else
            GetPlayerServices(*runtime).GetFrameSize(width, height);
    }
}

int32_t KVRenderActionStage::ReadWidth()
{
    int32_t height = 0;
    QuerySize(m_width, height);
    return m_width;
}

int32_t KVRenderActionStage::ReadHeight()
{
    int32_t width = 0;
    QuerySize(width, m_height);
    return m_height;
}

void KVRenderActionStage::RefreshView()
{
    if (KVActionRuntime* runtime = GetOwner())
        GetPlayerServices(*runtime).RefreshView();
}

void InstallStageClass(KVActionRuntime& runtime)
{
    KVActionRef stage = runtime.Create<KVRenderActionStage>();
    static_cast<KVRenderActionStage*>(stage.get())->ExposeListeners();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        stage->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    InstallMethods(*stage, kStageMethods);
    InstallProperties(*stage, kStageProperties);
    runtime.GetGlobal()->SetMember(KVString(u"Stage"), KVRenderActionObject::Reference(stage.get()),
                                   kMemberHidden | kMemberForce);
}
