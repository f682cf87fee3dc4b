// What it costs to make a player: the editor makes many (previews, thumbnails), each with its own
// script world, and most of them only ever run movies of one version group.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "player/core/KVRenderer.h"
#include "presentation/RegisterPresentationClasses.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"

namespace {

// A small movie's first frame: a few objects, an array, a function and a clip, as a preview's
// movie does when it starts.
constexpr const char* kSmallMovie = R"(
var items = [];
for (var i = 0; i < 10; i++)
    items.push({name: "item" + i, x: i * 10});
function place(clip, item) { clip._x = item.x; return clip; }
var holder = createEmptyMovieClip("holder", 1);
place(holder, items[3]);
var result = items.length + holder._x;
)";

std::vector<uint8_t> SmallMovie(int version)
{
    kvtools::As2CompileOptions options;
    options.swfVersion = version;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    std::vector<uint8_t> movie;
    kvtools::As2MovieOptions movieOptions;
    movieOptions.swfVersion = version;
    if (!compiler.CompileSource("start.as", kSmallMovie, script, error) ||
        !kvtools::As2WriteMovie(script, movieOptions, movie, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return movie;
}

class QuietHost : public KVActionHost {
};

// The script world alone, made and asked for its global objects: the argument is how many
// version groups it makes (one, as a movie of one group needs; two, as movies of both groups do).
void BM_RuntimeAlone(benchmark::State& state)
{
    QuietHost host;
    const bool both = state.range(0) == 2;
    for (auto _ : state) {
        KVActionRuntime runtime(&host, 8);
        benchmark::DoNotOptimize(runtime.GetGlobalFor(8));
        if (both)
            benchmark::DoNotOptimize(runtime.GetGlobalFor(6));
    }
}

void BM_BarePlayer(benchmark::State& state)
{
    for (auto _ : state) {
        KVRenderer player(0);
        benchmark::DoNotOptimize(player.GetRuntime().GetGlobal());
    }
}

void BM_PresentationPlayer(benchmark::State& state)
{
    const bool both = state.range(0) == 2;
    for (auto _ : state) {
        KVPresentationRenderer player(0);
        benchmark::DoNotOptimize(player.GetRuntime().GetGlobalFor(8));
        if (both)
            benchmark::DoNotOptimize(player.GetRuntime().GetGlobalFor(6));
    }
}

// A player made, the movie loaded at level 0 and its first frame run. Arguments: the movie's
// version, and how many groups are made (2: the other group's too, asked for before the load).
void BM_PlayerWithSmallMovie(benchmark::State& state)
{
    const int version = static_cast<int>(state.range(0));
    const bool both = state.range(1) == 2;
    const std::vector<uint8_t> movie = SmallMovie(version);
    for (auto _ : state) {
        KVRenderer player(0);
        player.SetViewRect(KVRect(0, 0, 40, 30));
        if (both)
            benchmark::DoNotOptimize(player.GetRuntime().GetGlobalFor(version >= 7 ? 6 : 8));
        if (!player.LoadMovieMemory(movie.data(), movie.size(), 0)) {
            state.SkipWithError("the movie did not load");
            break;
        }
        player.Tick(0, false);
        benchmark::DoNotOptimize(player.GetRuntime().GetObjectCount());
    }
}

// The live script objects a presentation player holds with one group and with both.
void BM_ObjectsAtStart(benchmark::State& state)
{
    size_t oneGroup = 0;
    size_t bothGroups = 0;
    for (auto _ : state) {
        KVPresentationRenderer player(0);
        benchmark::DoNotOptimize(player.GetRuntime().GetGlobalFor(8));
        oneGroup = player.GetRuntime().GetObjectCount();
        benchmark::DoNotOptimize(player.GetRuntime().GetGlobalFor(6));
        bothGroups = player.GetRuntime().GetObjectCount();
    }
    state.counters["objects, one group"] = static_cast<double>(oneGroup);
    state.counters["objects, both groups"] = static_cast<double>(bothGroups);
}

BENCHMARK(BM_RuntimeAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentationPlayer)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerWithSmallMovie)->Args({6, 1})->Args({6, 2})->Args({8, 1})->Args({8, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectsAtStart)->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    RegisterCoreClasses();
    RegisterEngineClasses();
    RegisterModelClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
