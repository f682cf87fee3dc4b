// Fills and strokes the same path sets with our rasterizer and with cairo's image surface, on one
// core and on all cores (cairo: one band per thread), and prints the throughput ratio per set.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "bench/raster/RasterBenchPaths.h"
#include "core/object/KVObject.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVRasterizer.h"
#include "swf/RegisterEngineClasses.h"

namespace {

using kvbench::Path;
using kvbench::Segment;
constexpr int kWidth = kvbench::kRasterWidth;
constexpr int kHeight = kvbench::kRasterHeight;

std::vector<kvbench::PathSet>& PathSets()
{
    static std::vector<kvbench::PathSet> sets;
    return sets;
}

int32_t Fix(double v)
{
    return static_cast<int32_t>(v * 4 * 65536);
}

// Paths [skipBegin, skipEnd) are left out, as a redraw culls the objects outside its region.
void DrawOurs(KVRasterizer& r, const std::vector<Path>& paths, bool stroke, size_t skipBegin = 0, size_t skipEnd = 0)
{
    r.GrowTo(kWidth, kHeight);
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i >= skipBegin && i < skipEnd)
            continue;
        const Path& p = paths[i];
        KVRasterFillStyle* s = r.AllocateRasterStyles(1);
        s->Reset();
        s->key = static_cast<int32_t>(r.NextLayer() << 16);
        s->kind = KVRasterFillStyle::kKindSolid;
        s->SetColor(static_cast<uint16_t>(p.b * p.a >> 8), static_cast<uint16_t>(p.g * p.a >> 8),
                    static_cast<uint16_t>(p.r * p.a >> 8), p.a);
        s->SetFlag4(p.a < 255);
        if (stroke)
            s->strokeWidth = 8;   // two pixels
        for (const Segment& g : p.segments) {
            KVRasterEdge e;
            e.fillA = stroke ? nullptr : s;
            e.x0 = Fix(g.x0);
            e.y0 = Fix(g.y0);
            e.cx = Fix(g.cx);
            e.cy = Fix(g.cy);
            e.x1 = Fix(g.x1);
            e.y1 = Fix(g.y1);
            e.flags = KVRasterEdge::kFlagCurved;
            r.AddEdge(e, stroke ? s : nullptr, false);
        }
    }
    r.Resolve();
}

void DrawCairo(cairo_t* cr, const std::vector<Path>& paths, bool stroke)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Path& p : paths) {
        cairo_set_source_rgba(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0);
        cairo_move_to(cr, p.segments[0].x0, p.segments[0].y0);
        for (const Segment& g : p.segments) {
            // The quadratic as the equivalent cubic.
            double x, y;
            cairo_get_current_point(cr, &x, &y);
            cairo_curve_to(cr, x + 2.0 / 3 * (g.cx - x), y + 2.0 / 3 * (g.cy - y), g.x1 + 2.0 / 3 * (g.cx - g.x1),
                           g.y1 + 2.0 / 3 * (g.cy - g.y1), g.x1, g.y1);
        }
        cairo_close_path(cr);
        if (stroke)
            cairo_stroke(cr);
        else
            cairo_fill(cr);
    }
}

double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timed frame; kept out of line so a profiler can count the frames alone.
[[gnu::noinline]] void OurFrame(KVRasterizer& r, const std::vector<Path>& paths, bool stroke)
{
    DrawOurs(r, paths, stroke);
}

void Ours(benchmark::State& state, bool stroke, bool allCores)
{
    KVRasterWorkerPool pool(allCores ? 0 : 1);
    KVRasterizer r(&pool);
    r.SetSize(kWidth, kHeight);
    const auto& paths = PathSets()[static_cast<size_t>(state.range(0))].paths;
    // The first frame grows the pass's blocks and tables; the timed frames reuse them.
    DrawOurs(r, paths, stroke);
    // Processor time per frame of the drawing thread (the serial part and its own share as one of
    // the workers) and of the whole process (every worker's too): unlike wall time, neither grows
    // when other programs hold the processors, so together they bound the all-core speed-up that
    // free processors would give.
    const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state)
        OurFrame(r, paths, stroke);
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["serial_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / frames;
    state.counters["work_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = pool.GetThreadCount();
}

// Two frames an iteration: the whole set, then the set with a quarter of its paths left out (a
// different quarter each time), as a player's frames alternate between a full redraw and one of a
// dirty region. Each frame's styles and kinds are numbered otherwise than the frame before's.
[[gnu::noinline]] void OurPartFrames(KVRasterizer& r, const std::vector<Path>& paths, bool stroke, size_t round)
{
    const size_t quarter = paths.size() / 4;
    const size_t begin = (round % 4) * quarter;
    DrawOurs(r, paths, stroke);
    DrawOurs(r, paths, stroke, begin, begin + quarter);
}

void OursPart(benchmark::State& state, bool stroke)
{
    KVRasterWorkerPool pool(1);
    KVRasterizer r(&pool);
    r.SetSize(kWidth, kHeight);
    const auto& paths = PathSets()[static_cast<size_t>(state.range(0))].paths;
    // The warm-up's frames are drawn outside OurPartFrames, which a profiler counts.
    DrawOurs(r, paths, stroke);
    DrawOurs(r, paths, stroke, 0, paths.size() / 4);
    size_t round = 1;
    for (auto _ : state)
        OurPartFrames(r, paths, stroke, round++);
    state.counters["frames/s"] =
        benchmark::Counter(2 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// What the host allows: one thread per processor, each drawing the whole frame with its own
// one-worker rasterizer into its own surface, sharing nothing; an iteration is one frame from
// each. Its throughput over one core's bounds what our all-core frame can reach here.
void OursCeiling(benchmark::State& state, bool stroke)
{
    const int n = KVRasterWorkerPool::GetProcessorCount();
    const auto& paths = PathSets()[static_cast<size_t>(state.range(0))].paths;
    std::vector<std::unique_ptr<KVRasterWorkerPool>> pools;
    std::vector<std::unique_ptr<KVRasterizer>> rasterizers;
    for (int i = 0; i < n; ++i) {
        pools.push_back(std::make_unique<KVRasterWorkerPool>(1));
        rasterizers.push_back(std::make_unique<KVRasterizer>(pools.back().get()));
        rasterizers.back()->SetSize(kWidth, kHeight);
    }
    std::barrier start(n), done(n);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 1; i < n; ++i) {
        threads.emplace_back([&, i] {
            KVRasterizer& r = *rasterizers[static_cast<size_t>(i)];
            DrawOurs(r, paths, stroke);
            for (;;) {
                start.arrive_and_wait();
                if (stop.load())
                    return;
                OurFrame(r, paths, stroke);
                done.arrive_and_wait();
            }
        });
    }
    DrawOurs(*rasterizers[0], paths, stroke);
    const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        start.arrive_and_wait();
        OurFrame(*rasterizers[0], paths, stroke);
        done.arrive_and_wait();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) * n;
    state.counters["work_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    stop.store(true);
    start.arrive_and_wait();
    for (auto& t : threads)
        t.join();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
    state.counters["threads"] = n;
}

void Cairo(benchmark::State& state, bool stroke, bool allCores, cairo_antialias_t antialias)
{
    const int bands = allCores ? KVRasterWorkerPool::GetProcessorCount() : 1;
    std::vector<cairo_surface_t*> surfaces;
    std::vector<cairo_t*> contexts;
    for (int i = 0; i < bands; ++i) {
        const int top = kHeight * i / bands, bottom = kHeight * (i + 1) / bands;
        surfaces.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, bottom - top));
        cairo_t* cr = cairo_create(surfaces.back());
        cairo_translate(cr, 0, -top);
        cairo_set_antialias(cr, antialias);
        contexts.push_back(cr);
    }
    const auto& paths = PathSets()[static_cast<size_t>(state.range(0))].paths;
    for (auto _ : state) {
        if (bands == 1) {
            DrawCairo(contexts[0], paths, stroke);
        } else {
            std::vector<std::thread> threads;
            for (int i = 0; i < bands; ++i)
                threads.emplace_back([&, i] { DrawCairo(contexts[static_cast<size_t>(i)], paths, stroke); });
            for (auto& t : threads)
                t.join();
        }
        cairo_surface_flush(surfaces[0]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (size_t i = 0; i < contexts.size(); ++i) {
        cairo_destroy(contexts[i]);
        cairo_surface_destroy(surfaces[i]);
    }
}

// FNV-1a of our output for a set drawn by the given number of workers: equal digests before and
// after a change mean the output did not change. The last of `frames` frames drawn by one
// rasterizer is digested (a repeated frame walks the states its workers kept).
uint64_t OutputDigest(const std::vector<Path>& paths, bool stroke, int workers, int frames = 1)
{
    KVRasterWorkerPool pool(workers);
    KVRasterizer r(&pool);
    r.SetSize(kWidth, kHeight);
    for (int i = 0; i < frames; ++i)
        DrawOurs(r, paths, stroke);
    KVMemoryDIB& out = r.GetOutput();
    // OW_RASTER_DUMP names a folder that receives each digested first frame as raw BGRA rows, so
    // that two programs' outputs can be compared pixel by pixel.
    const char* dump = std::getenv("OW_RASTER_DUMP");
    if (dump && frames == 1) {
        static int serial = 0;
        const std::string name = std::string(dump) + "/" + std::to_string(serial++) + ".bgra";
        if (FILE* f = std::fopen(name.c_str(), "wb")) {
            for (int y = 0; y < kHeight; ++y)
                std::fwrite(out.GetScanLine(y), 4, kWidth, f);
            std::fclose(f);
        }
    }
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = out.GetScanLine(y);
        for (int i = 0; i < kWidth * 4; ++i)
            h = (h ^ row[i]) * 0x100000001b3ull;
    }
    return h;
}

// With OW_RASTER_DUMP: cairo's default (finely sampled) image of the set as raw BGRA rows, a
// reference that both of our outputs can be measured against.
void DumpCairoReference(const std::vector<Path>& paths, bool stroke, const std::string& name)
{
    const char* dump = std::getenv("OW_RASTER_DUMP");
    if (!dump)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    DrawCairo(cr, paths, stroke);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (FILE* f = std::fopen((std::string(dump) + "/" + name + ".bgra").c_str(), "wb")) {
        for (int y = 0; y < kHeight; ++y)
            std::fwrite(data + static_cast<ptrdiff_t>(y) * stride, 4, kWidth, f);
        std::fclose(f);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Keeps every run's time per frame for the ratio table: with repetitions, each run's median (the
// host's load moves single runs by half), else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (!median && (run.run_type != Run::RT_Iteration || medians.count(name) > 0))
                continue;
            if (median)
                medians.insert(name);
            realTimes[name] = run.GetAdjustedRealTime();
            cpuTimes[name] = run.GetAdjustedCPUTime();
            for (const auto& [key, counter] : run.counters)
                counters[name + "#" + key] = counter.value;
        }
    }
    double Counter(const std::string& name, const std::string& key) const
    {
        const auto it = counters.find(name + "#" + key);
        return it == counters.end() ? 0 : it->second;
    }
    // One-core runs compare processor time (a busy host stretches wall time unevenly), all-core
    // runs wall time.
    double Time(const std::string& name, bool allCores) const
    {
        const auto& times = allCores ? realTimes : cpuTimes;
        const auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> realTimes;
    std::map<std::string, double> cpuTimes;
    std::map<std::string, double> counters;
    std::set<std::string> medians;
};

// The name of a registered run: "<who>/<mode>/<set>", with "/real_time" for the all-core modes.
std::string RunName(const char* who, const char* mode, size_t set, bool allCores)
{
    return std::string(who) + "/" + mode + "/" + std::to_string(set) + (allCores ? "/real_time" : "");
}

} // namespace

int main(int argc, char** argv)
{
    RegisterCoreClasses();
    RegisterEngineClasses();
    auto& sets = PathSets();
    sets.push_back({"2000 small (r 12 px)", kvbench::MakeCurvedPaths(2000, 12, 1)});
    sets.push_back({"300 medium (r 60 px)", kvbench::MakeCurvedPaths(300, 60, 2)});
    sets.push_back({"40 large (r 300 px)", kvbench::MakeCurvedPaths(40, 300, 3)});
    // The conformance movies sit beside the source tree; without them their set is left out.
    const char* folder = std::getenv("OW_CONFORMANCE_DIR");
    const std::string movies = folder ? folder : OW_SOURCE_DIR "/../shared/conformance/avm1";
    int movieCount = 0, shapeCount = 0;
    std::vector<Path> moviePaths = kvbench::LoadMoviePaths(movies, &movieCount, &shapeCount);
    if (moviePaths.empty()) {
        std::printf("conformance movies: none under %s, set skipped\n", movies.c_str());
    } else {
        std::printf("conformance movies: %d movies, %d shapes, %zu outlines\n", movieCount, shapeCount,
                    moviePaths.size());
        sets.push_back({"conformance shapes", std::move(moviePaths)});
    }

    // Output digests (one worker; all workers must match them). OW_RASTER_NO_DIGEST leaves them
    // out, which saves minutes under valgrind.
    int setNumber = 0;
    for (const auto& set : std::getenv("OW_RASTER_NO_DIGEST") ? std::vector<kvbench::PathSet>{} : sets) {
        for (bool stroke : {false, true}) {
            const uint64_t one = OutputDigest(set.paths, stroke, 1);
            const uint64_t all = OutputDigest(set.paths, stroke, 0);
            const bool repeated = OutputDigest(set.paths, stroke, 1, 2) == one && OutputDigest(set.paths, stroke, 0, 2) == one;
            std::printf("digest %-24s %-6s %016llx%s%s\n", set.name.c_str(), stroke ? "stroke" : "fill",
                        static_cast<unsigned long long>(one), one == all ? "" : " (all workers differ!)",
                        repeated ? "" : " (a repeated frame differs!)");
            DumpCairoReference(set.paths, stroke,
                               "cairo-" + std::to_string(setNumber) + (stroke ? "-stroke" : "-fill"));
        }
        ++setNumber;
    }

    struct Mode {
        const char* name;
        bool stroke;
        bool allCores;
    };
    const Mode modes[] = {{"Fill1Core", false, false}, {"FillAllCores", false, true},
                          {"Stroke1Core", true, false}, {"StrokeAllCores", true, true}};
    for (const Mode& mode : modes) {
        // CairoFast: cairo's CAIRO_ANTIALIAS_FAST, a coarse sample grid like our 4 x 4 one; Cairo
        // keeps its default, finer anti-aliasing.
        for (const char* who : {"Ours", "Cairo", "CairoFast"}) {
            const std::string name = who;
            auto* bench = benchmark::RegisterBenchmark((name + "/" + mode.name).c_str(),
                                                       [mode, name](benchmark::State& state) {
                                                           if (name == "Ours")
                                                               Ours(state, mode.stroke, mode.allCores);
                                                           else
                                                               Cairo(state, mode.stroke, mode.allCores,
                                                                     name == "Cairo" ? CAIRO_ANTIALIAS_DEFAULT
                                                                                     : CAIRO_ANTIALIAS_FAST);
                                                       });
            bench->DenseRange(0, static_cast<int>(sets.size()) - 1)->Unit(benchmark::kMillisecond);
            if (mode.allCores)
                bench->UseRealTime();
        }
    }
    for (bool stroke : {false, true}) {
        benchmark::RegisterBenchmark(stroke ? "Ours/StrokePart1Core" : "Ours/FillPart1Core",
                                     [stroke](benchmark::State& state) { OursPart(state, stroke); })
            ->DenseRange(0, static_cast<int>(sets.size()) - 1)
            ->Unit(benchmark::kMillisecond);
    }
    for (bool stroke : {false, true}) {
        benchmark::RegisterBenchmark(stroke ? "Ours/StrokeCeiling" : "Ours/FillCeiling",
                                     [stroke](benchmark::State& state) { OursCeiling(state, stroke); })
            ->DenseRange(0, static_cast<int>(sets.size()) - 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Throughput ratio: our frames per second over cairo's (above 1: ours is faster).
    for (const char* other : {"Cairo", "CairoFast"}) {
        std::printf("\nratio ours / %s (frames per second), %d processors\n",
                    other[5] ? "cairo fast anti-aliasing" : "cairo", KVRasterWorkerPool::GetProcessorCount());
        std::printf("%-24s", "set");
        for (const Mode& mode : modes)
            std::printf(" %15s", mode.name);
        std::printf("\n");
        for (size_t set = 0; set < sets.size(); ++set) {
            std::printf("%-24s", sets[set].name.c_str());
            for (const Mode& mode : modes) {
                const double ours = reporter.Time(RunName("Ours", mode.name, set, mode.allCores), mode.allCores);
                const double theirs = reporter.Time(RunName(other, mode.name, set, mode.allCores), mode.allCores);
                if (ours <= 0 || theirs <= 0)
                    std::printf(" %15s", "-");
                else
                    std::printf(" %15.2f", theirs / ours);
            }
            std::printf("\n");
        }
    }
    // Scaling: one-core wall time over all-core wall time, ours and cairo's.
    // The ceiling column: n independent one-worker frames at once (n per iteration) against one.
    const int processors = KVRasterWorkerPool::GetProcessorCount();
    std::printf("\nall cores / one core (wall time; ceiling: %d unshared one-worker frames at once)\n"
                "%-24s %13s %13s %13s %13s %13s %13s\n",
                processors, "set", "ours fill", "ceiling fill", "cairo fill", "ours stroke", "ceiling stroke",
                "cairo stroke");
    for (size_t set = 0; set < sets.size(); ++set) {
        std::printf("%-24s", sets[set].name.c_str());
        for (const char* mode : {"Fill", "Stroke"}) {
            for (const char* who : {"Ours", "Ceiling", "Cairo"}) {
                const bool ceiling = who[1] == 'e';
                const char* runner = ceiling ? "Ours" : who;
                const double one = reporter.Time(RunName(runner, (std::string(mode) + "1Core").c_str(), set, false), true);
                const double all = reporter.Time(
                    RunName(runner, (std::string(mode) + (ceiling ? "Ceiling" : "AllCores")).c_str(), set, true), true);
                if (one <= 0 || all <= 0)
                    std::printf(" %13s", "-");
                else
                    std::printf(" %13.2f", one * (ceiling ? processors : 1) / all);
            }
        }
        std::printf("\n");
    }
    // Scaling from processor times: one core's time per frame T1, and in the all-core frame the
    // drawing thread's time S (the serial part and its share of the pass) and the whole process's
    // work W over n workers (the drawing thread one of them). With n free processors a frame takes
    // at least the longer of S and W / n; W / T1 is the work parallelism adds.
    // Wc / T1: the processor time of one unshared frame of the ceiling run over T1, what running
    // on every processor at once costs the host's caches and memory without any sharing.
    std::printf("\nall cores / one core from processor times (T1, S and W in ms per frame)\n%-24s %-6s %9s %9s %9s %9s "
                "%9s %9s %9s\n",
                "set", "mode", "T1", "S", "W", "W / T1", "workers", "bound", "Wc / T1");
    for (size_t set = 0; set < sets.size(); ++set) {
        for (const char* mode : {"Fill", "Stroke"}) {
            const double t1 = reporter.Time(RunName("Ours", (std::string(mode) + "1Core").c_str(), set, false), false);
            const std::string all = RunName("Ours", (std::string(mode) + "AllCores").c_str(), set, true);
            const double s = reporter.Counter(all, "serial_ms"), w = reporter.Counter(all, "work_ms");
            const double n = reporter.Counter(all, "threads");
            if (t1 <= 0 || w <= 0 || n < 1) {
                std::printf("%-24s %-6s %9s\n", sets[set].name.c_str(), mode, "-");
                continue;
            }
            const double wc = reporter.Counter(RunName("Ours", (std::string(mode) + "Ceiling").c_str(), set, true),
                                               "work_ms");
            std::printf("%-24s %-6s %9.3f %9.3f %9.3f %9.2f %9.0f %9.2f", sets[set].name.c_str(), mode, t1, s, w,
                        w / t1, n, t1 / std::max(s, w / n));
            if (wc > 0)
                std::printf(" %9.2f\n", wc / t1);
            else
                std::printf(" %9s\n", "-");
        }
    }
    return 0;
}
