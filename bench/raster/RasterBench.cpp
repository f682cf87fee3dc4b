// Fills and strokes the same path sets with our rasterizer and with cairo's image surface, on one
// core and on all cores (cairo: one band per thread), and reports the throughput ratio.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/raster/KVRasterizer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Segment {
    double x0, y0, cx, cy, x1, y1;
};
struct Path {
    std::vector<Segment> segments;
    uint8_t r, g, b, a;
};

// Closed paths of quadratic curves around random centres; `size` is the radius in pixels.
std::vector<Path> MakePaths(int count, double size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Path> paths;
    for (int i = 0; i < count; ++i) {
        Path p;
        p.r = static_cast<uint8_t>(random());
        p.g = static_cast<uint8_t>(random());
        p.b = static_cast<uint8_t>(random());
        p.a = static_cast<uint8_t>(128 + random() % 128);
        const double cx = unit(random) * kWidth, cy = unit(random) * kHeight;
        const int n = 6 + static_cast<int>(random() % 6);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k < 2 * n; ++k) {
            const double angle = 2 * M_PI * k / (2 * n);
            const double radius = size * (0.4 + 0.6 * unit(random));
            pts.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        for (int k = 0; k < n; ++k) {
            const auto& a = pts[static_cast<size_t>(2 * k)];
            const auto& c = pts[static_cast<size_t>(2 * k + 1)];
            const auto& b = pts[static_cast<size_t>((2 * k + 2) % (2 * n))];
            p.segments.push_back({a.first, a.second, c.first, c.second, b.first, b.second});
        }
        paths.push_back(std::move(p));
    }
    return paths;
}

const std::vector<Path>& PathSet(int index)
{
    static const std::vector<Path> sets[3] = {MakePaths(2000, 12, 1), MakePaths(300, 60, 2), MakePaths(40, 300, 3)};
    return sets[index];
}

int32_t Fix(double v)
{
    return static_cast<int32_t>(v * 4 * 65536);
}

void DrawOurs(KVRasterizer& r, const std::vector<Path>& paths, bool stroke)
{
    r.GrowTo(kWidth, kHeight);
    for (const Path& p : paths) {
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

void Ours(benchmark::State& state, bool stroke, bool allCores)
{
    KVRasterWorkerPool pool(allCores ? 0 : 1);
    KVRasterizer r(&pool);
    r.SetSize(kWidth, kHeight);
    const auto& paths = PathSet(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DrawOurs(r, paths, stroke);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = pool.GetThreadCount();
}

void Cairo(benchmark::State& state, bool stroke, bool allCores)
{
    const int bands = allCores ? KVRasterWorkerPool::GetProcessorCount() : 1;
    std::vector<cairo_surface_t*> surfaces;
    std::vector<cairo_t*> contexts;
    for (int i = 0; i < bands; ++i) {
        const int top = kHeight * i / bands, bottom = kHeight * (i + 1) / bands;
        surfaces.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, bottom - top));
        cairo_t* cr = cairo_create(surfaces.back());
        cairo_translate(cr, 0, -top);
        contexts.push_back(cr);
    }
    const auto& paths = PathSet(static_cast<int>(state.range(0)));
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

// Set 0: 2000 small paths, 1: 300 medium, 2: 40 large (radius 12, 60, 300 pixels).
BENCHMARK_CAPTURE(Ours, Fill1Core, false, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cairo, Fill1Core, false, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, FillAllCores, false, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Cairo, FillAllCores, false, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Ours, Stroke1Core, true, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Cairo, Stroke1Core, true, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, StrokeAllCores, true, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Cairo, StrokeAllCores, true, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
