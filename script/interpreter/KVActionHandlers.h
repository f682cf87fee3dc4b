// The action handlers, grouped by family in their own files, and the helpers they share.
#pragma once

#include "script/interpreter/KVActionDispatcher.h"
#include "script/interpreter/KVRenderActionContext.h"

namespace kvaction {

// Pops an operand with references followed (undefined when the stack is empty).
inline KVRenderActionObject PopValue(KVActionStep& step)
{
    KVRenderActionObject* value = step.context.GetStack().PopValue();
    return value ? KVRenderActionObject(*value) : KVRenderActionObject();
}

// Pops an operand as stored (a reference stays a reference).
inline KVRenderActionObject PopRaw(KVActionStep& step)
{
    KVRenderActionObject* value = step.context.GetStack().Pop();
    return value ? KVRenderActionObject(*value) : KVRenderActionObject();
}

// Comparisons push booleans in every version (version 4 prints them as 1 and 0).
// A value's truth; a plain boolean (what comparisons push) is read straight from its payload.
inline bool IsTrue(const KVRenderActionObject& value, int version)
{
    if (value.GetType() == kActionBoolean && !value.IsHeap())
        return value.GetBooleanPayload();
    return value.ToBoolean(version);
}

inline void PushTruth(KVActionStep& step, bool value)
{
    step.context.GetStack().PushBoolean(value);
}

// The movie clip a value designates, or null.
KVActionClip* ClipOf(const KVRenderActionObject& value);
// A target given as a path text or an object, resolved to a value.
bool ResolveTarget(KVActionStep& step, const KVRenderActionObject& target, KVRenderActionObject& result);

// Timeline and target actions.
void NextFrame(KVActionStep& step);
void PreviousFrame(KVActionStep& step);
void Play(KVActionStep& step);
void Stop(KVActionStep& step);
void Nothing(KVActionStep& step);
void ToggleQuality(KVActionStep& step);
void StopSounds(KVActionStep& step);
void GotoFrame(KVActionStep& step);
void GetURL(KVActionStep& step);
void SetTarget(KVActionStep& step);
void GoToLabel(KVActionStep& step);
void WaitForFrame(KVActionStep& step);
void WaitForFrame2(KVActionStep& step);
void CallFrame(KVActionStep& step);
void GotoFrame2(KVActionStep& step);
void SetTarget2(KVActionStep& step);
void GetProperty(KVActionStep& step);
void SetProperty(KVActionStep& step);
void CloneSprite(KVActionStep& step);
void RemoveSprite(KVActionStep& step);
void StartDrag(KVActionStep& step);
void EndDrag(KVActionStep& step);
void TargetPath(KVActionStep& step);
void GetURL2(KVActionStep& step);
void Trace(KVActionStep& step);
void GetTime(KVActionStep& step);

// Arithmetic, logic and text.
void Add(KVActionStep& step);
void Subtract(KVActionStep& step);
void Multiply(KVActionStep& step);
void Divide(KVActionStep& step);
void Equals(KVActionStep& step);
void Less(KVActionStep& step);
void And(KVActionStep& step);
void Or(KVActionStep& step);
void Not(KVActionStep& step);
void StringEquals(KVActionStep& step);
void StringLength(KVActionStep& step);
void StringExtract(KVActionStep& step);
void ToInteger(KVActionStep& step);
void StringAdd(KVActionStep& step);
void StringLess(KVActionStep& step);
void StringGreater(KVActionStep& step);
void CharToAscii(KVActionStep& step);
void AsciiToChar(KVActionStep& step);
void RandomNumber(KVActionStep& step);
void Modulo(KVActionStep& step);
void Add2(KVActionStep& step);
void Less2(KVActionStep& step);
void Greater(KVActionStep& step);
void Equals2(KVActionStep& step);
void StrictEquals(KVActionStep& step);
void ToNumber(KVActionStep& step);
void ToString(KVActionStep& step);
void Increment(KVActionStep& step);
void Decrement(KVActionStep& step);
void BitAnd(KVActionStep& step);
void BitOr(KVActionStep& step);
void BitXor(KVActionStep& step);
void BitLShift(KVActionStep& step);
void BitRShift(KVActionStep& step);
void BitURShift(KVActionStep& step);
void TypeOf(KVActionStep& step);

// Multibyte text (UTF-16 here, so lengths count code units).
void MBStringLength(KVActionStep& step);
void MBStringExtract(KVActionStep& step);
void MBCharToAscii(KVActionStep& step);
void MBAsciiToChar(KVActionStep& step);

// Stack, registers and flow.
void Pop(KVActionStep& step);
void PushDuplicate(KVActionStep& step);
void StackSwap(KVActionStep& step);
void Push(KVActionStep& step);
void StoreRegister(KVActionStep& step);
void ConstantPool(KVActionStep& step);
void Jump(KVActionStep& step);
void If(KVActionStep& step);
void With(KVActionStep& step);
void Return(KVActionStep& step);
void Try(KVActionStep& step);
void Throw(KVActionStep& step);

// Variables and members.
void GetVariable(KVActionStep& step);
void SetVariable(KVActionStep& step);
void Delete(KVActionStep& step);
void Delete2(KVActionStep& step);
void DefineLocal(KVActionStep& step);
void DefineLocal2(KVActionStep& step);
void GetMember(KVActionStep& step);
void SetMember(KVActionStep& step);

// Calls and functions.
void CallFunction(KVActionStep& step);
void CallMethod(KVActionStep& step);
void NewObject(KVActionStep& step);
void NewMethod(KVActionStep& step);
void DefineFunction(KVActionStep& step);
void DefineFunction2(KVActionStep& step);

// Objects and classes.
void InitArray(KVActionStep& step);
void InitObject(KVActionStep& step);
void Enumerate(KVActionStep& step);
void Enumerate2(KVActionStep& step);
void InstanceOf(KVActionStep& step);
void CastOp(KVActionStep& step);
void ImplementsOp(KVActionStep& step);
void Extends(KVActionStep& step);

} // namespace kvaction
