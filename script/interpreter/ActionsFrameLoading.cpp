// WaitForFrame and WaitForFrame2: a movie is whole once loaded, so only frames past the largest
// frame count a movie can have are never loaded, and the actions that wait for them are skipped.
#include <algorithm>
#include <cmath>

#include "script/interpreter/KVActionHandlers.h"
#include "script/value/KVActionConversions.h"

namespace kvaction {

namespace {

// The highest frame index that counts as loaded.
constexpr int32_t kLastLoadableFrame = 16000;

// Moves the step past count whole action records (not past an End action or the block's end).
void SkipActions(KVActionStep& step, int count)
{
    const uint8_t* bytes = step.code.GetBytes();
    const uint32_t end = std::min(step.blockEnd, step.code.GetLength());
    uint32_t position = step.next;
    for (int i = 0; i < count && position < end && bytes[position] != 0; ++i) {
        uint8_t code = bytes[position++];
        if (code < 0x80)
            continue;
        if (end - position < 2) {
            position = end;
            break;
        }
        uint32_t length = bytes[position] | (uint32_t{bytes[position + 1]} << 8);
        position = std::min<uint32_t>(end, position + 2 + length);
    }
    step.next = position;
}

// The frame index a WaitForFrame2 operand designates (1-based numbers, wrapping at 32 bits), or
// false when it designates no numbered frame (labels, fractions, NaN): those wait for nothing.
bool FrameIndexOf(KVActionStep& step, const KVRenderActionObject& frame, int32_t& index)
{
    const KVRenderActionObject* value = frame.Dereference();
    double number;
    if (value->IsNumeric())
        number = step.context.ToNumber(*value);
    else if (value->IsString())
        number = ParseActionNumber(value->GetStringPayload(), step.context.GetVersion());
    else
        return false;
    if (IsActionNaN(number) || !std::isfinite(number) || std::trunc(number) != number)
        return false;
    index = static_cast<int32_t>(static_cast<uint32_t>(WrapToInt32(number)) - 1u);
    return true;
}

} // namespace

// WaitForFrame: u16 frame index, u8 count of actions to skip when it is not loaded.
void WaitForFrame(KVActionStep& step)
{
    int32_t frame = step.payload.ReadU16();
    int skip = step.payload.ReadU8();
    if (frame > kLastLoadableFrame)
        SkipActions(step, skip);
}

// WaitForFrame2: u8 skip count; the frame is popped.
void WaitForFrame2(KVActionStep& step)
{
    int skip = step.payload.ReadU8();
    KVRenderActionObject frame = PopValue(step);
    // A frame given as an object is taken by its text.
    if (frame.Dereference()->IsHeap() && !IsDisplayObjectType(frame.Dereference()->GetType()))
        frame = KVRenderActionObject(step.context.ToString(frame));
    int32_t index = 0;
    if (FrameIndexOf(step, frame, index) && index > kLastLoadableFrame)
        SkipActions(step, skip);
}

} // namespace kvaction
