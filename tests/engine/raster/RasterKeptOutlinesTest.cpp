// Stroke outlines kept from one pass for the next: a pass that changes one thing in its strokes
// against the pass before draws what a fresh rasterizer draws.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterWorkerPool.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 80;

// One stroked path: its line record's colour and width (sub-pixels of factor 4) and its
// segments (16.16 sub-pixels of factor 4); segments that do not meet start chains of their own.
struct Path {
    uint8_t r, g, b;
    int32_t width;
    std::vector<KVRasterEdge> segments;
};

struct Scene {
    std::vector<Path> paths;
    int factor = 4;
    // Sub-pixels of factor 4; none when left empty.
    KVRect clip = KVRect(0, 0, -1, -1);
    int height = kHeight;
};

KVRasterEdge Segment(double x0, double y0, double x1, double y1)
{
    KVRasterEdge e;
    e.x0 = Px(x0);
    e.y0 = Px(y0);
    e.x1 = Px(x1);
    e.y1 = Px(y1);
    return e;
}

// Rings of segments round a centre, every third a curve bulging out, closed or open; and one path
// of short separate dashes (many chains of one line record).
Scene BaseScene()
{
    Scene s;
    for (int i = 0; i < 12; ++i) {
        Path p{static_cast<uint8_t>(40 + 17 * i), static_cast<uint8_t>(220 - 13 * i), 90, 3 + (i % 4) * 5, {}};
        const double cx = 12 + (i % 4) * 23, cy = 12 + (i / 4) * 25;
        const int n = 24;
        const bool closed = i % 2 == 0;
        for (int j = 0; j < n - (closed ? 0 : 3); ++j) {
            auto at = [&](int k, double grow) {
                const double a = 6.283185307179586 * k / n;
                const double radius = (k % 2 == 0 ? 9.0 : 7.0) * grow;
                return std::pair{cx + radius * std::cos(a), cy + radius * std::sin(a) * 0.9};
            };
            const auto [x0, y0] = at(j, 1);
            const auto [x1, y1] = at(j + 1, 1);
            KVRasterEdge e = Segment(x0, y0, x1, y1);
            if (j % 3 == 0) {
                const auto [qx, qy] = at(j, 1.3);
                e.cx = Px(qx);
                e.cy = Px(qy);
                e.flags = KVRasterEdge::kFlagCurved;
            }
            p.segments.push_back(e);
        }
        s.paths.push_back(std::move(p));
    }
    Path dashes{30, 30, 200, 4, {}};
    for (int d = 0; d < 40; ++d) {
        const double x = 4 + (d % 20) * 4.5, y = 70 + (d / 20) * 5;
        dashes.segments.push_back(Segment(x, y, x + 1.5, y + 1));
        dashes.segments.push_back(Segment(x + 1.5, y + 1, x + 3, y));
    }
    s.paths.push_back(std::move(dashes));
    // Tall strokes down the right side: every segment crosses rows 30 to 78.
    Path zigzag{200, 60, 60, 6, {}};
    for (int k = 0; k < 4; ++k)
        zigzag.segments.push_back(Segment(86 + 2 * k, k % 2 == 0 ? 30 : 78, 88 + 2 * k, k % 2 == 0 ? 78 : 30));
    s.paths.push_back(std::move(zigzag));
    return s;
}

// Draws and resolves one pass of the scene's strokes over a white background.
void Draw(KVRasterizer& r, const Scene& scene)
{
    if (r.GetFactor() != scene.factor)
        r.SetSupersampling(scene.factor);
    StartPass(r, kWidth, scene.height);
    const int f = scene.factor;
    if (scene.clip.right >= scene.clip.left)
        r.SetClipRect(KVRect(scene.clip.left * f / 4, scene.clip.top * f / 4, scene.clip.right * f / 4,
                             scene.clip.bottom * f / 4));
    KVRasterFillStyle* white = SolidStyle(r, 255, 255, 255, 255);
    AddRect(r, white, 0, 0, kWidth, scene.height);
    auto scale = [f](int32_t v) { return static_cast<int32_t>(int64_t(v) * f / 4); };
    for (const Path& p : scene.paths) {
        KVRasterFillStyle* line = SolidStyle(r, p.r, p.g, p.b, 255);
        line->strokeWidth = scale(p.width);
        for (KVRasterEdge e : p.segments) {
            for (int32_t* v : {&e.x0, &e.y0, &e.cx, &e.cy, &e.x1, &e.y1})
                *v = scale(*v);
            r.AddEdge(e, line, false);
        }
    }
    r.Resolve();
}

// The pixels of the rasterizer's clip (others keep what an earlier pass drew).
std::vector<RasterPixel> Pixels(KVRasterizer& r)
{
    std::vector<RasterPixel> pixels;
    for (int y = 0; y < r.GetHeight(); ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(x >= r.GetRowFirstColumn(y) && x <= r.GetRowLastColumn(y) ? PixelOf(r, x, y) : RasterPixel{});
    return pixels;
}

int Differences(const std::vector<RasterPixel>& want, const std::vector<RasterPixel>& got)
{
    int wrong = 0;
    for (size_t i = 0; i < want.size(); ++i)
        wrong += want[i] == got[i] ? 0 : 1;
    return wrong;
}

struct Case {
    std::string name;
    std::function<void(Scene&)> change;
    // Whether the change shows in the pixels.
    bool shows = true;
};

// Moves a path's point shared by segments j and j + 1.
void MovePoint(Path& p, size_t j, int32_t dx, int32_t dy)
{
    p.segments[j].x1 += dx;
    p.segments[j].y1 += dy;
    p.segments[j + 1].x0 += dx;
    p.segments[j + 1].y0 += dy;
}

TEST(RasterKeptOutlinesTest, PassesThatChangeOneStrokeDrawWhatAFreshRasterizerDraws)
{
    const std::vector<Case> cases = {
        {"the same scene", [](Scene&) {}, false},
        {"a point moved by the least step", [](Scene& s) { MovePoint(s.paths[3], 5, 1, 0); }, false},
        {"a point moved by a quarter sub-pixel", [](Scene& s) { MovePoint(s.paths[4], 6, 0, 0x4000); }},
        {"a control point moved", [](Scene& s) { s.paths[2].segments[9].cy += 0x8000; }},
        {"a straight segment made curved",
         [](Scene& s) {
             KVRasterEdge& e = s.paths[5].segments[4];
             e.cx = (e.x0 + e.x1) / 2 + Px(1.5);
             e.cy = (e.y0 + e.y1) / 2;
             e.flags = KVRasterEdge::kFlagCurved;
         }},
        {"one sub-pixel wider", [](Scene& s) { s.paths[1].width += 1; }},
        {"an end cap left off", [](Scene& s) { s.paths[3].segments.back().noEndCap = 1; }},
        {"a start cap left off", [](Scene& s) { s.paths[1].segments.front().noStartCap = 1; }},
        {"a segment added",
         [](Scene& s) {
             const KVRasterEdge last = s.paths[5].segments.back();
             KVRasterEdge e = last;
             e.x0 = last.x1;
             e.y0 = last.y1;
             e.x1 = last.x1 + Px(3);
             e.y1 = last.y1 + Px(2);
             e.flags = 0;
             s.paths[5].segments.push_back(e);
         }},
        {"a segment removed", [](Scene& s) { s.paths[7].segments.pop_back(); }},
        {"a closed path opened", [](Scene& s) { s.paths[6].segments.pop_back(); }},
        {"a dash moved", [](Scene& s) { s.paths[12].segments[70].y1 += Px(0.5); }},
        {"a colour changed", [](Scene& s) { s.paths[8].g = 10; }},
        {"two paths swapped", [](Scene& s) { std::swap(s.paths[2], s.paths[9]); }, false},
        {"the first path left out", [](Scene& s) { s.paths.erase(s.paths.begin()); }},
        {"a path added", [](Scene& s) { s.paths.insert(s.paths.begin() + 4, s.paths[10]); }, false},
        {"every path moved down a sub-pixel",
         [](Scene& s) {
             for (Path& p : s.paths)
                 for (KVRasterEdge& e : p.segments)
                     for (int32_t* v : {&e.y0, &e.cy, &e.y1})
                         *v += Px(0.25);
         }},
        {"a clip over other rows", [](Scene& s) { s.clip = KVRect(20, 36, 300, 201); }},
        {"a clip short of the right", [](Scene& s) { s.clip = KVRect(0, 0, 150, 319); }},
        {"supersampling 2", [](Scene& s) { s.factor = 2; }},
        // (The kept pieces' rows would reach past the smaller pass's rows.)
        {"a surface of fewer rows", [](Scene& s) { s.height = 50; }},
    };
    for (int workers : {1, 3}) {
        KVRasterWorkerPool basePool(workers);
        KVRasterizer baseFresh(&basePool);
        Draw(baseFresh, BaseScene());
        const std::vector<RasterPixel> base = Pixels(baseFresh);
        for (const Case& c : cases) {
            Scene changed = BaseScene();
            c.change(changed);
            KVRasterWorkerPool freshPool(workers);
            KVRasterizer fresh(&freshPool);
            Draw(fresh, changed);
            const std::vector<RasterPixel> want = Pixels(fresh);
            // Each change shows (or an outline kept wrongly could not).
            if (c.shows && want.size() == base.size()) {
                EXPECT_NE(Differences(base, want), 0) << c.name << " changes no pixel";
            }

            KVRasterWorkerPool pool(workers);
            KVRasterizer kept(&pool);
            // Two passes of the base scene: the second takes what the first kept.
            Draw(kept, BaseScene());
            Draw(kept, BaseScene());
            Draw(kept, changed);
            EXPECT_EQ(Differences(want, Pixels(kept)), 0) << c.name << ", " << workers << " workers";
            // The changed scene again, on what its own first pass kept.
            Draw(kept, changed);
            EXPECT_EQ(Differences(want, Pixels(kept)), 0) << c.name << " again, " << workers << " workers";
        }
    }
}

} // namespace
