// A runtime with a trace hook and a timeline object, for running assembled action bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "tests/engine/script/ActionAssembler.h"

namespace kvtest {

class TraceHost : public KVActionHost {
public:
    void Trace(const KVString& text) override { traces.push_back(text.ToUtf8()); }
    double GetTime() override { return time; }
    void ReportScriptError(const KVString& message) override { errors.push_back(message.ToUtf8()); }

    std::vector<std::string> traces;
    std::vector<std::string> errors;
    double time = 0;
};

class ScriptRunner {
public:
    explicit ScriptRunner(int version = 8) : runtime(&host, version)
    {
        root = runtime.NewObject();
        scope = runtime.NewClipScope(root.get());
    }
    ~ScriptRunner()
    {
        scope = nullptr;
        root = nullptr;
    }

    // Runs the bytes as a frame script of the root object; answers whether it ran to its end.
    bool Run(const std::vector<uint8_t>& bytes, int version = -1)
    {
        runtime.BeginTick();
        auto code = std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                         version < 0 ? runtime.GetSWFVersion() : version);
        return runtime.Execute(code, root.get(), scope.get());
    }
    bool Run(const ActionAssembler& program, int version = -1) { return Run(program.Bytes(), version); }

    TraceHost host;
    KVActionRuntime runtime;
    KVActionRef root;
    KVScopeRef scope;
};

} // namespace kvtest
