// The multibyte text actions, and the wide forms the plain text actions take from SWF 6 on.
#include <algorithm>

#include "script/interpreter/KVActionHandlers.h"
#include "script/value/KVActionConversions.h"

namespace kvaction {

// MBStringLength: strings are UTF-16 already, so this counts code units as StringLength does.
void MBStringLength(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    step.context.GetStack().PushInteger(step.context.ToString(a).GetLength());
}

// MBStringExtract: count units from a 1-based index. Both numbers wrap to 32 bits as the player
// reads them; an index below 1 starts at the first unit and a negative count runs to the end.
void MBStringExtract(KVActionStep& step)
{
    KVRenderActionObject countValue = PopValue(step);
    KVRenderActionObject indexValue = PopValue(step);
    KVRenderActionObject textValue = PopValue(step);
    double countNumber = step.context.ToNumber(countValue);
    double indexNumber = step.context.ToNumber(indexValue);
    KVString text = step.context.ToString(textValue);
    // Index and count wrap to 32 bits (NaN and the infinities give 0); a negative count runs to the end.
    int64_t first = std::max<int64_t>(int64_t{WrapToInt32(indexNumber)} - 1, 0);
    int64_t count = WrapToInt32(countNumber);
    int64_t available = text.GetLength() - first;
    if (available <= 0 || count == 0) {
        step.context.GetStack().PushString(KVString());
        return;
    }
    if (count < 0 || count > available)
        count = available;
    step.context.GetStack().PushString(text.Mid(static_cast<int>(first), static_cast<int>(count)));
}

// MBCharToAscii: the code of the first character. A character outside the 16-bit range (a
// surrogate pair) has no 16-bit code and reads as the replacement character. Movies before
// version 6 get the code's low byte.
void MBCharToAscii(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVString text = step.context.ToString(a);
    int32_t code = 0;
    if (!text.IsEmpty())
        code = (text[0] >= 0xD800 && text[0] <= 0xDFFF) ? 0xFFFD : text[0];
    if (step.context.GetVersion() < 6)
        code &= 0xFF;
    step.context.GetStack().PushInteger(code);
}

// MBAsciiToChar: the character of a 16-bit code (the number wraps); code 0 gives the empty text.
void MBAsciiToChar(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    auto code = static_cast<char16_t>(static_cast<uint32_t>(WrapToInt32(step.context.ToNumber(a))) & 0xFFFF);
    step.context.GetStack().PushString(code == 0 ? KVString() : KVString(code));
}

} // namespace kvaction
