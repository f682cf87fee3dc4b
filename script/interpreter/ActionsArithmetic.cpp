// Arithmetic, logic, comparison and text actions.
#include <cmath>
#include <cstdint>

#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace kvaction {

namespace {

// The generator behind RandomNumber, shared by every player of the process.
uint32_t g_randomState = 1;

void PushArithmetic(KVActionStep& step, double left, double right, double (*operation)(double, double))
{
    double result = (IsActionNaN(left) || IsActionNaN(right)) ? kActionNaN : operation(left, right);
    if (std::isnan(result))
        result = kActionNaN;
    step.context.GetStack().PushNumber(result);
}

// Pops a and b (a on top) and converts both, b first: scripts see their valueOf calls in that order.
// The two top operands (a on top) read in place and popped when neither is an object: converting
// a primitive runs no script, so nothing can push over them. `numeric` also asks for number tags.
bool PopPrimitives(KVActionStep& step, double& a, double& b, bool numeric)
{
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = nullptr;
    KVRenderActionObject* below = nullptr;
    if (!stack.PeekTwo(top, below))
        return false;
    // Two plain numbers: the common case, read without following or converting.
    if (top->ReadPlainNumber(a) && below->ReadPlainNumber(b)) {
        stack.DropTwo();
        return true;
    }
    const KVRenderActionObject* x = top->Dereference();
    const KVRenderActionObject* y = below->Dereference();
    if (x->IsHeap() || y->IsHeap() || (numeric && (!x->IsNumeric() || !y->IsNumeric())))
        return false;
    int version = step.context.GetVersion();
    auto number = [version](const KVRenderActionObject& value) {
        return value.GetType() == kActionNumber ? value.GetNumberPayload() : value.AsNumber(version);
    };
    b = number(*y);
    a = number(*x);
    stack.Pop();
    stack.Pop();
    return true;
}

void PopNumbers(KVActionStep& step, double& a, double& b, bool topFirst = false)
{
    if (PopPrimitives(step, a, b, false))
        return;
    KVRenderActionObject first = PopValue(step);
    KVRenderActionObject second = PopValue(step);
    if (topFirst)
        a = step.context.ToNumber(first);
    b = step.context.ToNumber(second);
    if (!topFirst)
        a = step.context.ToNumber(first);
}

void PopIntegers(KVActionStep& step, int32_t& a, int32_t& b)
{
    if (double x, y; PopPrimitives(step, x, y, false)) {
        a = WrapToInt32(x);
        b = WrapToInt32(y);
        return;
    }
    KVRenderActionObject first = PopValue(step);
    KVRenderActionObject second = PopValue(step);
    a = WrapToInt32(step.context.ToNumber(first));
    b = WrapToInt32(step.context.ToNumber(second));
}

} // namespace

// Add (the untyped numeric addition of version 4)
void Add(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b);
    PushArithmetic(step, b, a, [](double x, double y) { return x + y; });
}

// Subtract
void Subtract(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b, true); // the subtrahend is converted first
    PushArithmetic(step, b, a, [](double x, double y) { return x - y; });
}

// Multiply
void Multiply(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b);
    PushArithmetic(step, b, a, [](double x, double y) { return x * y; });
}

// Divide: a zero divisor gives an infinity; before version 5 the text "#ERROR#".
void Divide(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b, true); // the divisor is converted first
    if (a == 0 && step.context.GetVersion() < 5) {
        step.context.GetStack().PushString(KVString(u"#ERROR#"));
        return;
    }
    PushArithmetic(step, b, a, [](double x, double y) { return x / y; });
}

// Modulo: the remainder with the sign of the dividend.
void Modulo(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b);
    PushArithmetic(step, b, a, [](double x, double y) {
        // Whole numbers well inside 2^53 divide exactly as integers: the same remainder, with the
        // dividend's sign (a zero one included), without the library's long division.
        constexpr double kExact = 9.0e15;
        if (std::fabs(x) < kExact && std::fabs(y) < kExact && y != 0) {
            const auto whole = static_cast<int64_t>(x);
            const auto divisor = static_cast<int64_t>(y);
            if (static_cast<double>(whole) == x && static_cast<double>(divisor) == y) {
                const int64_t remainder = whole % divisor;
                return remainder == 0 ? (std::signbit(x) ? -0.0 : 0.0) : static_cast<double>(remainder);
            }
        }
        return std::fmod(x, y);
    });
}

// Equals (numeric, version 4)
void Equals(KVActionStep& step)
{
    KVRenderActionObject first = PopValue(step);
    KVRenderActionObject second = PopValue(step);
    double a = step.context.ToNumber(first);
    double b = step.context.ToNumber(second);
    PushTruth(step, !IsActionNaN(a) && !IsActionNaN(b) && a == b);
}

// Less (numeric, version 4)
void Less(KVActionStep& step)
{
    double a, b;
    PopNumbers(step, a, b);
    // Unlike Less2, a NaN side gives false here in every version.
    PushTruth(step, !IsActionNaN(a) && !IsActionNaN(b) && b < a);
}

// And
void And(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    PushTruth(step, step.context.ToBoolean(b) && step.context.ToBoolean(a));
}

// Or
void Or(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    PushTruth(step, step.context.ToBoolean(b) || step.context.ToBoolean(a));
}

// Not
void Not(KVActionStep& step)
{
    // Truth runs no script: the operand is read where it lies, before the push reuses its slot.
    KVRenderActionObject* a = step.context.GetStack().PopValue();
    bool truth = a && IsTrue(*a, step.context.GetVersion());
    PushTruth(step, !truth);
}

// StringEquals
void StringEquals(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    KVString right = step.context.ToString(a);
    KVString left = step.context.ToString(b);
    PushTruth(step, left == right);
}

// StringLess
void StringLess(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    KVString right = step.context.ToString(a);
    KVString left = step.context.ToString(b);
    PushTruth(step, CompareTexts(left, right) < 0);
}

// StringGreater
void StringGreater(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    KVString right = step.context.ToString(a);
    KVString left = step.context.ToString(b);
    PushTruth(step, CompareTexts(left, right) > 0);
}

// StringLength
void StringLength(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    step.context.GetStack().PushInteger(step.context.ToString(a).GetLength());
}

// StringExtract: count characters from a 1-based index.
void StringExtract(KVActionStep& step)
{
    // One rule in every version: the 16-bit units of the text.
    MBStringExtract(step);
}

// StringAdd
void StringAdd(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    KVString right = step.context.ToString(a);
    KVString text = step.context.ToString(b);
    text += right;
    step.context.GetStack().PushString(text);
}

// ToInteger: the number wrapped to 32 bits (NaN and the infinities give 0), as int() answers.
void ToInteger(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    step.context.GetStack().PushInteger(WrapToInt32(step.context.ToNumber(a)));
}

// CharToAscii: the first code unit, 0 for the empty text.
void CharToAscii(KVActionStep& step)
{
    if (step.context.GetVersion() >= 6)
        return MBCharToAscii(step);
    KVRenderActionObject a = PopValue(step);
    KVString text = step.context.ToString(a);
    step.context.GetStack().PushInteger(text.IsEmpty() ? 0 : text[0]);
}

// AsciiToChar: the character of the number's 16-bit code in every version.
void AsciiToChar(KVActionStep& step)
{
    MBAsciiToChar(step);
}

// RandomNumber: 0 .. max-1.
void RandomNumber(KVActionStep& step)
{
    KVRenderActionObject maxValue = PopValue(step);
    int32_t max = WrapToInt32(step.context.ToNumber(maxValue));
    g_randomState = g_randomState * 1812433253u + 12345u;
    uint32_t value = g_randomState & 0x7FFFFFFF;
    step.context.GetStack().PushInteger(max < 1 ? 0 : static_cast<int32_t>(value % static_cast<uint32_t>(max)));
}

namespace {

// The value the action after this one overwrites with the top of the stack (SetVariable of a plain
// name, SetMember of a plain member, StoreRegister), when it holds exactly this text; null otherwise.
KVRenderActionObject* FindNextStoreHolding(KVActionStep& step, const KVString& text)
{
    const uint8_t* bytes = step.code.GetBytes();
    const uint32_t at = step.next;
    if (text.IsEmpty() || at >= step.blockEnd)
        return nullptr;
    KVRenderActionObject* target = nullptr;
    if (bytes[at] == 0x1D) {
        // SetVariable: the name lies below the two operands.
        const KVRenderActionObject* name = step.context.GetStack().Peek(2);
        if (name && name->IsString())
            target = step.context.FindPlainStoreTarget(name->GetStringPayload());
    } else if (bytes[at] == 0x4F) {
        // SetMember: the name and the object lie below the two operands. Arrays answer index
        // names themselves, so only other objects' plain members qualify.
        const KVRenderActionObject* name = step.context.GetStack().Peek(2);
        KVRenderActionObject* holder = step.context.GetStack().Peek(3);
        KVRenderActionObject* object = holder ? ReferredObject(step.context, holder->Dereference()) : nullptr;
        if (name && name->IsString() && !name->GetStringPayload().IsEmpty() && object && object->IsHeap() &&
            object->GetType() != kActionArray && !object->HasWatchList() &&
            object->StoresNameAsMember(name->GetStringPayload())) {
            KVRenderActionVariable* node = object->FindMember(name->GetStringPayload());
            if (node && !(node->GetMemberFlags() & ~kMemberBuiltIn))
                target = &node->GetValue();
        }
    } else if (bytes[at] == 0x87 && step.blockEnd - at >= 4 && bytes[at + 1] == 1 && bytes[at + 2] == 0) {
        KVVariableScope* scope = step.context.GetScope();
        target = scope ? scope->GetRegister(bytes[at + 3]) : nullptr;
    }
    if (!target || !target->IsString() || target->IsHeap() ||
        target->GetStringPayload().GetString() != text.GetString())
        return nullptr;
    return target;
}

} // namespace

// Add2 (typed addition)
void Add2(KVActionStep& step)
{
    if (double a, b; PopPrimitives(step, a, b, true)) {
        step.context.GetStack().PushNumber(IsActionNaN(a) || IsActionNaN(b) ? kActionNaN : b + a);
        return;
    }
    // A text and another primitive: neither converts through a script, so both are read where they
    // lie and only the joined text is made.
    KVRenderActionStack& stack = step.context.GetStack();
    KVRenderActionObject* top = nullptr;
    KVRenderActionObject* below = nullptr;
    if (stack.PeekTwo(top, below)) {
        const KVRenderActionObject* right = top->Dereference();
        const KVRenderActionObject* left = below->Dereference();
        if (!right->IsHeap() && !left->IsHeap() && (right->IsString() || left->IsString())) {
            const int version = step.context.GetVersion();
            KVString leftText;
            KVString rightText;
            if (!left->IsString())
                leftText = left->ToString(version);
            if (!right->IsString())
                rightText = right->ToString(version);
            const KVString& rightPart = right->IsString() ? right->GetStringPayload() : rightText;
            // "s += x": the store right after this join overwrites the only other holder of the
            // left text, which takes the joined text now, so the left slot can append in place.
            if (left == below && left->IsString() && !rightPart.IsEmpty())
                if (KVRenderActionObject* target = FindNextStoreHolding(step, left->GetStringPayload())) {
                    target->SetString(KVString());
                    below->AppendText(rightPart.View());
                    *target = *below;
                    stack.Pop();
                    return;
                }
            KVString joined = (left->IsString() ? left->GetStringPayload() : leftText) + rightPart;
            stack.DropTwo();
            stack.PushString(std::move(joined));
            return;
        }
    }
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    step.context.GetStack().PushValue(AddValues(step.context, b, a));
}

// Less2
void Less2(KVActionStep& step)
{
    if (double a, b; PopPrimitives(step, a, b, true)) {
        if (IsActionNaN(a) || IsActionNaN(b))
            step.context.GetStack().Push();
        else
            step.context.GetStack().PushBoolean(b < a);
        return;
    }
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    step.context.GetStack().PushValue(LessThan(step.context, b, a));
}

// Greater
void Greater(KVActionStep& step)
{
    if (double a, b; PopPrimitives(step, a, b, true)) {
        if (IsActionNaN(a) || IsActionNaN(b))
            step.context.GetStack().Push();
        else
            step.context.GetStack().PushBoolean(a < b);
        return;
    }
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    step.context.GetStack().PushValue(LessThan(step.context, a, b));
}

// Equals2
void Equals2(KVActionStep& step)
{
    // Two numbers compare as doubles (the runtime's NaN equals itself, as the general rule has it).
    if (double a, b; PopPrimitives(step, a, b, true)) {
        PushTruth(step, b == a);
        return;
    }
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    PushTruth(step, LooseEquals(step.context, b, a));
}

// StrictEquals
void StrictEquals(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    KVRenderActionObject b = PopValue(step);
    step.context.GetStack().PushBoolean(::StrictEquals(b, a));
}

// ToNumber
void ToNumber(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    step.context.GetStack().PushNumber(step.context.ToNumber(a));
}

// ToString
void ToString(KVActionStep& step)
{
    KVRenderActionObject a = PopValue(step);
    step.context.GetStack().PushString(step.context.ToString(a));
}

// Increment
void Increment(KVActionStep& step)
{
    KVRenderActionStack& stack = step.context.GetStack();
    if (double number; stack.GetTop() && stack.GetTop()->ReadPlainNumber(number)) {
        stack.Pop();
        stack.PushNumber(IsActionNaN(number) ? kActionNaN : number + 1);
        return;
    }
    KVRenderActionObject a = PopValue(step);
    double number = step.context.ToNumber(a);
    step.context.GetStack().PushNumber(IsActionNaN(number) ? kActionNaN : number + 1);
}

// Decrement
void Decrement(KVActionStep& step)
{
    KVRenderActionStack& stack = step.context.GetStack();
    if (double number; stack.GetTop() && stack.GetTop()->ReadPlainNumber(number)) {
        stack.Pop();
        stack.PushNumber(IsActionNaN(number) ? kActionNaN : number - 1);
        return;
    }
    KVRenderActionObject a = PopValue(step);
    double number = step.context.ToNumber(a);
    step.context.GetStack().PushNumber(IsActionNaN(number) ? kActionNaN : number - 1);
}

// BitAnd
void BitAnd(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    step.context.GetStack().PushInteger(b & a);
}

// BitOr
void BitOr(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    step.context.GetStack().PushInteger(b | a);
}

// BitXor
void BitXor(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    step.context.GetStack().PushInteger(b ^ a);
}

// BitLShift
void BitLShift(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    uint32_t shifted = static_cast<uint32_t>(b) << (a & 31);
    step.context.GetStack().PushInteger(static_cast<int32_t>(shifted));
}

// BitRShift: the sign bit is copied.
void BitRShift(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    step.context.GetStack().PushInteger(b >> (a & 31));
}

// BitURShift: zeros come in. Movies of versions 8 and 9 read the 32 bits back as a signed integer;
// the others get the unsigned 32-bit number.
void BitURShift(KVActionStep& step)
{
    int32_t a, b;
    PopIntegers(step, a, b);
    uint32_t shifted = static_cast<uint32_t>(b) >> (a & 31);
    const int version = step.context.GetVersion();
    if (version == 8 || version == 9)
        step.context.GetStack().PushInteger(static_cast<int32_t>(shifted));
    else
        step.context.GetStack().PushNumber(static_cast<double>(shifted));
}

// TypeOf
void TypeOf(KVActionStep& step)
{
    KVRenderActionObject a = PopRaw(step);
    step.context.GetStack().PushString(KVString(a.Dereference()->GetTypeName()));
}

} // namespace kvaction
