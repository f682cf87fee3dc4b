// The Selection object: focus moves with their notifications, focus queries and text selection.
#include <algorithm>
#include <climits>
#include <string_view>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionFocusTarget.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void SelectionGetFocus(KVRenderActionContext& context, int argumentCount);
void SelectionSetFocus(KVRenderActionContext& context, int argumentCount);
void SelectionGetBeginIndex(KVRenderActionContext& context, int argumentCount);
void SelectionGetCaretIndex(KVRenderActionContext& context, int argumentCount);
void SelectionGetEndIndex(KVRenderActionContext& context, int argumentCount);
void SelectionSetSelection(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kSelectionMethods[] = {
    {u"addListener", KVRenderActionListenerObject::AddListenerNative, kMemberBuiltIn},
    {u"removeListener", KVRenderActionListenerObject::RemoveListenerNative, kMemberBuiltIn},
    {u"broadcastMessage", AsBroadcasterBroadcastMessage, kMemberBuiltIn},
    {u"getFocus", SelectionGetFocus, kMemberBuiltIn},
    {u"setFocus", SelectionSetFocus, kMemberBuiltIn},
    {u"getBeginIndex", SelectionGetBeginIndex, kMemberBuiltIn},
    {u"getCaretIndex", SelectionGetCaretIndex, kMemberBuiltIn},
    {u"getEndIndex", SelectionGetEndIndex, kMemberBuiltIn},
    {u"setSelection", SelectionSetSelection, kMemberBuiltIn},
};

KVRenderActionSelection* ThisSelection(KVRenderActionContext& context)
{
    auto* selection = dynamic_cast<KVRenderActionSelection*>(context.GetThisOfType(kActionSelection));
    return selection ? static_cast<KVRenderActionSelection*>(selection->StateHolder()) : nullptr;
}

KVRenderActionObject ValueOf(KVRenderActionObject* object)
{
    return object ? KVRenderActionObject::Reference(object) : KVRenderActionObject::Null();
}

// Selection.getFocus: the focused object's target path, else the focus value (null for none).
void SelectionGetFocus(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVRenderActionSelection* self = ThisSelection(context);
    if (!self)
        return;
    KVRenderActionObject* focus = self->GetFocus();
    KVActionClip* clip = focus && focus->GetType() == kActionMovieClip ? focus->AsClip() : nullptr;
    if (KVActionFocusTarget* target = KVRenderActionSelection::AsFocusTarget(focus))
        context.GetStack().PushString(target->GetFocusTargetPath());
    else if (clip)
        context.GetStack().PushString(clip->GetTargetPath());
    else
        context.GetStack().PushValue(ValueOf(focus));
}

// A movie clip takes the focus only when focusEnabled is true or it acts as a button.
bool ClipTakesFocus(KVRenderActionContext& context, KVRenderActionObject* object)
{
    if (!object || object->GetType() != kActionMovieClip)
        return true;
    KVRenderActionObject enabled;
    if (object->GetMember(KVString(u"focusEnabled"), enabled) && context.ToBoolean(enabled))
        return true;
    auto* clip = dynamic_cast<KVRenderActionMovieClip*>(object);
    return clip && clip->HasButtonHandlers();
}

// Before version 6 a text field's name reads as the clip that holds it, yet a target path still
// reaches the field: the path's last name, when it names a text field of that clip.
KVRenderActionObject* FieldAtPathEnd(KVRenderActionContext& context, KVRenderActionObject* resolved,
                                     const KVString& path)
{
    auto* clip = dynamic_cast<KVRenderActionMovieClip*>(resolved);
    if (context.GetVersion() >= 6 || !clip)
        return resolved;
    const std::u16string_view text = path.View();
    const size_t cut = text.find_last_of(u"./:");
    const std::u16string_view last = cut == std::u16string_view::npos ? text : text.substr(cut + 1);
    KVRenderActionDisplayObject* child =
        clip->FindChildByName(KVString(last.data(), static_cast<int>(last.size())));
    return child && child->GetType() == kActionTextField ? child : resolved;
}

// Selection.setFocus(target): an object or a target path; nothing when it does not resolve, false
// (focus unchanged) for a clip that cannot take the focus.
void SelectionSetFocus(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSelection* self = ThisSelection(context);
    if (!self)
        return;
    if (!given) {
        context.GetStack().PushBoolean(false);
        return;
    }
    KVRenderActionObject resolved;
    if (target.IsNull() || target.IsUndefined()) {
        resolved.SetNull();
    } else if (!context.ResolveName(target, resolved, nullptr) ||
               !KVRenderActionSelection::IsFocusable(resolved.Dereference())) {
        // Nothing on the stage that could take the focus: refused.
        context.GetStack().PushBoolean(false);
        return;
    }
    KVRenderActionObject* object = resolved.Dereference();
    if (target.Dereference()->IsString())
        object = FieldAtPathEnd(context, object, target.Dereference()->GetStringPayload());
    if (!ClipTakesFocus(context, object->IsHeap() ? object : nullptr)) {
        context.GetStack().PushBoolean(false);
        return;
    }
    self->QueueRollEvents(context.GetRuntime(), object->IsHeap() ? object : nullptr);
    context.GetStack().PushBoolean(self->SetFocus(object->IsHeap() ? object : nullptr));
}

// Runs from the action queue with the carrying clip as this.
void SelectionRunRollEvent(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(context.GetRuntime()))
        selection->RunRollEvent(context.GetThis());
}

bool IsFocusEnabledClip(KVRenderActionObject* object)
{
    KVRenderActionObject enabled;
    return object && object->GetType() == kActionMovieClip && object->GetMember(KVString(u"focusEnabled"), enabled) &&
           enabled.Dereference()->ToBoolean(8);
}

// The focused text field's selection, or null when the focus is no text field.
KVActionFocusTarget* FocusedTextField(KVRenderActionContext& context)
{
    KVRenderActionSelection* self = ThisSelection(context);
    KVRenderActionObject* focus = self ? self->GetFocus() : nullptr;
    if (!focus || focus->GetType() != kActionTextField)
        return nullptr;
    return KVRenderActionSelection::AsFocusTarget(focus);
}

void PushSelectionPart(KVRenderActionContext& context, int argumentCount, int part)
{
    context.PopArguments(argumentCount);
    if (!ThisSelection(context))
        return;
    int32_t values[3] = {-1, -1, -1};
    KVActionFocusTarget* field = FocusedTextField(context);
    if (field && !field->GetTextSelection(values[0], values[1], values[2]))
        values[0] = values[1] = values[2] = -1;
    context.GetStack().PushInteger(values[part]);
}

// Selection.getBeginIndex
void SelectionGetBeginIndex(KVRenderActionContext& context, int argumentCount)
{
    PushSelectionPart(context, argumentCount, 0);
}

// Selection.getEndIndex
void SelectionGetEndIndex(KVRenderActionContext& context, int argumentCount)
{
    PushSelectionPart(context, argumentCount, 1);
}

// Selection.getCaretIndex
void SelectionGetCaretIndex(KVRenderActionContext& context, int argumentCount)
{
    PushSelectionPart(context, argumentCount, 2);
}

// Selection.setSelection(begin, end): indexes wrap to 32 bits and stop at 0; without an end the
// selection runs to the end of the text, where the caret goes.
void SelectionSetSelection(KVRenderActionContext& context, int argumentCount)
{
    const int given = argumentCount;
    KVRenderActionObject begin = context.PopArgument(argumentCount);
    KVRenderActionObject end = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionFocusTarget* field = FocusedTextField(context);
    if (given == 0 || !field)
        return;
    const int32_t from = std::max(WrapToInt32(context.ToNumber(begin)), 0);
    const int32_t to = given >= 2 ? std::max(WrapToInt32(context.ToNumber(end)), 0) : INT32_MAX;
    field->SetTextSelection(from, to);
}

} // namespace

KVRenderActionSelection* KVRenderActionSelection::Find(KVActionRuntime& runtime)
{
    KVRenderActionVariable* member = runtime.FindSharedGlobal(KVString(u"Selection"));
    auto* found = member ? dynamic_cast<KVRenderActionSelection*>(member->GetValue().Dereference()) : nullptr;
    return found ? static_cast<KVRenderActionSelection*>(found->StateHolder()) : nullptr;
}

bool KVRenderActionSelection::IsFocusable(KVRenderActionObject* object)
{
    uint32_t type = object ? object->GetType() : kActionUndefined;
    return type == kActionButton || type == kActionMovieClip || type == kActionTextField;
}

KVActionFocusTarget* KVRenderActionSelection::AsFocusTarget(KVRenderActionObject* object)
{
    return IsFocusable(object) ? dynamic_cast<KVActionFocusTarget*>(object) : nullptr;
}

namespace {

bool IsOffStage(KVRenderActionObject* object)
{
    auto* display = dynamic_cast<KVRenderActionDisplayObject*>(object);
    return display && display->IsRemoved();
}

// The focus as the notifications give it: before version 6 a text field has no script object of
// its own and stands for the clip that holds it.
KVRenderActionObject EventValueOf(KVRenderActionObject* object)
{
    auto* display = dynamic_cast<KVRenderActionDisplayObject*>(object);
    if (display && display->GetType() == kActionTextField && display->GetParent() && display->GetPlayer() &&
        display->GetPlayer()->GetRuntime().GetSWFVersion() < 6)
        return ValueOf(display->GetParent());
    return ValueOf(object);
}

} // namespace

void KVRenderActionSelection::DropFocus(const KVRenderActionObject* object)
{
    if (m_focus && object && m_focus->Dereference() == object->Dereference())
        SetFocus(nullptr);
}

bool KVRenderActionSelection::SetFocus(KVRenderActionObject* object)
{
    KVActionRef keep(this);
    KVActionRef oldFocus = m_focus;
    KVActionRef newFocus(object);
    if (oldFocus.get() == newFocus.get()) {
        // Focusing the focused text field again selects its text again, without events.
        if (newFocus && newFocus->GetType() == kActionTextField)
            if (KVActionFocusTarget* target = AsFocusTarget(newFocus.get()))
                target->OnSetFocus();
        return true;
    }
    KVRenderActionObject oldValue = EventValueOf(oldFocus.get());
    KVRenderActionObject newValue = EventValueOf(newFocus.get());
    if (IsFocusable(oldFocus.get())) {
        if (KVActionFocusTarget* target = AsFocusTarget(oldFocus.get()))
            target->OnKillFocus();
        if (!IsOffStage(oldFocus.get()))
            CallMember(*oldFocus, KVString(u"onKillFocus"), {newValue});
    }
    m_focus = newFocus;
    if (IsFocusable(newFocus.get())) {
        if (KVActionFocusTarget* target = AsFocusTarget(newFocus.get()))
            target->OnSetFocus();
        if (!IsOffStage(newFocus.get()))
            CallMember(*newFocus, KVString(u"onSetFocus"), {oldValue});
    }
    Broadcast(KVString(u"onSetFocus"), {oldValue, newValue});
    return true;
}

void KVRenderActionSelection::QueueRollEvents(KVActionRuntime& runtime, KVRenderActionObject* target)
{
    if (target && target->GetType() != kActionButton && !IsFocusEnabledClip(target))
        return;
    KVActionRef oldFocus = m_focus;
    uint32_t oldType = oldFocus ? oldFocus->GetType() : kActionUndefined;
    if (oldType == kActionButton || oldType == kActionMovieClip)
        QueueRoll(runtime, oldFocus.get(), u"onRollOut");
    if (target)
        QueueRoll(runtime, target, u"onRollOver");
}

bool KVRenderActionSelection::QueueRoll(KVActionRuntime& runtime, KVRenderActionObject* target, const char16_t* handler)
{
    auto* display = dynamic_cast<KVRenderActionDisplayObject*>(target);
    KVRenderer* player = display ? display->GetPlayer() : nullptr;
    if (!player || display->IsRemoved())
        return false;
    // A button's handler rides on its parent clip's entry; a native runner keeps it called on the button.
    KVRenderActionMovieClip* carrier = display->AsMovieClip();
    if (!carrier && display->GetParent())
        carrier = display->GetParent()->AsMovieClip();
    if (!carrier)
        return false;
    m_pendingRolls.push_back({KVActionRef(target), KVActionRef(carrier), handler});
    KVActionRef runner = runtime.NewNativeFunction(SelectionRunRollEvent);
    player->QueueFunction(carrier, KVRenderActionObject::Reference(runner.get()));
    return true;
}

void KVRenderActionSelection::RunRollEvent(KVRenderActionObject* carrier)
{
    KVActionRef keep(this);
    // Entries of removed clips were dropped from the queue: their rolls are skipped with them.
    while (!m_pendingRolls.empty()) {
        PendingRoll roll = std::move(m_pendingRolls.front());
        m_pendingRolls.pop_front();
        if (roll.carrier.get() != carrier)
            continue;
        auto* display = dynamic_cast<KVRenderActionDisplayObject*>(roll.target.get());
        if (display && !display->IsRemoved())
            CallMember(*roll.target, KVString(roll.handler), {});
        return;
    }
}

void KVRenderActionSelection::DispatchKey(int eventKind)
{
    KVActionRef focus = m_focus;
    if (KVActionFocusTarget* target = AsFocusTarget(focus.get()))
        target->OnFocusKey(eventKind);
}

bool KVRenderActionSelection::ToggleCaret()
{
    m_caretVisible = !m_caretVisible;
    KVActionRef focus = m_focus;
    KVActionFocusTarget* target = AsFocusTarget(focus.get());
    return target ? target->SetCaretVisible(m_caretVisible) : false;
}

void KVRenderActionSelection::Clear()
{
    m_focus = nullptr;
    m_pendingRolls.clear();
    KVRenderActionListenerObject::Clear();
}

void InstallSelectionClass(KVActionRuntime& runtime)
{
    KVActionRef selection = runtime.Create<KVRenderActionSelection>();
    static_cast<KVRenderActionSelection*>(selection.get())->ExposeListeners();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        selection->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    InstallMethods(*selection, kSelectionMethods);
    runtime.GetGlobal()->SetMember(KVString(u"Selection"), KVRenderActionObject::Reference(selection.get()),
                                   kMemberHidden | kMemberForce);
}
