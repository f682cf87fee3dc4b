// Broken and hostile action bytes: the interpreter stops clearly and never crashes or hangs.
#include <gtest/gtest.h>

#include "script/builtins/KVRenderActionArray.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

TEST(ScriptSafetyTest, MissingOperandsReadAsUndefined)
{
    ScriptRunner runner;
    ActionAssembler program;
    program.Op("Add2").Op("Trace").Op("Pop").Op("Pop").Op("Multiply").Op("Trace").Op("GetMember").Op("Trace");
    EXPECT_TRUE(runner.Run(program));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"NaN", "NaN", "undefined"}));
    EXPECT_TRUE(runner.host.errors.empty());
}

TEST(ScriptSafetyTest, BrokenBytesStopWithAReason)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"jump before the code", {0x99, 2, 0, 0x00, 0x80, 0}},
        {"jump past the code", {0x99, 2, 0, 0xFF, 0x7F, 0}},
        {"record longer than the code", {0x96, 10, 0, 0, 'a'}},
        {"length cut short", {0x96, 1}},
        {"function body past the code", {0x9B, 5, 0, 0, 0, 0, 0xFF, 0x7F}},
        {"function record cut short", {0x9B, 1, 0, 'f'}},
        {"try record cut short", {0x8F, 2, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        ScriptRunner runner;
        std::vector<uint8_t> bytes = c.bytes;
        bool completed = runner.Run(bytes);
        if (std::string(c.name) == "function body past the code") {
            EXPECT_TRUE(completed) << c.name; // the body is cut at the end of the code
            continue;
        }
        EXPECT_FALSE(completed) << c.name;
        EXPECT_EQ(runner.host.errors.size(), 1u) << c.name;
    }
}

// A clock that moves a tenth of a second each time it is read: no test waits for real seconds.
struct SteppingClock {
    double now = 0;
    double operator()() { return now += 100; }
};

TEST(ScriptSafetyTest, EndlessLoopStopsAtTheTimeLimitAndTheNextTickRunsAgain)
{
    ScriptRunner runner;
    runner.runtime.SetClock(SteppingClock());
    runner.runtime.SetScriptTimeout(2);
    ActionAssembler program;
    program.Label("top").Push({Int(1)}).Op("Pop").Branch("Jump", "top");
    EXPECT_FALSE(runner.Run(program));
    ASSERT_EQ(runner.host.errors.size(), 1u);
    EXPECT_NE(runner.host.errors[0].find("too long"), std::string::npos);
    // A new tick starts the time again.
    ActionAssembler next;
    next.Trace(Str("again"));
    EXPECT_TRUE(runner.Run(next));
    EXPECT_EQ(runner.host.traces, std::vector<std::string>{"again"});
}

TEST(ScriptSafetyTest, LongLegitimateLoopRunsToItsEndWithinTheTimeLimit)
{
    // A loop is judged by the time it takes, not by how many actions it runs: with the clock
    // moving 10 ms per reading this one takes some 4 of its 15 seconds and ends on its own.
    ScriptRunner runner;
    double now = 0;
    runner.runtime.SetClock([&now] { return now += 10; });
    ActionAssembler program;
    program.CountTo("i", 150000);
    program.Push({Str("i")}).Op("GetVariable").Op("Trace");
    EXPECT_TRUE(runner.Run(program));
    EXPECT_EQ(runner.host.traces, std::vector<std::string>{"150000"});
}

TEST(ScriptSafetyTest, EndlessPushesStopBeforeMemoryRunsOut)
{
    ScriptRunner runner;
    ActionAssembler program;
    program.Label("top").Push({Int(1)}).Branch("Jump", "top");
    EXPECT_FALSE(runner.Run(program));
    EXPECT_EQ(runner.host.errors.size(), 1u);
    EXPECT_EQ(runner.runtime.GetContext().GetStack().GetCount(), 0);
}

TEST(ScriptSafetyTest, EndlessRecursionStopsAtTheCallDepth)
{
    ScriptRunner runner;
    ActionAssembler body;
    body.Push({Int(0), Str("f")}).Op("CallFunction").Op("Return");
    ActionAssembler program;
    program.DefineFunction("f", {}, body);
    program.Push({Int(0), Str("f")}).Op("CallFunction").Op("Pop");
    program.Trace(Str("not reached"));
    EXPECT_FALSE(runner.Run(program));
    ASSERT_EQ(runner.host.errors.size(), 1u);
    EXPECT_NE(runner.host.errors[0].find("nested"), std::string::npos);
    EXPECT_TRUE(runner.host.traces.empty());
    // The next script runs normally.
    ActionAssembler next;
    next.Trace(Str("fine"));
    EXPECT_TRUE(runner.Run(next));
}

// The property's own guard ends the recursion before the call depth does: the deepest read is undefined.
TEST(ScriptSafetyTest, RecursiveGetterStopsAtItsGuard)
{
    ScriptRunner runner;
    ActionAssembler getter;
    getter.Push({Str("this")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Return");
    ActionAssembler program;
    program.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
    program.Push({Null()}).DefineFunction("", {}, getter).Push({Str("p"), Int(3), Str("o")});
    program.Op("GetVariable").Push({Str("addProperty")}).Op("CallMethod").Op("Pop");
    program.Push({Str("o")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Trace");
    EXPECT_TRUE(runner.Run(program));
    EXPECT_TRUE(runner.host.errors.empty());
    EXPECT_EQ(runner.host.traces, std::vector<std::string>{"undefined"});
}

TEST(ScriptSafetyTest, FunctionsOutliveTheBytesTheyCameFrom)
{
    ScriptRunner runner;
    {
        ActionAssembler body;
        body.Trace(Str("still here"));
        ActionAssembler program;
        program.Push({Str("_global")}).Op("GetVariable").Push({Str("keep")});
        program.DefineFunction("", {}, body).Op("SetMember");
        std::vector<uint8_t> bytes = program.Bytes();
        EXPECT_TRUE(runner.Run(bytes));
        std::fill(bytes.begin(), bytes.end(), 0xEE); // the movie's copy goes away
    }
    KVRenderActionObject keep;
    ASSERT_TRUE(runner.runtime.GetGlobal()->GetMember(KVString(u"keep"), keep));
    EXPECT_TRUE(runner.runtime.CallFunction(keep, nullptr, {}, nullptr));
    EXPECT_EQ(runner.host.traces, std::vector<std::string>{"still here"});
}

// A top-level block may leave values on the stack for the next block of the tick; a text from its
// constant pool must stay readable once the block's bytes are gone.
TEST(ScriptSafetyTest, StackTextsOutliveTheBlockThatPushedThem)
{
    ScriptRunner runner;
    runner.runtime.BeginTick();
    {
        ActionAssembler first;
        first.ConstantPool({"left for later", "unused"}).Push({Const(0), Const(1)}).Op("Pop");
        std::vector<uint8_t> bytes = first.Bytes();
        auto code = std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), 8);
        EXPECT_TRUE(runner.runtime.Execute(code, runner.root.get(), runner.scope.get()));
    }
    ActionAssembler second;
    second.Push({Str("v")}).Op("StackSwap").Op("SetVariable").TraceVariable("v");
    std::vector<uint8_t> bytes = second.Bytes();
    auto code = std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), 8);
    EXPECT_TRUE(runner.runtime.Execute(code, runner.root.get(), runner.scope.get()));
    EXPECT_EQ(runner.host.traces, std::vector<std::string>{"left for later"});
}

TEST(ScriptSafetyTest, AddPropertyHoldsItsFunctions)
{
    ScriptRunner runner;
    ActionAssembler getter;
    getter.Push({Str("got")}).Op("Return");
    ActionAssembler program;
    program.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
    program.Push({Null()}).DefineFunction("", {}, getter).Push({Str("p"), Int(3), Str("o")});
    program.Op("GetVariable").Push({Str("addProperty")}).Op("CallMethod").Op("Trace");
    EXPECT_TRUE(runner.Run(program));
    // Nothing but the property refers to the getter now; its frames and stack slots are gone.
    runner.runtime.GetContext().GetStack().ClearFreeSlots();
    ActionAssembler read;
    read.Push({Str("o")}).Op("GetVariable").Push({Str("p")}).Op("GetMember").Op("Trace");
    EXPECT_TRUE(runner.Run(read));
    EXPECT_EQ(runner.host.traces, (std::vector<std::string>{"true", "got"}));
}

TEST(ScriptSafetyTest, CyclesAreFreedWithTheRuntime)
{
    auto runner = std::make_unique<ScriptRunner>();
    ActionAssembler program;
    program.Push({Str("a"), Int(0)}).Op("InitObject").Op("SetVariable");
    program.Push({Str("a")}).Op("GetVariable").Push({Str("self"), Str("a")}).Op("GetVariable").Op("SetMember");
    EXPECT_TRUE(runner->Run(program));
    EXPECT_GT(runner->runtime.GetObjectCount(), 0u);
    runner.reset(); // ASan reports anything left behind or freed twice
}

} // namespace
} // namespace kvtest
