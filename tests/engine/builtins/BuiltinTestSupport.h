// Helpers for the built-in class tests: call shorthands on the action assembler, a host with the
// player's services, and a table runner that compares traces.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script/library/KVActionPlayerServices.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {

// Pushes the arguments last first, as calls expect them.
inline void PushArguments(ActionAssembler& a, std::initializer_list<PushEntry> arguments)
{
    std::vector<PushEntry> list(arguments);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        a.Push({*it});
    a.Push({Int(static_cast<int32_t>(list.size()))});
}

// value.method(arguments...) on a pushed value (a string, a number); the result stays on the stack.
inline void CallOn(ActionAssembler& a, PushEntry value, const char* method, std::initializer_list<PushEntry> arguments)
{
    PushArguments(a, arguments);
    a.Push({std::move(value), Str(method)}).Op("CallMethod");
}

// variable.method(arguments...)
inline void CallOnVar(ActionAssembler& a, const char* variable, const char* method,
                      std::initializer_list<PushEntry> arguments)
{
    PushArguments(a, arguments);
    a.Push({Str(variable)}).Op("GetVariable").Push({Str(method)}).Op("CallMethod");
}

// function(arguments...)
inline void CallGlobal(ActionAssembler& a, const char* function, std::initializer_list<PushEntry> arguments)
{
    PushArguments(a, arguments);
    a.Push({Str(function)}).Op("CallFunction");
}

// variable = new Class(arguments...)
inline void NewInto(ActionAssembler& a, const char* variable, const char* className,
                    std::initializer_list<PushEntry> arguments)
{
    a.Push({Str(variable)});
    PushArguments(a, arguments);
    a.Push({Str(className)}).Op("NewObject").Op("SetVariable");
}

// trace(variable.member)
inline void TraceMember(ActionAssembler& a, const char* variable, const char* member)
{
    a.Push({Str(variable)}).Op("GetVariable").Push({Str(member)}).Op("GetMember").Op("Trace");
}

// variable.member = function(a, b) { trace(label + ": " + a [+ " -> " + b]); } with 0 to 2 arguments traced.
inline void DefineTracer(ActionAssembler& a, const char* variable, const char* member, const char* label,
                         int arguments)
{
    ActionAssembler body;
    body.Push({Str(label)});
    for (int i = 0; i < arguments; ++i) {
        body.Push({Str(i == 0 ? ": " : " -> ")}).Op("Add2");
        body.Push({Str(i == 0 ? "a" : "b")}).Op("GetVariable").Op("Add2");
    }
    body.Op("Trace");
    a.Push({Str(variable)}).Op("GetVariable").Push({Str(member)});
    a.DefineFunction("", {"a", "b"}, body);
    a.Op("SetMember");
}

struct ScriptCase {
    const char* name;
    std::function<void(ActionAssembler&)> build;
    std::vector<std::string> expected;
};

inline std::string CaseName(const testing::TestParamInfo<ScriptCase>& info)
{
    return info.param.name;
}

// Shown in test listings and failures by its name.
inline void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

// A trace host that also offers the player's services, with what they were asked.
class ServicesHost : public TraceHost, public KVActionPlayerServices {
public:
    void GetClientSize(int32_t& width, int32_t& height) override
    {
        width = clientWidth;
        height = clientHeight;
    }
    void GetFrameSize(int32_t& width, int32_t& height) override
    {
        width = frameWidth;
        height = frameHeight;
    }
    void RefreshView() override { ++refreshes; }
    bool GetKeyState(uint16_t virtualKey, bool& down, bool& toggled) override
    {
        askedKeys.push_back(virtualKey);
        down = virtualKey == downKey;
        toggled = toggledKeys;
        return true;
    }
    bool SetPointerVisible(bool show, bool& answer) override
    {
        pointerCalls.push_back(show);
        answer = false;
        return true;
    }
    int32_t NewInterval(KVActionIntervalRequest&& request) override
    {
        intervals.push_back(std::move(request));
        return static_cast<int32_t>(intervals.size());
    }
    void CancelInterval(int32_t id) override { cancelled.push_back(id); }
    void UpdateAfterEvent() override { ++updates; }

    int32_t clientWidth = 800, clientHeight = 600, frameWidth = 550, frameHeight = 400;
    int refreshes = 0;
    uint16_t downKey = 0;
    bool toggledKeys = false;
    std::vector<uint16_t> askedKeys;
    std::vector<bool> pointerCalls;
    std::vector<KVActionIntervalRequest> intervals;
    std::vector<int32_t> cancelled;
    int updates = 0;
};

// A script runner whose host offers the services.
class ServicesRunner : public ScriptRunner {
public:
    ServicesRunner() { runtime.SetHost(&services); }
    ~ServicesRunner()
    {
        services.intervals.clear();
        runtime.SetHost(&host);
    }

    const std::vector<std::string>& Traces() const { return services.traces; }

    ServicesHost services;
};

// Runs one case and compares every trace.
inline void ExpectTraces(const ScriptCase& test)
{
    ServicesRunner runner;
    ActionAssembler assembler;
    test.build(assembler);
    EXPECT_TRUE(runner.Run(assembler));
    EXPECT_EQ(runner.Traces(), test.expected);
    EXPECT_TRUE(runner.services.errors.empty());
}

} // namespace kvtest
