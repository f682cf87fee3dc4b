// The theme-defined property controls' side of the stage.
#include "editor/KVStageCustomProperty.h"

#include <cmath>

#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

constexpr int kCustomPropertyVersion = 8;
constexpr uint32_t kChangeNamed = 12360;
constexpr uint32_t kChangeCustomProperty = 12361;

KVString TitleOf(const KVRenderActionObject* value, const char16_t* name)
{
    const KVRenderActionObject* title = value ? KVStageCustomProperty::Carried(*value, name) : nullptr;
    return title ? title->ToString(kCustomPropertyVersion) : KVString();
}

} // namespace

bool KVStageCustomProperty::WalkPath(KVRenderActionObject& variables, const KVString& path, Walk& walk)
{
    KVRenderActionObject* holder = variables.Dereference();
    KVString rest = path;
    for (int dot = rest.Find(u'.'); dot >= 0; dot = rest.Find(u'.')) {
        KVRenderActionVariable* part = holder ? holder->FindMember(rest.Left(dot)) : nullptr;
        if (!part)
            return false;
        holder = part->GetValue().Dereference();
        rest = rest.Mid(dot + 1);
    }
    if (!holder)
        return false;
    walk.container = holder;
    walk.name = rest;
    KVRenderActionVariable* member = holder->FindMember(rest);
    walk.member = member ? &member->GetValue() : nullptr;
    if (!member && holder->GetType() == kActionTextFormat && holder->GetMember(rest, walk.property))
        walk.member = &walk.property;
    return true;
}

void KVStageCustomProperty::SplitPath(const KVString& path, KVString& variable, KVString& subName)
{
    const int dot = path.Find(u'.');
    if (dot <= 0) {
        variable = path;
        subName = KVString();
        return;
    }
    variable = path.Left(dot);
    subName = path.Mid(dot + 1);
}

bool KVStageCustomProperty::IsIntegerValue(const KVRenderActionObject& value)
{
    if (value.GetType() == kActionInteger)
        return true;
    if (value.GetType() != kActionNumber)
        return false;
    const double number = value.ToNumber(kCustomPropertyVersion);
    return std::isfinite(number) && number == std::trunc(number);
}

const KVRenderActionObject* KVStageCustomProperty::Carried(const KVRenderActionObject& value, const char16_t* name)
{
    if (KVRenderActionVariable* member = value.FindMember(KVString(name)))
        return &member->GetValue();
    if (const KVRenderActionObject* target = value.Dereference(); target && target != &value)
        if (KVRenderActionVariable* member = target->FindMember(KVString(name)))
            return &member->GetValue();
    return nullptr;
}

int32_t KVStageCustomProperty::BlockIndentValue(const KVRenderActionObject& current, bool increase)
{
    const KVRenderActionObject* value = current.Dereference();
    const bool undefined = !value || value->IsUndefined();
    if (increase)
        return undefined ? kIndentStep : value->AsInteger(kCustomPropertyVersion) + kIndentStep;
    if (undefined)
        return 0;
    const int32_t indent = value->AsInteger(kCustomPropertyVersion);
    return indent > 0 ? std::max(indent - kIndentStep, 0) : std::max(indent, 0);
}

KVString KVStageCustomProperty::UndoGroupName(const KVRenderActionObject* member, const KVRenderActionObject* container)
{
    KVString title = TitleOf(member, u"KVTitle");
    if (title.IsEmpty())
        title = TitleOf(member, u"KVDescriptionTitle");
    if (title.IsEmpty())
        title = TitleOf(container, u"KVTitle");
    KVString name;
    if (title.IsEmpty()) {
        name.LoadString(kChangeCustomProperty);
        return name;
    }
    KVString format;
    format.LoadString(kChangeNamed);
    name.Format(format, title);
    return name;
}

bool KVStageCustomProperty::SetVariable(KVPresentationPointAction& action, const KVString& path,
                                        const KVRenderActionObject& value, const KVString& groupName)
{
    KVUndoGroup group(groupName.GetString());
    return action.SetVariable(path, value);
}

std::optional<int32_t> KVStageCustomProperty::SliderGesture::Command(int32_t position, bool thumbPressed)
{
    if (!m_open) {
        m_open = true;
        m_last = position;
        return std::nullopt;
    }
    if (thumbPressed && position != m_last) {
        m_last = position;
        return std::nullopt;
    }
    m_open = false;
    return position;
}

bool KVStageCustomProperty::AffectsVisuals(const KVRenderActionObject& member)
{
    const KVRenderActionObject* flag = Carried(member, u"KVAffectsVisuals");
    return !flag || flag->Dereference()->ToBoolean(kCustomPropertyVersion);
}
