// The interpreter on script movies: each frame script is compiled once and then run whole, on a
// fresh root object each time, the way a movie's first frame runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "tools/as2c/As2Compiler.h"

namespace {

// Each script leaves a check value in "result" so the work cannot be skipped.
constexpr const char* kLoops = R"(
var result = 0;
for (var i = 0; i < 100000; i++) {
    result++;
}
)";

constexpr const char* kArithmetic = R"(
var result = 0;
for (var i = 0; i < 50000; i++) {
    result = (result + i * 3 - (i >> 1) + i / 7) % 1000003;
}
)";

constexpr const char* kStrings = R"(
var result = "";
for (var i = 0; i < 5000; i++) {
    result += "ab" + i;
}
result = result.length;
)";

constexpr const char* kCalls = R"(
function add(a, b) {
    return a + b;
}
var result = 0;
for (var i = 0; i < 30000; i++) {
    result = add(result, i);
}
)";

constexpr const char* kMembers = R"(
var o = {a: 1, b: 2, c: 3, d: 4, e: 5};
var result = 0;
for (var i = 0; i < 30000; i++) {
    o.a = o.b + o.c;
    o.e = o.d - o.a;
    result += o.e;
}
)";

constexpr const char* kArrays = R"(
var a = [];
for (var i = 0; i < 10000; i++) {
    a.push((i * 7919) % 10007);
}
a.sort(function (x, y) { return x - y; });
var b = a.slice(0);
b.sort(Array.NUMERIC | Array.DESCENDING);
var result = a[0] + b[0];
)";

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

std::shared_ptr<const KVActionCode> Compile(const char* source)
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

void RunScript(benchmark::State& state, const char* source)
{
    std::shared_ptr<const KVActionCode> code = Compile(source);
    QuietHost host;
    KVActionRuntime runtime(&host, 8);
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

void BM_Loops(benchmark::State& state) { RunScript(state, kLoops); }
void BM_Arithmetic(benchmark::State& state) { RunScript(state, kArithmetic); }
void BM_StringBuilding(benchmark::State& state) { RunScript(state, kStrings); }
void BM_FunctionCalls(benchmark::State& state) { RunScript(state, kCalls); }
void BM_MemberAccess(benchmark::State& state) { RunScript(state, kMembers); }
void BM_ArrayPushAndSort(benchmark::State& state) { RunScript(state, kArrays); }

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

BENCHMARK(BM_Loops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringBuilding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FunctionCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberAccess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayPushAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectRings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectNothing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
