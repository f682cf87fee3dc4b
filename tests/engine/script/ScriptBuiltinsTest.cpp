// The built-in classes Object, Array, Function, Number, Boolean and AsBroadcaster.
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

// Calls object.method(arguments...) (the object in a variable) and leaves the result on the stack.
void CallMethod(ActionAssembler& a, const char* object, const char* method, std::initializer_list<PushEntry> arguments)
{
    std::vector<PushEntry> reversed(arguments.begin(), arguments.end());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.Push({*it});
    a.Push({Int(static_cast<int32_t>(arguments.size())), Str(object)}).Op("GetVariable").Push({Str(method)});
    a.Op("CallMethod");
}

void MakeArray(ActionAssembler& a, const char* name, std::initializer_list<PushEntry> elements)
{
    a.Push({Str(name)});
    std::vector<PushEntry> reversed(elements.begin(), elements.end());
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        a.Push({*it});
    a.Push({Int(static_cast<int32_t>(elements.size()))}).Op("InitArray").Op("SetVariable");
}

struct BuiltinCase {
    const char* name;
    std::function<void(ActionAssembler&)> build;
    std::vector<std::string> expected;
};

const BuiltinCase kScriptBuiltinsCases[] = {
    {"ArrayPushPopJoin", [](ActionAssembler& a) {
         MakeArray(a, "list", {Int(1), Int(2)});
         CallMethod(a, "list", "push", {Str("x"), Null()});
         a.Op("Trace");
         a.TraceVariable("list");
         CallMethod(a, "list", "pop", {});
         a.Op("Trace");
         CallMethod(a, "list", "join", {Str("-")});
         a.Op("Trace");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length")}).Op("GetMember").Op("Trace");
     }, {"4", "1,2,x,null", "null", "1-2-x", "3"}},
    {"ArraySliceSpliceConcatReverse", [](ActionAssembler& a) {
         MakeArray(a, "list", {Int(1), Int(2), Int(3), Int(4), Int(5)});
         CallMethod(a, "list", "slice", {Int(-2)});
         a.Op("Trace");
         CallMethod(a, "list", "slice", {Int(1), Int(-1)});
         a.Op("Trace");
         CallMethod(a, "list", "splice", {Int(1), Int(2), Str("a")});
         a.Op("Trace");
         a.TraceVariable("list");
         CallMethod(a, "list", "concat", {Int(9)});
         a.Op("Trace");
         CallMethod(a, "list", "reverse", {});
         a.Op("Pop").TraceVariable("list");
     }, {"4,5", "2,3,4", "2,3", "1,a,4,5", "1,a,4,5,9", "5,4,a,1"}},
    {"ArraySortOrders", [](ActionAssembler& a) {
         MakeArray(a, "list", {Int(10), Int(2), Int(1)});
         CallMethod(a, "list", "sort", {});
         a.Op("Pop").TraceVariable("list");
         CallMethod(a, "list", "sort", {Int(16)});
         a.Op("Pop").TraceVariable("list");
         CallMethod(a, "list", "sort", {Int(16 | 2)});
         a.Op("Pop").TraceVariable("list");
         ActionAssembler compare;
         compare.Push({Str("b")}).Op("GetVariable").Push({Str("a")}).Op("GetVariable").Op("Subtract").Op("Return");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("sort")}).Op("GetMember").Op("Pop");
         a.DefineFunction("byDescending", {"a", "b"}, compare);
         a.Push({Str("byDescending")}).Op("GetVariable").Push({Int(1), Str("list")}).Op("GetVariable");
         a.Push({Str("sort")}).Op("CallMethod").Op("Pop").TraceVariable("list");
     }, {"1,10,2", "1,2,10", "10,2,1", "10,2,1"}},
    {"ArraySortUniqueAndIndexed", [](ActionAssembler& a) {
         // UNIQUESORT answers 0 and leaves the array when two elements are equal; RETURNINDEXEDARRAY
         // answers the sorted order as indexes and leaves the array too.
         MakeArray(a, "list", {Int(10), Int(2), Str("10")});
         CallMethod(a, "list", "sort", {Int(4)});
         a.Op("Trace").TraceVariable("list");
         CallMethod(a, "list", "sort", {Int(8 | 16)});
         a.Op("Trace").TraceVariable("list");
         MakeArray(a, "other", {Int(3), Int(1), Int(2)});
         CallMethod(a, "other", "sort", {Int(4)});
         a.Op("Trace");
     }, {"0", "10,2,10", "1,0,2", "10,2,10", "1,2,3"}},
    {"ArraySortIsAQuicksortWithVisibleComparisons", [](ActionAssembler& a) {
         // The first slot is the pivot and the left part is sorted first; a compare function sees
         // every comparison, and one answering "greater" or "smaller" for every pair moves the
         // elements in a fixed way.
         ActionAssembler logged;
         logged.Push({Str("log"), Str("log")}).Op("GetVariable").Push({Str("a")}).Op("GetVariable").Op("Add2");
         logged.Push({Str("b")}).Op("GetVariable").Op("Add2").Push({Str(" ")}).Op("Add2").Op("SetVariable");
         logged.Push({Str("a")}).Op("GetVariable").Push({Str("b")}).Op("GetVariable").Op("Subtract").Op("Return");
         ActionAssembler greater;
         greater.Push({Num(0.5)}).Op("Return");
         ActionAssembler smaller;
         smaller.Push({Num(-0.5)}).Op("Return");
         a.Push({Str("log"), Str("")}).Op("SetVariable");
         a.DefineFunction("logged", {"a", "b"}, logged);
         a.DefineFunction("greater", {"a", "b"}, greater);
         a.DefineFunction("smaller", {"a", "b"}, smaller);
         for (const char* compare : {"logged", "greater", "smaller"}) {
             MakeArray(a, "list", {Int(5), Int(3), Int(8), Int(1), Int(9), Int(2), Int(7)});
             a.Push({Str(compare)}).Op("GetVariable").Push({Int(1), Str("list")}).Op("GetVariable");
             a.Push({Str("sort")}).Op("CallMethod").Op("Pop").TraceVariable("list");
         }
         a.TraceVariable("log");
     }, {"1,2,3,5,7,8,9", "3,8,1,9,2,7,5", "5,3,8,1,9,2,7", "53 58 57 52 52 51 59 58 59 51 13 12 13 32 98 97 78 "}},
    {"ArraySortArguments", [](ActionAssembler& a) {
         // DESCENDING reverses the sorted order (equal elements included); the options are the
         // second argument when it is a number; a first argument that is neither a function nor
         // a number sorts nothing (an object answers the array, a text undefined).
         MakeArray(a, "list", {Str("b"), Str("B"), Str("a"), Str("A"), Str("c"), Str("C")});
         CallMethod(a, "list", "sort", {Int(1 | 2)});
         a.Op("Trace");
         MakeArray(a, "list", {Int(3), Int(1), Str("b"), Int(10)});
         CallMethod(a, "list", "sort", {Int(2), Int(16)});
         a.Op("Trace");
         MakeArray(a, "list", {Int(3), Int(1), Int(2)});
         CallMethod(a, "list", "sort", {Str("16")});
         a.Op("Trace").TraceVariable("list");
         a.Push({Int(0)}).Op("InitObject").Push({Int(1), Str("list")}).Op("GetVariable");
         a.Push({Str("sort")}).Op("CallMethod").Op("Trace");
     }, {"C,c,B,b,A,a", "1,3,10,b", "undefined", "3,1,2", "3,1,2"}},
    {"ArraySortTiesKeepTheQuicksortOrder", [](ActionAssembler& a) {
         // Equal elements that can be told apart (by their indexes, or as number and text) land
         // where the quicksort leaves them, also when no script sees the comparisons.
         MakeArray(a, "list", {Int(3), Int(1), Int(3), Int(2), Int(3), Int(1)});
         CallMethod(a, "list", "sort", {Int(8)});
         a.Op("Trace");
         MakeArray(a, "list", {Int(10), Str("9"), Int(9), Int(1), Str("10")});
         CallMethod(a, "list", "sort", {});
         a.Op("Pop");
         for (int i = 0; i < 5; ++i)
             a.Push({Str("list")}).Op("GetVariable").Push({Int(i)}).Op("GetMember").Op("TypeOf").Op("Trace");
     }, {"5,1,3,0,4,2", "number", "number", "string", "number", "string"}},
    {"ArrayLengthStores", [](ActionAssembler& a) {
         // A value that is no whole number reads back as given while the elements follow its
         // number (valueOf included), growing with holes or cut; undefined clears the array.
         ActionAssembler four;
         four.Push({Int(4)}).Op("Return");
         a.DefineFunction("four", {}, four);
         a.Push({Str("boxed"), Str("valueOf"), Str("four")}).Op("GetVariable").Push({Int(1)}).Op("InitObject").Op("SetVariable");
         for (PushEntry value : {Str("5"), Num(1.5), Undef()}) {
             MakeArray(a, "list", {Int(1), Int(2), Int(3)});
             a.Push({Str("list")}).Op("GetVariable").Push({Str("length"), value}).Op("SetMember");
             a.Push({Str("list")}).Op("GetVariable").Push({Str("length")}).Op("GetMember").Op("Trace");
             CallMethod(a, "list", "join", {Str("-")});
             a.Op("Trace");
         }
         MakeArray(a, "list", {Int(1), Int(2), Int(3)});
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length"), Str("boxed")}).Op("GetVariable").Op("SetMember");
         CallMethod(a, "list", "join", {Str("-")});
         a.Op("Trace");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length"), Int(2)}).Op("SetMember");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length")}).Op("GetMember").Op("Trace");
     }, {"5", "1-2-3-undefined-undefined", "1.5", "1", "undefined", "", "1-2-3-undefined", "2"}},
    {"UndefinedAndNullHaveNoMembers", [](ActionAssembler& a) {
         for (PushEntry value : {Null(), Undef()}) {
             for (const char* name : {"__proto__", "toString"})
                 a.Push({value, Str(name)}).Op("GetMember").Op("Trace");
         }
         a.Push({Int(5), Str("__proto__")}).Op("GetMember").Push({Str("Number")}).Op("GetVariable");
         a.Push({Str("prototype")}).Op("GetMember").Op("Equals2").Op("Trace");
     }, {"undefined", "undefined", "undefined", "undefined", "true"}},
    {"IsPrototypeOfBoxesPrimitives", [](ActionAssembler& a) {
         const std::pair<const char*, PushEntry> cases[] = {
             {"Number", Int(5)}, {"Object", Str("x")}, {"String", Int(5)}, {"Object", Null()}, {"Boolean", Bool(false)}};
         for (const auto& [owner, value] : cases) {
             a.Push({value, Int(1), Str(owner)}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
             a.Push({Str("isPrototypeOf")}).Op("CallMethod").Op("Trace");
         }
     }, {"true", "true", "false", "false", "true"}},
    {"ObjectToStringOfAnyValue", [](ActionAssembler& a) {
         // Borrowed by a number (boxed by call) or a text, Object's toString still names an object.
         for (PushEntry value : {Int(7), Str("x"), Bool(true)}) {
             a.Push({Int(16), value, Int(2), Str("Object")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
             a.Push({Str("toString")}).Op("GetMember").Push({Str("call")}).Op("CallMethod").Op("Trace");
         }
     }, {"[object Object]", "[object Object]", "[object Object]"}},
    {"ArraySpliceWithAnUndefinedPosition", [](ActionAssembler& a) {
         // An explicit undefined start or count splices nothing and answers undefined; null counts as 0.
         const std::vector<std::vector<PushEntry>> calls = {{Undef()}, {Int(0), Undef(), Str("x")}, {Int(1), Null()}};
         for (const auto& call : calls) {
             MakeArray(a, "list", {Int(1), Int(2), Int(3)});
             for (auto it = call.rbegin(); it != call.rend(); ++it)
                 a.Push({*it});
             a.Push({Int(static_cast<int32_t>(call.size())), Str("list")}).Op("GetVariable").Push({Str("splice")});
             a.Op("CallMethod").Op("Trace").TraceVariable("list");
         }
     }, {"undefined", "1,2,3", "undefined", "1,2,3", "", "1,2,3"}},
    {"MembersNamedByAnEmptyText", [](ActionAssembler& a) {
         // Neither written nor read, so not owned either; a name that only looks empty is a name.
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         for (PushEntry name : {Str(""), Str(" ")}) {
             a.Push({Str("o")}).Op("GetVariable").Push({name, Int(1)}).Op("SetMember");
             a.Push({Str("o")}).Op("GetVariable").Push({name}).Op("GetMember").Op("Trace");
             CallMethod(a, "o", "hasOwnProperty", {name});
             a.Op("Trace");
         }
     }, {"undefined", "false", "1", "true"}},
    {"AddPropertyTakesAnyObjectAsGetter", [](ActionAssembler& a) {
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Null(), Int(0)}).Op("InitObject").Push({Str("p"), Int(3), Str("o")}).Op("GetVariable");
         a.Push({Str("addProperty")}).Op("CallMethod").Op("Trace");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Trace");
         CallMethod(a, "o", "addProperty", {Str("q"), Int(5), Null()});
         a.Op("Trace");
     }, {"true", "undefined", "false"}},
    {"InstanceOfReadsTheClassOwnPrototype", [](ActionAssembler& a) {
         // The class's own "prototype" counts, not one it inherits; a text as prototype is on no
         // chain; a primitive is no instance, and CastOp answers null for it.
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("prototype"), Str("Object")}).Op("GetVariable").Push({Str("prototype")}).Op("GetMember");
         a.Push({Int(1)}).Op("InitObject").StoreRegister(1).Op("Pop");
         a.Push({Str("heir"), Str("__proto__"), Reg(1), Int(1)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("holder"), Reg(1)}).Op("SetVariable");
         a.Push({Str("textual"), Str("prototype"), Str("x"), Int(1)}).Op("InitObject").Op("SetVariable");
         for (const char* klass : {"Object", "holder", "heir", "textual"})
             a.Push({Str("o")}).Op("GetVariable").Push({Str(klass)}).Op("GetVariable").Op("InstanceOf").Op("Trace");
         a.Push({Str("text")}).Push({Str("Object")}).Op("GetVariable").Op("InstanceOf").Op("Trace");
         a.Push({Str("Object")}).Op("GetVariable").Push({Str("text")}).Op("CastOp").Op("Trace");
         a.Push({Str("Object")}).Op("GetVariable").Push({Str("o")}).Op("GetVariable").Op("CastOp").Op("TypeOf").Op("Trace");
     }, {"true", "true", "false", "false", "false", "null", "object"}},
    {"ArrayConstructorAndHoles", [](ActionAssembler& a) {
         a.Push({Str("list"), Int(3), Int(1), Str("Array")}).Op("NewObject").Op("SetVariable");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length")}).Op("GetMember").Op("Trace");
         a.Push({Str("list")}).Op("GetVariable").Push({Int(5), Str("z")}).Op("SetMember");
         a.Push({Str("list")}).Op("GetVariable").Push({Str("length")}).Op("GetMember").Op("Trace");
         a.TraceVariable("list");
     }, {"3", "6", "undefined,undefined,undefined,undefined,undefined,z"}},
    {"FunctionCallAndApply", [](ActionAssembler& a) {
         ActionAssembler body;
         body.Push({Str("this")}).Op("GetVariable").Push({Str("n")}).Op("GetMember");
         body.Push({Str("x")}).Op("GetVariable").Op("Add2").Push({Str("y")}).Op("GetVariable").Op("Add2").Op("Return");
         a.DefineFunction("f", {"x", "y"}, body);
         a.Push({Str("o"), Str("n"), Str("o:"), Int(1)}).Op("InitObject").Op("SetVariable");
         a.Push({Int(2), Int(1), Str("o")}).Op("GetVariable").Push({Int(3), Str("f")}).Op("GetVariable");
         a.Push({Str("call")}).Op("CallMethod").Op("Trace");
         MakeArray(a, "args", {Str("a"), Str("b")});
         a.Push({Str("args")}).Op("GetVariable").Push({Str("o")}).Op("GetVariable").Push({Int(2), Str("f")}).Op("GetVariable");
         a.Push({Str("apply")}).Op("CallMethod").Op("Trace");
     }, {"o:12", "o:ab"}},
    {"NumberAndBooleanObjects", [](ActionAssembler& a) {
         a.Push({Str("n"), Str("12"), Int(1), Str("Number")}).Op("NewObject").Op("SetVariable");
         a.Push({Str("n")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         a.Push({Str("n")}).Op("GetVariable").Push({Int(1)}).Op("Add2").Op("Trace");
         a.Push({Int(16), Int(1), Int(255)}).Op("StackSwap").Op("Pop").Op("Pop");
         a.Push({Int(16), Int(1), Str("n")}).Op("GetVariable").Push({Str("toString")}).Op("CallMethod").Op("Trace");
         a.Push({Str("x"), Int(255)}).Op("SetVariable");
         a.Push({Int(16), Int(1), Str("x")}).Op("GetVariable").Push({Str("toString")}).Op("CallMethod").Op("Trace");
         a.Push({Str(""), Int(1), Str("Boolean")}).Op("NewObject").Op("Trace");
         a.Push({Str("Number")}).Op("GetVariable").Push({Str("MAX_VALUE")}).Op("GetMember").Op("Trace");
         a.Push({Str("7"), Int(1), Str("Number")}).Op("CallFunction").Op("TypeOf").Op("Trace");
     }, {"object", "13", "c", "ff", "false", "1.79769313486231e+308", "number"}},
    {"ObjectMethods", [](ActionAssembler& a) {
         a.Push({Str("o"), Str("a"), Int(1), Int(1)}).Op("InitObject").Op("SetVariable");
         CallMethod(a, "o", "hasOwnProperty", {Str("a")});
         a.Op("Trace");
         CallMethod(a, "o", "hasOwnProperty", {Str("toString")});
         a.Op("Trace");
         CallMethod(a, "o", "toString", {});
         a.Op("Trace");
         a.Push({Str("o")}).Op("GetVariable").Op("Trace");
         CallMethod(a, "o", "addProperty", {Int(5), Str("getter")});
         a.Op("Trace");
     }, {"true", "false", "[object Object]", "[object Object]", "false"}},
    {"WatchReplacesTheStoredValue", [](ActionAssembler& a) {
         ActionAssembler clamp;
         clamp.Push({Str("newValue")}).Op("GetVariable").Push({Int(10)}).Op("Greater").Branch("If", "big");
         clamp.Push({Str("newValue")}).Op("GetVariable").Op("Return");
         clamp.Label("big").Push({Int(10)}).Op("Return");
         a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.DefineFunction("clamp", {"name", "oldValue", "newValue"}, clamp);
         a.Push({Str("clamp")}).Op("GetVariable").Push({Str("v"), Int(2), Str("o")}).Op("GetVariable");
         a.Push({Str("watch")}).Op("CallMethod").Op("Trace");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("v"), Int(50)}).Op("SetMember");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("v")}).Op("GetMember").Op("Trace");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("v"), Int(5)}).Op("SetMember");
         a.Push({Str("o")}).Op("GetVariable").Push({Str("v")}).Op("GetMember").Op("Trace");
     }, {"true", "10", "5"}},
    {"BroadcasterCallsListenersInOrder", [](ActionAssembler& a) {
         ActionAssembler handler;
         handler.Push({Str("this")}).Op("GetVariable").Push({Str("id")}).Op("GetMember");
         handler.Push({Str(":")}).Op("Add2").Push({Str("v")}).Op("GetVariable").Op("Add2").Op("Trace");
         a.Push({Str("source"), Int(0)}).Op("InitObject").Op("SetVariable");
         a.Push({Str("source")}).Op("GetVariable").Push({Int(1), Str("AsBroadcaster")}).Op("GetVariable");
         a.Push({Str("initialize")}).Op("CallMethod").Op("Pop");
         for (const char* id : {"first", "second"}) {
             a.Push({Str(id), Str("id"), Str(id), Int(1)}).Op("InitObject").Op("SetVariable");
             a.Push({Str(id)}).Op("GetVariable").Push({Str("onPing")});
             a.DefineFunction("", {"v"}, handler).Op("SetMember");
             a.Push({Str(id)}).Op("GetVariable").Push({Int(1), Str("source")}).Op("GetVariable");
             a.Push({Str("addListener")}).Op("CallMethod").Op("Pop");
         }
         a.Push({Str("first")}).Op("GetVariable").Push({Int(1), Str("source")}).Op("GetVariable");
         a.Push({Str("addListener")}).Op("CallMethod").Op("Trace");
         CallMethod(a, "source", "broadcastMessage", {Str("onPing"), Int(7)});
         a.Op("Pop");
         a.Push({Str("nobody"), Int(1), Str("source")}).Op("GetVariable").Push({Str("removeListener")});
         a.Op("CallMethod").Op("Trace");
         // Adding a listener again moves it to the end.
     }, {"true", "second:7", "first:7", "false"}},
};

// Shown in test listings and failures by its name.
void PrintTo(const BuiltinCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptBuiltinsTest : public testing::TestWithParam<BuiltinCase> {};

TEST_P(ScriptBuiltinsTest, TracesMatch)
{
    ScriptRunner runner(8);
    ActionAssembler assembler;
    GetParam().build(assembler);
    EXPECT_TRUE(runner.Run(assembler));
    EXPECT_EQ(runner.host.traces, GetParam().expected);
    EXPECT_TRUE(runner.host.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Builtins, ScriptBuiltinsTest, testing::ValuesIn(kScriptBuiltinsCases),
                         [](const testing::TestParamInfo<BuiltinCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvtest
