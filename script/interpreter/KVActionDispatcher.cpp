// The dispatch loop: reads one action record after another and calls its handler.
#include "script/interpreter/KVActionDispatcher.h"

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace {

// Once the code's own clip has left the stage, the code ends at its next call: CallFunction,
// NewObject, CallMethod and NewMethod (not on undefined or null) before they call, and after the
// call when the clip left during it; Call runs its frame first.
bool IsHaltingCall(KVRenderActionContext& context, uint8_t action)
{
    if (action == 0x3D || action == 0x40 || action == 0x9E)
        return true;
    if (action != 0x52 && action != 0x53)
        return false;
    // The object sits below the method name.
    KVRenderActionObject* object = context.GetStack().Peek(1);
    return object && !object->Dereference()->IsUndefinedOrNull();
}

// The clip whose timeline the scope's code belongs to, null for code of no clip.
KVActionClip* BaseClipOf(KVVariableScope* scope)
{
    for (; scope; scope = scope->GetParent())
        if (KVRenderActionObject* timeline = scope->GetTimeline())
            return timeline->AsClip();
    return nullptr;
}

} // namespace

uint32_t RunActions(KVRenderActionContext& context, uint32_t start, uint32_t end)
{
    const KVActionCode& code = *context.GetCode();
    const uint8_t* bytes = code.GetBytes();
    end = std::min(end, code.GetLength());
    if (start >= end)
        return start;
    context.EnterBlock();
    // Code that started on a clip already off the stage (its unload handlers) runs to its end.
    // Code of no clip has no clip to leave the stage: its calls never halt. The block's scope stays
    // the same throughout (calls restore it).
    KVActionClip* baseClip = BaseClipOf(context.GetScope());
    bool haltOnRemoval = baseClip && !baseClip->IsClipRemoved();
    KVActionRuntime& runtime = context.GetRuntime();
    const KVActionHandler* handlers = GetActionHandlers();
    KVRenderActionStack& stack = context.GetStack();
    uint32_t position = start;
    // One step record for the block: each action sets its own payload and positions.
    KVActionStep step{context, code, KVActionReader(bytes, 0), 0, 0, start, end};
    while (position >= start && position < end && !context.IsUnwinding()) {
        if (!runtime.ChargeAction()) {
            context.StopForTimeLimit();
            break;
        }
        uint8_t action = bytes[position++];
        if (action == 0)
            break;
        uint32_t length = 0;
        if (action >= 0x80) {
            if (end - position < 2) {
                context.Abort(KVString(u"A script ends inside an action record; it was stopped."));
                break;
            }
            length = static_cast<uint32_t>(bytes[position] | (bytes[position + 1] << 8));
            position += 2;
            if (end - position < length) {
                context.Abort(KVString(u"A script ends inside an action record; it was stopped."));
                break;
            }
        }
        step.payload = KVActionReader(bytes + position, length);
        step.payloadStart = position;
        step.next = position + length;
        bool halts = haltOnRemoval && IsHaltingCall(context, action);
        if (halts && action != 0x9E && context.HaltForRemovedClip())
            break;
        if (KVActionHandler handler = handlers[action])
            handler(step);
        if (halts && !context.IsUnwinding() && context.HaltForRemovedClip()) {
            position = step.next;
            break;
        }
        position = step.next;
        if (stack.GetCount() > KVActionRuntime::kMaxStackDepth) {
            context.Abort(KVString(u"A script filled the operand stack; it was stopped."));
            break;
        }
        if (KVVariableScope* scope = context.GetScope(); scope && scope->GetWithCount() > 0)
            scope->TrimWithStack(position);
    }
    context.LeaveBlock();
    return position;
}
