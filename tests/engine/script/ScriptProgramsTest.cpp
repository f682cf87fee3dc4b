// Small action programs run through the interpreter, compared by their trace output.
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

struct ProgramCase {
    const char* name;
    int version;
    std::function<void(ActionAssembler&)> build;
    std::vector<std::string> expected;
};

// name = value
void Set(ActionAssembler& a, const char* name, PushEntry value)
{
    a.Push({Str(name), std::move(value)}).Op("SetVariable");
}

const ProgramCase kPrograms[] = {
    {"AddAndConcat", 8, [](ActionAssembler& a) {
         a.Push({Int(1), Int(2)}).Op("Add2").Op("Trace");
         a.Push({Str("a"), Int(1)}).Op("Add2").Op("Trace");
         a.Push({Num(0.1), Num(0.2)}).Op("Add2").Op("Trace");
         a.Push({Int(1), Int(0)}).Op("Divide").Op("Trace");
         a.Push({Undef()}).Op("Trace");
     }, {"3", "a1", "0.3", "Infinity", "undefined"}},
    // Remainders keep the dividend's sign, a zero one included (1 / -0 is -Infinity), for whole
    // numbers, fractions and values past exact integer range alike.
    {"ModuloSigns", 8, [](ActionAssembler& a) {
         const std::pair<double, double> remainders[] = {{7, 3}, {-7, 3}, {7, -3}, {-7, -3}, {5.5, 2},
                                                         {-5.5, 2}, {123456789012, 1000003},
                                                         {-123456789012, 1000003}, {1e16, 3}, {7, 0.5}};
         for (auto [x, y] : remainders)
             a.Push({Num(x), Num(y)}).Op("Modulo").Op("Trace");
         for (auto [x, y] : {std::pair{-4.0, 2.0}, {4.0, -2.0}, {-0.0, 5.0}, {0.0, -5.0}})
             a.Push({Num(1), Num(x), Num(y)}).Op("Modulo").Op("Divide").Op("Trace");
         a.Push({Num(5), Num(0)}).Op("Modulo").Op("Trace");
     }, {"1", "-1", "1", "-1", "1.5", "-1.5", "418644", "-418644", "1", "0",
         "-Infinity", "Infinity", "-Infinity", "Infinity", "NaN"}},
    {"NumberText", 8, [](ActionAssembler& a) {
         for (double value : {1e21, 1e-7, 123456789012345.0, 0.000123, -2.5, 1.0 / 3})
             a.Trace(Num(value));
     }, {"1e+21", "1e-7", "123456789012345", "0.000123", "-2.5", "0.333333333333333"}},
    {"LoopSumsToFiftyFive", 8, [](ActionAssembler& a) {
         Set(a, "i", Int(1));
         Set(a, "sum", Int(0));
         a.Label("top");
         a.Push({Str("i")}).Op("GetVariable").Push({Int(10)}).Op("Greater").Branch("If", "done");
         a.Push({Str("sum"), Str("sum")}).Op("GetVariable").Push({Str("i")}).Op("GetVariable").Op("Add2").Op("SetVariable");
         a.Push({Str("i"), Str("i")}).Op("GetVariable").Op("Increment").Op("SetVariable");
         a.Branch("Jump", "top");
         a.Label("done");
         a.TraceVariable("sum");
     }, {"55"}},
    {"FunctionWithParameters", 8, [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Str("x")}).Op("GetVariable").Push({Str("y")}).Op("GetVariable").Op("Add2").Op("Return");
         a.DefineFunction("add", {"x", "y"}, body);
         a.Push({Int(3), Int(2), Int(2), Str("add")}).Op("CallFunction").Op("Trace");
     }, {"5"}},
    {"Function2RegistersAndThis", 8, [](ActionAssembler& a) {
         ActionAssembler body; // r1 = this, r2 = first parameter
         body.Push({Reg(1), Str("v")}).Op("GetMember").Push({Reg(2)}).Op("Multiply").Op("Return");
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("v"), Int(6)}).Op("SetMember");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("times")});
         a.DefineFunction2("", 3, 0x0001, {{2, "n"}}, body);
         a.Op("SetMember");
         a.Push({Int(7), Int(1), Str("o")}).Op("GetVariable").Push({Str("times")}).Op("CallMethod").Op("Trace");
     }, {"42"}},
    {"ClosureKeepsItsVariables", 8, [](ActionAssembler& a) {
         ActionAssembler inner;
         inner.Push({Str("count"), Str("count")}).Op("GetVariable").Op("Increment").Op("SetVariable");
         inner.Push({Str("count")}).Op("GetVariable").Op("Return");
         ActionAssembler outer;
         outer.Push({Str("count"), Int(0)}).Op("DefineLocal");
         outer.DefineFunction("", {}, inner).Op("Return");
         a.DefineFunction("makeCounter", {}, outer);
         a.Push({Str("next"), Int(0), Str("makeCounter")}).Op("CallFunction").Op("SetVariable");
         a.Push({Int(0), Str("next")}).Op("CallFunction").Op("Trace");
         a.Push({Int(0), Str("next")}).Op("CallFunction").Op("Trace");
         a.TraceVariable("count");
     }, {"1", "2", "undefined"}},
    {"UndeclaredVariableInFunctionLandsOnTimeline", 8, [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Str("made"), Str("yes")}).Op("SetVariable");
         a.DefineFunction("f", {}, body);
         a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
         a.TraceVariable("made");
     }, {"yes"}},
    {"WithFindsMembersFirst", 8, [](ActionAssembler& a) {
         Set(a, "x", Str("outer"));
         a.Push({Str("o"), Str("x"), Str("inner"), Int(1)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable");
         ActionAssembler body;
         body.TraceVariable("x");
         a.With(body);
         a.TraceVariable("x");
     }, {"inner", "outer"}},
    {"TryCatchFinally", 8, [](ActionAssembler& a) {
         ActionAssembler tryBody, catchBody, finallyBody;
         tryBody.Trace(Str("try")).Push({Str("boom")}).Op("Throw").Trace(Str("not reached"));
         catchBody.TraceVariable("e");
         finallyBody.Trace(Str("finally"));
         a.Try(tryBody, &catchBody, &finallyBody, "e");
         a.Trace(Str("after"));
     }, {"try", "boom", "finally", "after"}},
    {"ThrowThroughFunctionCaughtByCaller", 8, [](ActionAssembler& a) {
         ActionAssembler thrower;
         thrower.Push({Str("deep")}).Op("Throw");
         a.DefineFunction("fail", {}, thrower);
         ActionAssembler tryBody, catchBody;
         tryBody.Push({Int(0), Str("fail")}).Op("CallFunction").Op("Pop").Trace(Str("not reached"));
         catchBody.Push({Reg(0)}).Op("Trace");
         a.Try(tryBody, &catchBody, nullptr, "", 0);
     }, {"deep"}},
    {"ReturnInsideTryRunsFinally", 8, [](ActionAssembler& a) {
         ActionAssembler tryBody, finallyBody, body;
         tryBody.Push({Str("r")}).Op("Return");
         finallyBody.Trace(Str("cleanup"));
         body.Try(tryBody, nullptr, &finallyBody, "e");
         a.DefineFunction("f", {}, body);
         a.Push({Int(0), Str("f")}).Op("CallFunction").Op("Trace");
     }, {"cleanup", "r"}},
    {"ForInVisitsLatestMemberFirst", 8, [](ActionAssembler& a) {
         a.Push({Str("o"), Str("a"), Int(1), Str("b"), Int(2), Int(2)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable").Op("Enumerate2");
         a.Label("next").StoreRegister(0).Push({Null()}).Op("Equals2").Branch("If", "end");
         a.Push({Reg(0)}).Op("Trace").Branch("Jump", "next");
         a.Label("end");
     }, {"a", "b"}},
    {"ConstructorAndPrototypeMethod", 8, [](ActionAssembler& a) {
         ActionAssembler constructor, getter;
         constructor.Push({Str("this")}).Op("GetVariable").Push({Str("v"), Int(7)}).Op("SetMember");
         getter.Push({Str("this")}).Op("GetVariable").Push({Str("v")}).Op("GetMember").Op("Return");
         a.DefineFunction("P", {}, constructor);
         a.Push({Str("P")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember").Push({Str("get")});
         a.DefineFunction("", {}, getter).Op("SetMember");
         a.Push({Str("p"), Int(0), Str("P")}).Op("NewObject").Op("SetVariable");
         a.Push({Int(0), Str("p")}).Op("GetVariable").Push({Str("get")}).Op("CallMethod").Op("Trace");
         a.Push({Str("p")}).Op("GetVariable").Push({Str("P")}).Op("GetVariable").Op("InstanceOf").Op("Trace");
         a.Push({Str("p")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         a.Push({Str("P")}).Op("GetVariable").Op("TypeOf").Op("Trace");
     }, {"7", "true", "object", "function"}},
    {"ExtendsAndSuperCall", 8, [](ActionAssembler& a) {
         ActionAssembler base, baseHello, sub, subHello;
         base.Push({Str("this")}).Op("GetVariable").Push({Str("n"), Str("base")}).Op("SetMember");
         baseHello.Push({Str("hello from ")}).Push({Str("this")}).Op("GetVariable").Push({Str("n")}).Op("GetMember").Op("Add2").Op("Return");
         sub.Push({Int(0), Str("super")}).Op("GetVariable").Push({Undef()}).Op("CallMethod").Op("Pop");
         subHello.Push({Int(0), Str("super")}).Op("GetVariable").Push({Str("hello")}).Op("CallMethod").Push({Str("!")}).Op("Add2").Op("Return");
         a.DefineFunction("Base", {}, base);
         a.DefineFunction("Sub", {}, sub);
         a.Push({Str("Base")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember").Push({Str("hello")});
         a.DefineFunction("", {}, baseHello).Op("SetMember");
         a.Push({Str("Sub")}).Op("GetVariable").Push({Str("Base")}).Op("GetVariable").Op("Extends");
         a.Push({Str("Sub")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember").Push({Str("hello")});
         a.DefineFunction("", {}, subHello).Op("SetMember");
         a.Push({Str("s"), Int(0), Str("Sub")}).Op("NewObject").Op("SetVariable");
         a.Push({Int(0), Str("s")}).Op("GetVariable").Push({Str("hello")}).Op("CallMethod").Op("Trace");
         a.Push({Str("s")}).Op("GetVariable").Push({Str("Base")}).Op("GetVariable").Op("InstanceOf").Op("Trace");
     }, {"hello from base!", "true"}},
    {"ConstantPoolStrings", 8, [](ActionAssembler& a) {
         a.ConstantPool({"first", "second"});
         a.Push({Const(1)}).Op("Trace").Push({Const(0)}).Op("Trace").Push({Const(9)}).Op("Trace");
     }, {"second", "first", "undefined"}},
    {"UndefinedTextVersion6", 6, [](ActionAssembler& a) {
         a.Push({Str("["), Undef()}).Op("Add2").Push({Str("]")}).Op("Add2").Op("Trace");
         a.Push({Undef(), Int(1)}).Op("Add2").Op("Trace");
     }, {"[]", "1"}},
    {"UndefinedTextVersion7", 7, [](ActionAssembler& a) {
         a.Push({Str("["), Undef()}).Op("Add2").Push({Str("]")}).Op("Add2").Op("Trace");
         a.Push({Undef(), Int(1)}).Op("Add2").Op("Trace");
     }, {"[undefined]", "NaN"}},
    {"Version4NumericOperators", 4, [](ActionAssembler& a) {
         a.Push({Str("300"), Str("150a")}).Op("Add").Op("Trace");
         a.Push({Str("blah")}).Op("Not").Op("Trace");
         a.Push({Int(1), Int(0)}).Op("Divide").Op("Trace");
     }, {"450", "1", "#ERROR#"}},
    {"BitOperators", 8, [](ActionAssembler& a) {
         a.Push({Int(-8), Int(1)}).Op("BitRShift").Op("Trace");
         a.Push({Int(-8), Int(28)}).Op("BitURShift").Op("Trace");
         a.Push({Num(4294967295.0), Int(0)}).Op("BitURShift").Op("Trace");
         a.Push({Num(1e100), Int(1)}).Op("BitOr").Op("Trace");
     }, {"-4", "15", "-1", "1"}},
    {"EqualityForms", 8, [](ActionAssembler& a) {
         a.Push({Str("ABC"), Str("abc")}).Op("Equals2").Op("Trace");
         a.Push({Str("1"), Int(1)}).Op("Equals2").Op("Trace");
         a.Push({Str("1"), Int(1)}).Op("StrictEquals").Op("Trace");
         a.Push({Undef(), Null()}).Op("Equals2").Op("Trace");
         a.Push({Undef(), Int(0)}).Op("Equals2").Op("Trace");
         a.Push({Str("10"), Str("9")}).Op("Less2").Op("Trace");
         a.Push({Str("10"), Int(9)}).Op("Less2").Op("Trace");
         a.Push({Num(kActionNaN), Int(1)}).Op("Less2").Op("Trace");
     }, {"false", "true", "false", "true", "false", "true", "false", "undefined"}},
    {"ValueOfRunsForAddition", 8, [](ActionAssembler& a) {
         ActionAssembler valueOf;
         valueOf.Trace(Str("valueOf")).Push({Int(4)}).Op("Return");
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("valueOf")});
         a.DefineFunction("", {}, valueOf).Op("SetMember");
         a.Push({Str("o")}).Op("GetVariable").Push({Int(1)}).Op("Add2").Op("Trace");
     }, {"valueOf", "5"}},
    {"SecondConstantPoolReplacesTheFirst", 8, [](ActionAssembler& a) {
         a.ConstantPool({"one"}).Push({Const(0)}).Op("Trace");
         a.ConstantPool({"two"}).Push({Const(0)}).Op("Trace");
     }, {"one", "two"}},
    {"TryRecordAndUnknownActionsAreSkipped", 8, [](ActionAssembler& a) {
         a.Raw("ToggleQuality", {}).Trace(Str("a"));
         a.Raw("WaitForFrame", {1, 0, 0}).Trace(Str("b"));
     }, {"a", "b"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const ProgramCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptProgramsTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(ScriptProgramsTest, TracesMatch)
{
    const ProgramCase& program = GetParam();
    ScriptRunner runner(program.version);
    ActionAssembler assembler;
    program.build(assembler);
    EXPECT_TRUE(runner.Run(assembler));
    EXPECT_EQ(runner.host.traces, program.expected);
    EXPECT_TRUE(runner.host.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ScriptProgramsTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvtest
