// Stack, register and control-flow actions, exceptions included.
#include <bit>

#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVActionText.h"
#include "script/interpreter/KVRenderActionSuper.h"

namespace kvaction {

namespace {

// Moves the loop by a branch offset; a target outside the code stops the script.
void Branch(KVActionStep& step, int16_t offset)
{
    int64_t target = int64_t{step.next} + offset;
    if (target < 0 || target > step.code.GetLength()) {
        step.context.Abort(KVString(u"A script jumps outside its code; it was stopped."));
        return;
    }
    step.next = static_cast<uint32_t>(target);
}

} // namespace

// Pop
void Pop(KVActionStep& step)
{
    step.context.GetStack().Pop();
}

// PushDuplicate
void PushDuplicate(KVActionStep& step)
{
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = stack.GetTop();
    if (!top) {
        stack.Push();
        return;
    }
    // The new slot is another than the top (slots never move), so the top is copied straight in.
    stack.PushValue(*top);
}

// StackSwap
void StackSwap(KVActionStep& step)
{
    step.context.GetStack().Swap();
}

namespace {

// Push entries read with a bounded reader: any entry type, and an entry cut short by the record's
// end (which pushes what was there and ends the record).
void PushEntries(KVRenderActionContext& context, const KVActionCode& code, KVActionReader& reader)
{
    KVRenderActionStack& stack = context.GetStack();
    while (!reader.IsAtEnd() && !reader.IsFailed()) {
        uint8_t type = reader.ReadU8();
        switch (type) {
        case 0:
            stack.PushString(DecodeActionText(reader.ReadString(), code.GetSWFVersion()));
            break;
        case 1:
            stack.PushNumber(static_cast<double>(reader.ReadFloat()));
            break;
        case 2:
            stack.PushNull();
            break;
        case 3:
            stack.Push();
            break;
        case 4: {
            uint8_t number = reader.ReadU8();
            KVVariableScope* scope = context.GetScope();
            KVRenderActionObject* value = scope ? scope->GetRegister(number) : nullptr;
            if (!value) {
                stack.Push();
                break;
            }
            KVRenderActionObject& pushed = stack.PushValue(*value);
            if (number == context.GetSuperRegister())
                context.SetPendingSuperValue(pushed.Dereference());
            break;
        }
        case 5:
            stack.PushBoolean(reader.ReadU8() != 0);
            break;
        case 6:
            stack.PushNumber(reader.ReadDouble());
            break;
        case 7:
            stack.PushInteger(static_cast<int32_t>(reader.ReadU32()));
            break;
        case 8:
        case 9: {
            uint16_t index = type == 8 ? reader.ReadU8() : reader.ReadU16();
            const KVActionConstantPool* pool = context.GetConstantPool();
            if (pool && index < pool->size())
                stack.PushBorrowedString((*pool)[index]);
            else
                stack.Push();
            break;
        }
        default:
            // An unknown entry type carries nothing; the next byte is the next type.
            break;
        }
    }
}

uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

// Push: typed entries up to the end of the record. Whole entries of the common types are read
// straight from the bytes; the rest go through the bounded reader.
void Push(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionStack& stack = context.GetStack();
    const uint8_t* p = step.code.GetBytes() + step.payloadStart;
    const uint8_t* end = p + step.payload.GetRemaining();
    while (p < end) {
        const uint8_t type = p[0];
        const auto left = static_cast<size_t>(end - p) - 1;
        if (type == 4 && left >= 1) {
            const uint8_t number = p[1];
            KVVariableScope* scope = context.GetScope();
            KVRenderActionObject* value = scope ? scope->GetRegister(number) : nullptr;
            if (!value) {
                stack.Push();
            } else {
                KVRenderActionObject& pushed = stack.PushValue(*value);
                if (number == context.GetSuperRegister())
                    context.SetPendingSuperValue(pushed.Dereference());
            }
            p += 2;
        } else if (type == 8 && left >= 1) {
            const KVActionConstantPool* pool = context.GetConstantPool();
            if (pool && p[1] < pool->size())
                stack.PushBorrowedString((*pool)[p[1]]);
            else
                stack.Push();
            p += 2;
        } else if (type == 7 && left >= 4) {
            stack.PushInteger(static_cast<int32_t>(LoadU32(p + 1)));
            p += 5;
        } else if (type == 6 && left >= 8) {
            // Two 32-bit little-endian halves, the high half first.
            const uint64_t bits = (uint64_t{LoadU32(p + 1)} << 32) | LoadU32(p + 5);
            stack.PushNumber(std::bit_cast<double>(bits));
            p += 9;
        } else {
            KVActionReader rest(p, static_cast<uint32_t>(end - p));
            PushEntries(context, step.code, rest);
            return;
        }
    }
}

// StoreRegister: the top value stays on the stack.
void StoreRegister(KVActionStep& step)
{
    uint8_t number = step.payload.ReadU8();
    KVRenderActionObject* top = step.context.GetStack().GetTop();
    KVVariableScope* scope = step.context.GetScope();
    KVRenderActionObject* slot = scope ? scope->GetRegister(number) : nullptr;
    // Assigning takes the new value's references before the old ones go.
    if (top && slot && !step.payload.IsFailed())
        *slot = *top;
}

// ConstantPool: the pool of the code that follows.
void ConstantPool(KVActionStep& step)
{
    step.context.SetConstantPool(step.code.GetPool(step.payloadStart, step.payload.GetRemaining()));
}

// Jump
void Jump(KVActionStep& step)
{
    Branch(step, step.payload.ReadS16());
}

// If
void If(KVActionStep& step)
{
    int16_t offset = step.payload.ReadS16();
    // Truth runs no script: the condition is read where it lies.
    KVRenderActionObject* condition = step.context.GetStack().PopValue();
    if (condition && IsTrue(*condition, step.context.GetVersion()))
        Branch(step, offset);
}

// With: the block runs with the object first in the scope chain; a primitive stands as an object
// of its class, undefined and null skip the block.
void With(KVActionStep& step)
{
    uint16_t size = step.payload.ReadU16();
    KVRenderActionObject* popped = step.context.GetStack().PopValue();
    KVRenderActionObject value = popped ? *popped : KVRenderActionObject();
    KVVariableScope* scope = step.context.GetScope();
    uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{step.next} + size, step.blockEnd));
    KVActionRef object;
    if (value.Dereference()->IsHeap())
        object = KVActionRef(value.Dereference());
    else if (!value.IsUndefinedOrNull())
        object = step.context.BoxPrimitive(value);
    // Without an object, or with the with stack full, the block is skipped.
    if (!object || !(scope && scope->PushWith(object.get(), step.next, end)))
        step.next = end;
}

// Return
void Return(KVActionStep& step)
{
    // Set from the slot itself: a conditional of the slot and a temporary would copy it twice.
    if (KVRenderActionObject* value = step.context.GetStack().Pop())
        step.context.SetReturn(*value);
    else
        step.context.SetReturn(KVRenderActionObject());
}

// Throw
void Throw(KVActionStep& step)
{
    KVRenderActionObject value = PopRaw(step);
    step.context.Throw(value);
}

// Try: runs the try block, the catch block for a throw, then the finally block.
void Try(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVActionReader& reader = step.payload;
    uint8_t flags = reader.ReadU8();
    uint16_t trySize = reader.ReadU16();
    uint16_t catchSize = reader.ReadU16();
    uint16_t finallySize = reader.ReadU16();
    bool catchInRegister = (flags & 0x04) != 0;
    KVString catchName;
    uint8_t catchRegister = 0;
    if (catchInRegister)
        catchRegister = reader.ReadU8();
    else
        catchName = DecodeActionText(reader.ReadString(), step.code.GetSWFVersion());
    if (reader.IsFailed()) {
        context.Abort(KVString(u"A script holds a broken try record; it was stopped."));
        return;
    }
    auto clamp = [&](uint64_t position) { return static_cast<uint32_t>(std::min<uint64_t>(position, step.blockEnd)); };
    uint32_t tryStart = step.next;
    uint32_t catchStart = clamp(uint64_t{tryStart} + trySize);
    uint32_t finallyStart = clamp(uint64_t{catchStart} + catchSize);
    uint32_t end = clamp(uint64_t{finallyStart} + finallySize);
    bool hasCatch = (flags & 0x01) != 0;
    bool hasFinally = (flags & 0x02) != 0;

    // Where the loop goes on: after the whole statement, or where a jump out of a block led.
    auto landing = [&](uint32_t stopped, uint32_t blockStart, uint32_t blockEnd) {
        return (stopped < blockStart || stopped > blockEnd) ? stopped : end;
    };
    int depth = context.GetStack().GetCount();
    uint32_t resume = landing(RunActions(context, tryStart, catchStart), tryStart, catchStart);
    if (context.IsAborted())
        return;
    KVRenderActionObject thrown;
    if (hasCatch && context.TakeThrown(thrown)) {
        // A caught throw drops what the try block pushed; what it popped stays popped.
        if (context.GetStack().GetCount() > depth)
            context.GetStack().TruncateTo(depth);
        KVVariableScope* scope = context.GetScope();
        if (catchInRegister) {
            if (KVRenderActionObject* slot = scope ? scope->GetRegister(catchRegister) : nullptr)
                *slot = thrown;
        } else if (KVRenderActionObject* activation = scope ? scope->GetActivation() : nullptr) {
            activation->SetMember(catchName, thrown, 0);
        }
        resume = landing(RunActions(context, catchStart, finallyStart), catchStart, finallyStart);
        if (context.IsAborted())
            return;
    }
    if (hasFinally) {
        // A pending return or throw waits while the finally block runs; one of its own wins.
        KVRenderActionObject pendingThrow;
        bool wasThrowing = context.TakeThrown(pendingThrow);
        KVRenderActionObject pendingReturn;
        bool wasReturning = context.IsUnwinding() && !context.IsAborted();
        if (wasReturning)
            context.TakePendingReturn(pendingReturn);
        uint32_t stopped = RunActions(context, finallyStart, end);
        if (context.IsUnwinding())
            return;
        if (wasThrowing)
            context.Throw(pendingThrow);
        else if (wasReturning)
            context.SetReturn(pendingReturn);
        if (stopped < finallyStart || stopped > end)
            resume = stopped;
    }
    step.next = resume;
}

} // namespace kvaction
