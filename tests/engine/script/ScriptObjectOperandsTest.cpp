// Objects as operands of addition, as member names and as text: which conversions run, in what order.
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

// name = {}; name.method = function() { trace("name.method"); return result; } with the result pushed
// by `pushResult` (none: the function answers undefined).
void MakeObject(ActionAssembler& a, const std::string& name, const std::string& method,
                const std::function<void(ActionAssembler&)>& pushResult)
{
    a.Push({Str(name), Int(0)}).Op("InitObject").Op("SetVariable");
    ActionAssembler body;
    body.Trace(Str(name + "." + method));
    if (pushResult) {
        pushResult(body);
        body.Op("Return");
    }
    a.Push({Str(name)}).Op("GetVariable").Push({Str(method)});
    a.DefineFunction("", {}, body);
    a.Op("SetMember");
}

struct OperandCase {
    const char* name;
    std::function<void(ActionAssembler&)> build;
    std::vector<std::string> expected;
};

auto Var(const char* name)
{
    return [name](ActionAssembler& a) { a.Push({Str(name)}).Op("GetVariable"); };
}

const OperandCase kScriptObjectOperandsCases[] = {
    {"PlainObjectPlusNumberIsNaN", [](ActionAssembler& a) {
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         Var("o")(a);
         a.Push({Int(1)}).Op("Add2").Op("Trace");
         a.Push({Bool(true)});
         Var("o")(a);
         a.Op("Add2").Op("Trace");
     }, {"NaN", "NaN"}},
    {"PlainObjectJoinsTextAsItsText", [](ActionAssembler& a) {
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         Var("o")(a);
         a.Push({Str("abc")}).Op("Add2").Op("Trace");
     }, {"[object Object]abc"}},
    {"RightValueOfRunsFirst", [](ActionAssembler& a) {
         MakeObject(a, "p", "valueOf", [](ActionAssembler& b) { b.Push({Int(1)}); });
         MakeObject(a, "q", "valueOf", [](ActionAssembler& b) { b.Push({Str("xyz")}); });
         Var("p")(a);
         Var("q")(a);
         a.Op("Add2").Op("Trace");
     }, {"q.valueOf", "p.valueOf", "1xyz"}},
    {"ValueOfAnsweringAnObjectCountsAsNaN", [](ActionAssembler& a) {
         MakeObject(a, "r", "valueOf", [](ActionAssembler& b) { b.Push({Int(0)}).Op("InitObject"); });
         Var("r")(a);
         a.Push({Int(1)}).Op("Add2").Op("Trace");
     }, {"r.valueOf", "r.valueOf", "NaN"}},
    {"ToStringAnsweringNoTextReadsAsType", [](ActionAssembler& a) {
         MakeObject(a, "s", "toString", [](ActionAssembler& b) { b.Push({Int(4)}); });
         MakeObject(a, "t", "toString", nullptr);
         Var("s")(a);
         a.Op("Trace");
         Var("t")(a);
         a.Op("ToString").Op("Trace");
     }, {"s.toString", "[type Object]", "t.toString", "[type Object]"}},
    {"ObjectNamesTheMemberItsToStringAnswers", [](ActionAssembler& a) {
         MakeObject(a, "key", "toString", [](ActionAssembler& b) { b.Push({Str("k")}); });
         a.Push({Str("holder"), Int(0)}).Op("InitObject").Op("SetVariable");
         Var("holder")(a);
         Var("key")(a);
         a.Push({Int(5)}).Op("SetMember");
         Var("holder")(a);
         a.Push({Str("k")}).Op("GetMember").Op("Trace");
         Var("holder")(a);
         Var("key")(a);
         a.Op("GetMember").Op("Trace");
     }, {"key.toString", "5", "key.toString", "5"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const OperandCase& c, std::ostream* out)
{
    *out << c.name;
}

class ObjectOperands : public testing::TestWithParam<OperandCase> {};

TEST_P(ObjectOperands, TracesMatch)
{
    ScriptRunner runner(8);
    ActionAssembler a;
    GetParam().build(a);
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.host.traces, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Script, ObjectOperands, testing::ValuesIn(kScriptObjectOperandsCases),
                         [](const testing::TestParamInfo<OperandCase>& info) { return info.param.name; });

} // namespace
} // namespace kvtest
