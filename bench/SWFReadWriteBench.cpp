// Reading and writing a large movie through KVRenderSWFFilter, beside zlib on the same bytes.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include "bench/SWFBenchMovie.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVObject.h"
#include "core/undo/KVRef.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

constexpr size_t kMovieBytes = 40u << 20;

struct Movies {
    std::vector<uint8_t> plain;
    std::vector<uint8_t> compressed;
};

const Movies& GetMovies()
{
    static const Movies movies = [] {
        RegisterCoreClasses();
        RegisterEngineClasses();
        Movies made;
        made.plain = kvbench::MakeLargeMovie(kMovieBytes);
        made.compressed = kvbench::CompressMovie(made.plain);
        return made;
    }();
    return movies;
}

KVRef<KVRenderDictionary> Load(const std::vector<uint8_t>& bytes)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> held = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    if (!filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, held.get(), root, false))
        std::abort();
    return held;
}

size_t Write(KVRenderDictionary* dictionary, bool compress)
{
    KVMemoryFile file(1 << 20);
    KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
    KVRenderSWFFilter filter;
    filter.WriteDictionary(ar, dictionary, 0xFFFFFFFF, KVRect(0, 0, 11000, 8000), 0, compress, false);
    ar.Close();
    return static_cast<size_t>(file.GetLength());
}

void ReadPlain(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    for (auto _ : state)
        benchmark::DoNotOptimize(Load(movies.plain));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
    state.counters["file_MiB"] = static_cast<double>(movies.plain.size()) / (1 << 20);
}

void ReadCompressed(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    for (auto _ : state)
        benchmark::DoNotOptimize(Load(movies.compressed));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
    state.counters["file_MiB"] = static_cast<double>(movies.compressed.size()) / (1 << 20);
}

void ZlibInflate(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    std::vector<uint8_t> out(movies.plain.size());
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(out.data(), &size, movies.compressed.data() + 8, static_cast<uLong>(movies.compressed.size() - 8));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
}

void WritePlain(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    KVRef<KVRenderDictionary> dictionary = Load(movies.plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(dictionary.get(), false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
}

void WriteCompressed(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    KVRef<KVRenderDictionary> dictionary = Load(movies.plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(Write(dictionary.get(), true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
}

void ZlibDeflate(benchmark::State& state)
{
    const Movies& movies = GetMovies();
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(movies.plain.size())));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        compress(out.data(), &size, movies.plain.data() + 8, static_cast<uLong>(movies.plain.size() - 8));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * movies.plain.size()));
}

} // namespace

BENCHMARK(ReadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDeflate)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
