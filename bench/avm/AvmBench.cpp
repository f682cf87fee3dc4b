// The interpreter on script movies: each frame script is compiled once and then run whole, on a
// fresh root object each time, the way a movie's first frame runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "tools/as2c/As2Compiler.h"

namespace {

// The eight workloads are the .as files of bench/avm/workloads (peer-times.sh runs the same files
// in the peer player). Each leaves a check value in "result" so the work cannot be skipped.
constexpr const char* kWorkloads[] = {"registers", "timeline", "text",   "calls",
                                      "recursion", "members",  "arrays", "mix"};

std::string ReadWorkload(const char* name)
{
    std::string path = std::string(OW_AVM_WORKLOADS_DIR) + "/" + name + ".as";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// 2000 functions, each with a method on its prototype: every one a ring (function, prototype,
// constructor) that only the cycle collector frees once the script's variables are gone.
constexpr const char* kRings = R"(
var result = 0;
for (var i = 0; i < 2000; i++) {
    var f = function () {};
    f.prototype.m = function () {};
    result++;
}
)";

// 20000 live objects that a collection walks and keeps.
constexpr const char* kLiveObjects = R"(
var keep = [];
for (var i = 0; i < 20000; i++) {
    keep.push({a: i});
}
var result = keep.length;
)";

class QuietHost : public KVActionHost {
};

std::shared_ptr<const KVActionCode> Compile(const std::string& source)
{
    kvtools::As2Compiler compiler(kvtools::As2CompileOptions{});
    kvtools::As2CompiledScript script;
    std::string error;
    if (!compiler.CompileSource("bench.as", source, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    const std::vector<uint8_t>& bytes = script.frameActions;
    return std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), 8);
}

void RunScript(benchmark::State& state, const std::string& source)
{
    std::shared_ptr<const KVActionCode> code = Compile(source);
    QuietHost host;
    KVActionRuntime runtime(&host, 8);
    // No time limit: under a profiler (valgrind runs 50 times slower) the script must still finish.
    runtime.SetScriptTimeout(1e6);
    for (auto _ : state) {
        KVActionRef root = runtime.NewObject();
        KVScopeRef scope = runtime.NewClipScope(root.get());
        runtime.BeginTick();
        if (!runtime.Execute(code, root.get(), scope.get()))
            state.SkipWithError("the script was stopped");
        KVRenderActionObject result = root->GetMemberValue(KVString(u"result"));
        benchmark::DoNotOptimize(result);
        scope = nullptr;
        root->Clear();
    }
}

// Appends of an eight-character piece to one text, N times on a timeline variable and N times on
// a function's local: with amortised appending the time per append stays flat as N grows.
std::string AppendSource(int64_t count)
{
    const std::string n = std::to_string(count);
    return "var result = ''; for (var i = 0; i < " + n + "; i++) result += 'piece' + (i % 10) + ',';\n"
           "function local(n) { var t = ''; for (var j = 0; j < n; j++) t += 'piece' + (j % 10) + ',';"
           " return t.length; }\n"
           "result = result.length + local(" + n + ");\n";
}

void BM_AppendText(benchmark::State& state)
{
    RunScript(state, AppendSource(state.range(0)));
    state.counters["per append"] = benchmark::Counter(static_cast<double>(2 * state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// The collection alone, after a script left 2000 rings (8000 objects) behind.
void BM_CollectRings(benchmark::State& state)
{
    std::shared_ptr<const KVActionCode> code = Compile(kRings);
    QuietHost host;
    KVActionRuntime runtime(&host, 8);
    size_t freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KVActionRef root = runtime.NewObject();
        KVScopeRef scope = runtime.NewClipScope(root.get());
        runtime.BeginTick();
        runtime.Execute(code, root.get(), scope.get());
        scope = nullptr;
        root->Clear();
        root = nullptr;
        state.ResumeTiming();
        freed = runtime.CollectCycles();
    }
    state.counters["freed"] = static_cast<double>(freed);
}

// A collection that finds nothing to free among 20000 live objects.
void BM_CollectNothing(benchmark::State& state)
{
    std::shared_ptr<const KVActionCode> code = Compile(kLiveObjects);
    QuietHost host;
    KVActionRuntime runtime(&host, 8);
    KVActionRef root = runtime.NewObject();
    KVScopeRef scope = runtime.NewClipScope(root.get());
    runtime.BeginTick();
    runtime.Execute(code, root.get(), scope.get());
    runtime.CollectCycles();
    for (auto _ : state)
        benchmark::DoNotOptimize(runtime.CollectCycles());
    state.counters["live"] = static_cast<double>(runtime.GetObjectCount());
}

// Registered first, in the order of kWorkloads.
[[maybe_unused]] const bool kWorkloadsRegistered = [] {
    for (const char* name : kWorkloads) {
        benchmark::RegisterBenchmark((std::string("BM_Workload/") + name).c_str(),
                                     [name](benchmark::State& state) { RunScript(state, ReadWorkload(name)); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(BM_AppendText)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectRings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectNothing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
