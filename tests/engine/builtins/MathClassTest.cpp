// The Math object run through the interpreter: the NaN value, rounding, limits and constants.
#include <limits>

#include "script/value/KVRenderActionType.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"

namespace kvtest {
namespace {

void Traced(ActionAssembler& a, const char* function, std::initializer_list<PushEntry> arguments)
{
    CallOnVar(a, "Math", function, arguments);
    a.Op("Trace");
}

const ScriptCase kMathClassCases[] = {
    {"MissingAndNaNArguments", [](ActionAssembler& a) {
         Traced(a, "abs", {});
         Traced(a, "abs", {Num(kActionNaN)});
         Traced(a, "abs", {Int(-3)});
         Traced(a, "max", {Int(1)});
         Traced(a, "max", {Int(3), Int(7), Int(100)});
         Traced(a, "min", {Int(3), Int(7), Int(-100)});
         Traced(a, "min", {Str("10"), Str("2")});
         Traced(a, "atan2", {Int(1)});
         Traced(a, "min", {});
         Traced(a, "max", {});
     }, {"NaN", "NaN", "3", "NaN", "7", "3", "2", "NaN", "Infinity", "-Infinity"}},
    {"Rounding", [](ActionAssembler& a) {
         for (double x : {2.5, -2.5, -0.4, 0.49999999999999994, 1e10, -1e10})
             Traced(a, "round", {Num(x)});
         CallOnVar(a, "Math", "round", {Num(2.5)});
         a.Op("TypeOf").Op("Trace");
         Traced(a, "floor", {Num(-1.5)});
         Traced(a, "ceil", {Num(-1.5)});
     }, {"3", "-2", "0", "1", "10000000000", "-10000000000", "number", "-2", "-1"}},
    {"Domains", [](ActionAssembler& a) {
         Traced(a, "sqrt", {Int(-4)});
         Traced(a, "sqrt", {Int(16)});
         Traced(a, "log", {Int(0)});
         Traced(a, "acos", {Int(2)});
         Traced(a, "pow", {Int(2), Int(-2)});
         Traced(a, "pow", {Int(0), Int(-1)});
         Traced(a, "pow", {Int(2), Int(10)});
         Traced(a, "exp", {Int(0)});
     }, {"NaN", "4", "-Infinity", "NaN", "0.25", "Infinity", "1024", "1"}},
    {"Constants", [](ActionAssembler& a) {
         for (const char* name : {"PI", "E", "LN2", "LN10", "LOG2E", "LOG10E", "SQRT1_2", "SQRT2"})
             TraceMember(a, "Math", name);
         a.Push({Str("Math")}).Op("GetVariable").Op("TypeOf").Op("Trace");
     }, {"3.14159265358979", "2.71828182845905", "0.693147180559945", "2.30258509299405", "1.44269504088896",
         "0.434294481903252", "0.707106781186548", "1.4142135623731", "object"}},
};

class MathClassTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(MathClassTest, TracesMatch)
{
    ExpectTraces(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Builtins, MathClassTest, testing::ValuesIn(kMathClassCases), CaseName);

TEST(MathObject, PiIsTheFifteenDigitValue)
{
    ScriptRunner runner;
    KVRenderActionObject math = runner.runtime.GetGlobal()->GetMemberValue(KVString(u"Math"));
    double pi = math.Dereference()->GetMemberValue(KVString(u"PI")).GetNumberPayload();
    EXPECT_EQ(pi, 3.14159265358979);
    EXPECT_NE(pi, 3.141592653589793);
}

TEST(MathObject, RandomStaysInTheClosedUnitRange)
{
    ServicesRunner runner;
    ActionAssembler a;
    for (int i = 0; i < 50; ++i) {
        CallOnVar(a, "Math", "random", {Int(5)});
        a.Op("Trace");
    }
    ASSERT_TRUE(runner.Run(a));
    ASSERT_EQ(runner.Traces().size(), 50u);
    for (const std::string& text : runner.Traces()) {
        double value = std::stod(text);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
    }
}

} // namespace
} // namespace kvtest
