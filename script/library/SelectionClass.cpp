// The Selection object: focus moves with their notifications, focus queries and text selection.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionFocusTarget.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void SelectionGetFocus(KVRenderActionContext& context, int argumentCount);
void SelectionSetFocus(KVRenderActionContext& context, int argumentCount);
void SelectionGetBeginIndex(KVRenderActionContext& context, int argumentCount);
void SelectionGetCaretIndex(KVRenderActionContext& context, int argumentCount);
void SelectionGetEndIndex(KVRenderActionContext& context, int argumentCount);
void SelectionSetSelection(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
    {u"addListener", KVRenderActionListenerObject::AddListenerNative, kMemberBuiltIn},
    {u"removeListener", KVRenderActionListenerObject::RemoveListenerNative, kMemberBuiltIn},
    {u"getFocus", SelectionGetFocus, kMemberBuiltIn},
    {u"setFocus", SelectionSetFocus, kMemberBuiltIn},
    {u"getBeginIndex", SelectionGetBeginIndex, kMemberBuiltIn},
    {u"getCaretIndex", SelectionGetCaretIndex, kMemberBuiltIn},
    {u"getEndIndex", SelectionGetEndIndex, kMemberBuiltIn},
    {u"setSelection", SelectionSetSelection, kMemberBuiltIn},
};

KVRenderActionSelection* ThisSelection(KVRenderActionContext& context)
{
    return dynamic_cast<KVRenderActionSelection*>(context.GetThisOfType(kActionSelection));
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
    if (KVActionFocusTarget* target = KVRenderActionSelection::AsFocusTarget(focus))
        context.GetStack().PushString(target->GetFocusTargetPath());
    else
        context.GetStack().PushValue(ValueOf(focus));
}

// Selection.setFocus(target): an object or a target path; nothing when it does not resolve.
void SelectionSetFocus(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject target = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionSelection* self = ThisSelection(context);
    if (!self || !given)
        return;
    KVRenderActionObject resolved;
    if (target.IsNull() || target.IsUndefined()) {
        resolved.SetNull();
    } else if (!context.ResolveName(target, resolved, nullptr) || !resolved.Dereference()->IsHeap()) {
        return;
    }
    KVRenderActionObject* object = resolved.Dereference();
    context.GetStack().PushBoolean(self->SetFocus(object->IsHeap() ? object : nullptr));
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

// Selection.setSelection(begin, end)
void SelectionSetSelection(KVRenderActionContext& context, int argumentCount)
{
    bool complete = argumentCount >= 2;
    KVRenderActionObject begin = context.PopArgument(argumentCount);
    KVRenderActionObject end = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVActionFocusTarget* field = FocusedTextField(context);
    if (complete && field)
        field->SetTextSelection(TruncateToInt32(context.ToNumber(begin)), TruncateToInt32(context.ToNumber(end)));
}

} // namespace

KVRenderActionSelection* KVRenderActionSelection::Find(KVActionRuntime& runtime)
{
    KVRenderActionVariable* member = runtime.GetGlobal()->FindMember(KVString(u"Selection"));
    return member ? dynamic_cast<KVRenderActionSelection*>(member->GetValue().Dereference()) : nullptr;
}

KVActionFocusTarget* KVRenderActionSelection::AsFocusTarget(KVRenderActionObject* object)
{
    if (!object)
        return nullptr;
    uint32_t type = object->GetType();
    if (type != kActionButton && type != kActionMovieClip && type != kActionTextField)
        return nullptr;
    return dynamic_cast<KVActionFocusTarget*>(object);
}

bool KVRenderActionSelection::SetFocus(KVRenderActionObject* object)
{
    KVActionRef keep(this);
    KVActionRef oldFocus = m_focus;
    KVActionRef newFocus(object);
    if (oldFocus.get() == newFocus.get())
        return true;
    KVRenderActionObject oldValue = ValueOf(oldFocus.get());
    KVRenderActionObject newValue = ValueOf(newFocus.get());
    if (KVActionFocusTarget* target = AsFocusTarget(oldFocus.get())) {
        target->OnKillFocus();
        CallMember(*oldFocus, KVString(u"onKillFocus"), {newValue});
    }
    m_focus = newFocus;
    if (KVActionFocusTarget* target = AsFocusTarget(newFocus.get())) {
        target->OnSetFocus();
        CallMember(*newFocus, KVString(u"onSetFocus"), {oldValue});
    }
    Broadcast(KVString(u"onSetFocus"), {oldValue, newValue});
    return true;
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
    KVRenderActionListenerObject::Clear();
}

void InstallSelectionClass(KVActionRuntime& runtime)
{
    KVActionRef selection = runtime.Create<KVRenderActionSelection>();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        selection->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    InstallMethods(*selection, kMethods);
    runtime.GetGlobal()->SetMember(KVString(u"Selection"), KVRenderActionObject::Reference(selection.get()),
                                   kMemberHidden | kMemberForce);
}
