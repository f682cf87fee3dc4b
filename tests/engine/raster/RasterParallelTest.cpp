// Serial and parallel resolves of the same pass give byte-identical pixels; the worker pool's
// shares, its inline fall-back and two rasterizers drawing from two threads at once.
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "player/raster/KVRasterWorkerPool.h"
#include "player/shape/KVFillStyleGradient.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

KVColorRamp MakeRamp(uint32_t seed)
{
    KVColorRamp ramp;
    for (int i = 0; i < 256; ++i) {
        const uint16_t a = static_cast<uint16_t>(128 + (i + seed) % 128);
        ramp[static_cast<size_t>(i)] = KVRampEntry{static_cast<uint16_t>((i * a) >> 8),
                                                   static_cast<uint16_t>(((255 - i) * a) >> 8),
                                                   static_cast<uint16_t>(((i * 7 + seed) % 256 * a) >> 8), a};
    }
    return ramp;
}

// A busy scene: translucent polygons, curves, strokes, gradients and blend modes.
void DrawScene(KVRasterizer& r, int width, int height, const KVColorRamp& ramp, uint32_t seed = 1234)
{
    std::mt19937 random(seed);
    auto coord = [&](int limit) { return std::uniform_real_distribution<double>(-4, limit + 4)(random); };
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    for (int shape = 0; shape < 60; ++shape) {
        // Owners number the shapes, so hit tests can tell them apart.
        void* owner = reinterpret_cast<void*>(static_cast<uintptr_t>(shape + 1));
        KVRasterFillStyle* fill = SolidStyle(r, byte(), byte(), byte(), shape % 3 ? 255 : byte(), owner,
                                             static_cast<uint8_t>(shape % 5 == 0 ? random() % 15 : 0));
        if (shape % 4 == 1) {
            fill->kind = shape % 8 == 1 ? KVRasterFillStyle::kKindLinear : KVRasterFillStyle::kKindRadial;
            fill->flags |= KVRasterFillStyle::kFlagPerPixel | KVRasterFillStyle::kFlagShowsBelow;
            fill->ramp = ramp.data();
            KVRasterData* data = r.AddFillRecord();
            const int32_t scale = static_cast<int32_t>((int64_t(32768) << 16) / width);
            const int32_t fixed[6] = {scale, scale / 3, -scale / 5, scale, -16384 * 256, -8192 * 256};
            std::copy(std::begin(fixed), std::end(fixed), data->fixed);
            fill->data = data;
        }
        KVRasterFillStyle* line = nullptr;
        if (shape % 3 == 0) {
            line = SolidStyle(r, byte(), byte(), byte(), byte());
            line->strokeWidth = 1 + static_cast<int32_t>(random() % 12);
        }
        const int n = 3 + static_cast<int>(random() % 5);
        std::vector<KVRasterEdge> edges;
        double fx = coord(width), fy = coord(height), px = fx, py = fy;
        for (int i = 0; i < n; ++i) {
            const bool last = i == n - 1;
            const double x = last ? fx : coord(width), y = last ? fy : coord(height);
            KVRasterEdge e = i % 2 ? Curve(fill, nullptr, px, py, coord(width), coord(height), x, y)
                                   : Line(fill, nullptr, px, py, x, y);
            if (shape % 2)
                e.flags |= KVRasterEdge::kFlagNonZero;
            r.AddEdge(e, line, false);
            px = x;
            py = y;
        }
    }
}

// The output surface's bytes, to compare passes whole.
std::vector<uint8_t> OutputBytes(KVRasterizer& r)
{
    const KVMemoryDIB& dib = r.GetOutput();
    return std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
}

std::vector<uint8_t> Render(KVRasterWorkerPool& pool, int width, int height, const KVColorRamp& ramp)
{
    KVRasterizer r(&pool);
    StartPass(r, width, height);
    DrawScene(r, width, height, ramp);
    r.Resolve();
    return OutputBytes(r);
}

TEST(RasterParallelTest, SerialAndParallelPixelsAreByteIdentical)
{
    const KVColorRamp ramp = MakeRamp(7);
    KVRasterWorkerPool serial(1);
    ASSERT_EQ(serial.GetThreadCount(), 0);
    const std::vector<uint8_t> expected = Render(serial, 97, 61, ramp);
    for (int workers : {2, 3, 16}) {
        KVRasterWorkerPool parallel(workers);
        ASSERT_EQ(parallel.GetThreadCount(), workers);
        EXPECT_TRUE(Render(parallel, 97, 61, ramp) == expected) << workers << " workers";
    }
    // Something was drawn: not every byte is zero.
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<long>(expected.size()));
}

// Enough crossings that the workers step the edges themselves: runs of whole pending edges and
// of outline pieces, cut anywhere in a list.
TEST(RasterParallelTest, EdgesSteppedByTheWorkersGiveTheSerialPixels)
{
    const KVColorRamp ramp = MakeRamp(9);
    KVRasterWorkerPool serial(1);
    const std::vector<uint8_t> expected = Render(serial, 320, 240, ramp);
    for (int workers : {2, 5}) {
        KVRasterWorkerPool parallel(workers);
        EXPECT_TRUE(Render(parallel, 320, 240, ramp) == expected) << workers << " workers";
    }
}

struct ClipCase {
    KVRect clip;   // sub-pixels
    std::vector<KVRect> dirty;
};

// A pass of `draw`'s scene, resolved under `clip` and its dirty rectangles where one is given.
void ResolveScene(KVRasterizer& r, int width, int height, const std::function<void(KVRasterizer&)>& draw,
                  const KVRect* clip = nullptr, const std::vector<KVRect>& dirty = {})
{
    StartPass(r, width, height);
    if (clip)
        r.SetClipRect(*clip, dirty.data(), static_cast<int>(dirty.size()));
    draw(r);
    r.Resolve();
}

// Each clip's resolve against a full resolve of the same scene (drawn over the first sceneWidth
// columns, on an opaque ground when that is narrower than the surface): the pixels in a row's
// columns are the same, those outside are left as the new surface had them.
void ExpectClippedResolvesMatch(int width, int height, int sceneWidth, const std::vector<ClipCase>& cases)
{
    const KVColorRamp ramp = MakeRamp(13);
    auto draw = [&](KVRasterizer& r) {
        // Right of a narrower scene an opaque ground, so a pixel written past a row shows.
        if (sceneWidth < width)
            AddRect(r, SolidStyle(r, 40, 90, 160, 255), -8, -8, width + 8, height + 8);
        DrawScene(r, sceneWidth, height, ramp, 77);
    };
    for (int workers : {1, 3}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer full(&pool);
        ResolveScene(full, width, height, draw);
        for (const ClipCase& c : cases) {
            KVRasterizer clipped(&pool);
            ResolveScene(clipped, width, height, draw, &c.clip, c.dirty);
            int compared = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (x < clipped.GetRowFirstColumn(y) || x > clipped.GetRowLastColumn(y)) {
                        // Left as the new surface had it.
                        ASSERT_TRUE(PixelOf(clipped, x, y) == RasterPixel{})
                            << workers << " workers, clip " << c.clip.left << "," << c.clip.top << " to "
                            << c.clip.right << "," << c.clip.bottom << ", pixel " << x << "," << y;
                        continue;
                    }
                    ++compared;
                    const RasterPixel want = PixelOf(full, x, y), got = PixelOf(clipped, x, y);
                    ASSERT_TRUE(want == got)
                        << workers << " workers, clip " << c.clip.left << "," << c.clip.top << " to " << c.clip.right
                        << "," << c.clip.bottom << ", pixel " << x << "," << y;
                }
            }
            EXPECT_GT(compared, 0) << "clip top " << c.clip.top;
        }
    }
}

// A clipped resolve starts its rows anywhere (not only where the edge index keeps a list of the
// edges going on), and a dirty list skips rows: the pixels it draws are those of a full resolve.
TEST(RasterParallelTest, ClippedResolvesDrawTheFullResolvesPixels)
{
    ExpectClippedResolvesMatch(90, 70, 90, {
        {KVRect(20, 21, 200, 150), {}},   // rows from sub-row 20, inside a block of the index
        {KVRect(4, 4, 355, 275), {KVRect(8, 8, 60, 30), KVRect(100, 120, 300, 140)}},   // rows skipped
        {KVRect(0, 180, 359, 183), {}},   // one pixel row
        // Rows of 1 to 9 pixels, each ending inside the scene: every length of stretch a row
        // fills and none written past the row's end.
        {KVRect(120, 0, 123, 279), {}},
        {KVRect(121, 0, 130, 279), {}},
        {KVRect(160, 0, 171, 279), {}},
        {KVRect(200, 0, 219, 279), {}},
        {KVRect(240, 0, 275, 279), {}},
        // Rows of 17 and 47 pixels: stretches of two stores a turn and their overlapping tail.
        {KVRect(4 * 5, 0, 4 * 22 - 1, 279), {}},
        {KVRect(4 * 30, 0, 4 * 77 - 1, 279), {}},
        // Columns 3 to 12 and 20 to 29: closed stroked outlines with a segment past the right
        // side and the join that closes them inside.
        {KVRect(12, 0, 51, 279), {}},
        {KVRect(13, 0, 51, 279), {}},
        {KVRect(80, 0, 119, 279), {}},
    });
    // Rows of a hundred pixels and more, starting and ending at columns of several alignments
    // inside the surface, the shapes in its left part: the long stretches after a row's last
    // change take wider stores, none past the row's end.
    ExpectClippedResolvesMatch(420, 24, 120, {
        {KVRect(4, 0, 4 * 101 - 1, 95), {}},
        {KVRect(4 * 3, 0, 4 * 150 - 1, 95), {}},
        {KVRect(4 * 7, 0, 4 * 406 - 1, 95), {}},
        {KVRect(4 * 129, 0, 4 * 262 - 1, 95), {}},
    });
    // Rows of 100 to 166 pixels in steps of six right of the shapes (the scene's rows show
    // sampled styles, resolved another way): the wide stores' turns of eight and of four and
    // their single stores all end at a row's end.
    std::vector<ClipCase> wide;
    for (int length = 100; length < 100 + 72; length += 6)
        wide.push_back({KVRect(4 * 125, 0, 4 * (125 + length) - 1, 95), {}});
    ExpectClippedResolvesMatch(420, 24, 120, wide);
}

// Every clip that ends (or starts) at any column or row of the surface, full height or full
// width: inside it the pixels of the full resolve, with one worker and several.
void ExpectEveryClipSideMatches(int width, int height, const std::function<void(KVRasterizer&)>& draw)
{
    for (int workers : {1, 3}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer full(&pool);
        ResolveScene(full, width, height, draw);
        std::vector<KVRect> clips;
        for (int x = 0; x < width; ++x) {
            clips.emplace_back(0, 0, 4 * x + 3, 4 * height - 1);
            clips.emplace_back(4 * x, 0, 4 * width - 1, 4 * height - 1);
        }
        for (int y = 0; y < height; ++y) {
            clips.emplace_back(0, 0, 4 * width - 1, 4 * y + 3);
            clips.emplace_back(0, 4 * y, 4 * width - 1, 4 * height - 1);
        }
        for (const KVRect& clip : clips) {
            KVRasterizer clipped(&pool);
            ResolveScene(clipped, width, height, draw, &clip);
            for (int y = clip.top / 4; y <= clip.bottom / 4; ++y)
                for (int x = clip.left / 4; x <= clip.right / 4; ++x)
                    ASSERT_TRUE(PixelOf(clipped, x, y) == PixelOf(full, x, y))
                        << workers << " workers, columns " << clip.left / 4 << " to " << clip.right / 4 << ", rows "
                        << clip.top / 4 << " to " << clip.bottom / 4 << ", pixel " << x << "," << y;
        }
    }
}

// Crossings inside a clip that come from edges outside it. A stroked outline is drawn as one
// (its joins, and the join that closes it, follow its neighbouring segments), so a segment past
// the clip's right or bottom side still shapes what shows inside. A curve past the right side
// that bends back towards it is stepped in rows whose crossings fall a little left of its
// points, into the clip's last column.
TEST(RasterParallelTest, EdgesPastAClipsSideGiveTheFullResolvesPixels)
{
    struct Fixture {
        const char* name;
        double x0, y0, cx, cy, x1, y1;   // a curve closed by a line, or a triangle when cx < 0
        int32_t strokeWidth;              // sub-pixels; 0: filled only
    };
    const Fixture fixtures[] = {
        {"triangle closing at the left", 3.9, 13.0, -1, 0, 27.3, 3.7, 7},
        {"triangle closing at the top", 13.2, 2.6, -1, 0, 25.5, 27.1, 10},
        {"triangle closing inside", 11.1, 12.4, -1, 0, 26.0, 27.9, 4},
        {"curve bending left", 20.0, 2.0, 2.0, 12.0, 20.0, 26.0, 0},
    };
    for (const Fixture& f : fixtures) {
        // Moved by a few fractions of a sub-pixel, so that edges meet a column's end in many ways.
        for (int shift = 0; shift < 4; ++shift) {
            SCOPED_TRACE(testing::Message() << f.name << ", moved " << shift << "/16 px");
            const double d = shift / 16.0;
            ExpectEveryClipSideMatches(30, 30, [&](KVRasterizer& r) {
                KVRasterFillStyle* fill = SolidStyle(r, 200, 60, 30, 255);
                KVRasterFillStyle* line = nullptr;
                if (f.strokeWidth > 0) {
                    line = SolidStyle(r, 20, 40, 220, 255);
                    line->strokeWidth = f.strokeWidth;
                }
                if (f.cx < 0) {
                    AddPolygon(r, fill, {f.x0 + d, f.y0 + d, f.x1 + d, f.y1 + d, 29.5 + d, 29.5 + d}, line);
                    return;
                }
                r.AddEdge(Curve(fill, nullptr, f.x0 + d, f.y0, f.cx + d, f.cy, f.x1 + d, f.y1), line, false);
                r.AddEdge(Line(fill, nullptr, f.x1 + d, f.y1, f.x0 + d, f.y0), line, false);
            });
        }
    }
}

// A hit test draws under the clip of its point: the owners it finds are those found when the
// same pass is drawn under the whole surface's clip, around the join that closes a stroked
// outline whose other segments lie past the point, and left of a curve that bends back towards
// it (the fixtures moved by fractions of a sub-pixel).
TEST(RasterParallelTest, HitTestsDrawnUnderTheirPointFindTheOwnersOfTheFullPass)
{
    KVRasterWorkerPool pool(1);
    for (int shift = 0; shift < 16; ++shift) {
        const double dx = (shift % 4) / 16.0, dy = (shift / 4) / 16.0;
        auto draw = [&](KVRasterizer& r) {
            KVRasterFillStyle* line = SolidStyle(r, 20, 40, 220, 255, reinterpret_cast<void*>(uintptr_t{2}));
            line->strokeWidth = 7;
            AddPolygon(r, SolidStyle(r, 200, 60, 30, 255, reinterpret_cast<void*>(uintptr_t{1})),
                       {3.9 + dx, 13.0 + dy, 27.3 + dx, 3.7 + dy, 29.5, 29.5}, line);
            KVRasterFillStyle* fill = SolidStyle(r, 90, 160, 30, 128, reinterpret_cast<void*>(uintptr_t{3}));
            r.AddEdge(Curve(fill, nullptr, 20 + dx, 2 + dy, 2 + dx, 12 + dy, 20 + dx, 26 + dy), nullptr, false);
            r.AddEdge(Line(fill, nullptr, 20 + dx, 26 + dy, 20 + dx, 2 + dy), nullptr, false);
        };
        for (int y = 8; y < 18; ++y) {
            for (int x = 0; x < 12; ++x) {
                const KVRect point(4 * x, 4 * y, 4 * x, 4 * y);
                std::vector<void*> owners[2];
                void* top[2];
                for (int underPoint : {0, 1}) {
                    KVRasterizer r(&pool);
                    StartPass(r, 30, 30);
                    if (underPoint)
                        r.SetClipRect(point);
                    draw(r);
                    r.SetClipRect(point);
                    top[underPoint] = r.HitTestPoint();
                    r.HitTestObjectPoint(owners[underPoint]);
                }
                EXPECT_EQ(top[1], top[0]) << "moved " << shift << ", pixel " << x << "," << y;
                EXPECT_EQ(owners[1], owners[0]) << "moved " << shift << ", pixel " << x << "," << y;
            }
        }
    }
}

// Busy scenes, with every clip side.
TEST(RasterParallelTest, EveryClipSideGivesTheFullResolvesPixels)
{
    const KVColorRamp ramp = MakeRamp(13);
    for (uint32_t seed : {77u, 5u})
        ExpectEveryClipSideMatches(36, 28, [&](KVRasterizer& r) { DrawScene(r, 36, 28, ramp, seed); });
}

// A pass resolved, hit tested, drawn on and resolved again: the edges the workers stepped for the
// first resolve and those added after it are read in the order they were added.
TEST(RasterParallelTest, EdgesAddedAfterAParallelResolveKeepTheirOrder)
{
    const KVColorRamp ramp = MakeRamp(5);
    struct Result {
        std::vector<uint8_t> first, second;
        void* hit = nullptr;
    };
    auto render = [&](KVRasterWorkerPool& pool) {
        KVRasterizer r(&pool);
        StartPass(r, 120, 90);
        Result result;
        DrawScene(r, 120, 90, ramp, 99);
        r.Resolve();
        result.first = OutputBytes(r);
        DrawScene(r, 120, 90, ramp, 100);
        r.SetClipRect(KVRect(240, 160, 240, 160));
        result.hit = r.HitTestPoint();
        r.SetClipRect(KVRect(0, 0, 120 * 4 - 1, 90 * 4 - 1));
        DrawScene(r, 120, 90, ramp, 101);
        r.Resolve();
        result.second = OutputBytes(r);
        return result;
    };
    KVRasterWorkerPool serial(1);
    const Result expected = render(serial);
    EXPECT_NE(expected.first, expected.second);
    EXPECT_NE(expected.hit, nullptr);
    for (int workers : {2, 7}) {
        KVRasterWorkerPool parallel(workers);
        const Result got = render(parallel);
        EXPECT_TRUE(got.first == expected.first) << workers << " workers";
        EXPECT_EQ(got.hit, expected.hit) << workers << " workers";
        EXPECT_TRUE(got.second == expected.second) << workers << " workers";
    }
}

// Styles of a new pass reuse the old pass's records: colours of the old pass's overlaps must not
// carry over, whether one thread or several resolve.
TEST(RasterParallelTest, ANewPassShowsItsOwnColours)
{
    for (int workers : {1, 3}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer r(&pool);
        for (const RasterPixel& top : {RasterPixel{0, 0, 255, 255}, RasterPixel{255, 0, 0, 255}}) {
            StartPass(r, 16, 16);
            AddRect(r, SolidStyle(r, 0, 255, 0, 128), 2, 2, 14, 14);
            AddRect(r, SolidStyle(r, top.r, top.g, top.b, 128), 4, 4, 12, 12);
            r.Resolve();
            const RasterPixel inside = PixelOf(r, 8, 8);
            EXPECT_EQ(inside.g, 63) << workers << " workers";
            EXPECT_EQ(inside.r > 100, top.r == 255) << workers << " workers";
            EXPECT_EQ(inside.b > 100, top.b == 255) << workers << " workers";
        }
    }
}

// Rows are split by the work on them: a pass whose shapes all lie in a few rows gives most
// workers no rows or only background, and those few rows must still be drawn once each.
TEST(RasterParallelTest, WorkInAFewRowsGivesTheSerialPixels)
{
    constexpr int kWidth = 80, kHeight = 300;
    const auto draw = [](KVRasterizer& r, double top, double bottom) {
        StartPass(r, kWidth, kHeight);
        std::mt19937 random(42);
        auto at = [&](double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); };
        // Enough stroked triangles that the workers outline and step them in shares.
        for (int i = 0; i < 150; ++i) {
            KVRasterFillStyle* fill = SolidStyle(r, static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                                                 static_cast<uint8_t>(255 - i), 160);
            KVRasterFillStyle* line = SolidStyle(r, 20, static_cast<uint8_t>(i), 90, 200);
            line->strokeWidth = 3;
            AddPolygon(r, fill,
                       {at(-2, kWidth + 2), at(top, bottom), at(-2, kWidth + 2), at(top, bottom), at(-2, kWidth + 2),
                        at(top, bottom)},
                       line);
        }
        r.Resolve();
        return OutputBytes(r);
    };
    const struct {
        double top, bottom;
    } strips[] = {{0, 6}, {140.5, 147.25}, {kHeight - 5, kHeight + 3}};
    for (const auto& strip : strips) {
        KVRasterWorkerPool serial(1);
        KVRasterizer one(&serial);
        const std::vector<uint8_t> expected = draw(one, strip.top, strip.bottom);
        for (int workers : {3, 8}) {
            KVRasterWorkerPool pool(workers);
            KVRasterizer r(&pool);
            EXPECT_TRUE(draw(r, strip.top, strip.bottom) == expected) << workers << " workers, strip at " << strip.top;
        }
    }
}

// The workers carry each pass from phase to phase themselves (the one that ends a phase opens the
// next): many passes in a row on one pool each give the serial pixels.
TEST(RasterParallelTest, PassesInARowOnOnePoolEachGiveTheSerialPixels)
{
    const KVColorRamp ramp = MakeRamp(11);
    constexpr int kWidth = 160, kHeight = 120;
    KVRasterWorkerPool serial(1);
    KVRasterizer one(&serial);
    KVRasterWorkerPool pool(6);
    KVRasterizer many(&pool);
    for (uint32_t pass = 0; pass < 4; ++pass) {
        std::vector<uint8_t> expected;
        for (KVRasterizer* r : {&one, &many}) {
            StartPass(*r, kWidth, kHeight);
            DrawScene(*r, kWidth, kHeight, ramp, 500 + pass);
            // Every third pass small enough to be stepped before the workers start.
            if (pass % 3 != 2)
                DrawScene(*r, kWidth, kHeight, ramp, 900 + pass);
            r->Resolve();
            if (r == &one)
                expected = OutputBytes(one);
        }
        EXPECT_TRUE(OutputBytes(many) == expected) << "pass " << pass;
    }
}

// The workers step the edges in the phase that prepares the fill pieces and outlines the strokes
// while the table's storage holds them as it stands; a pass that outgrows it stops that partway
// (lists already stepped stay stepped) and steps the rest in a phase of its own. Passes that
// grow, repeat and shrink on one pool each give the serial pixels.
TEST(RasterParallelTest, EdgesSteppedBesideThePreparingGiveTheSerialPixels)
{
    const KVColorRamp ramp = MakeRamp(7);
    constexpr int kWidth = 120, kHeight = 90;
    KVRasterWorkerPool serial(1);
    KVRasterizer one(&serial);
    KVRasterWorkerPool pool(6);
    KVRasterizer many(&pool);
    // Scenes per pass: enough pieces and stroked segments for the workers to take in shares. The
    // last passes draw strokes alone: the background's fill pieces, too few to share, are
    // prepared before the phase and stepped in it beside the outlining.
    const std::pair<int, int> passes[] = {{3, 0}, {3, 0}, {6, 0}, {6, 0}, {4, 0}, {8, 0}, {0, 300}, {0, 300}};
    for (const auto& [scenes, strokes] : passes) {
        std::vector<uint8_t> expected;
        for (KVRasterizer* r : {&one, &many}) {
            StartPass(*r, kWidth, kHeight);
            for (int scene = 0; scene < scenes; ++scene)
                DrawScene(*r, kWidth, kHeight, ramp, 40 + static_cast<uint32_t>(scene));
            KVRasterFillStyle* line = SolidStyle(*r, 20, 40, 200, 160);
            line->strokeWidth = 3;
            for (int i = 0; i < strokes; ++i)
                r->AddEdge(Line(nullptr, nullptr, i % kWidth, i % 7 * 13, (i * 37) % kWidth, kHeight - i % 11 * 5), line, false);
            r->Resolve();
            if (r == &one)
                expected = OutputBytes(one);
        }
        EXPECT_TRUE(OutputBytes(many) == expected) << scenes << " scenes, " << strokes << " strokes";
    }
}

// Workers sleep tagged with the last start they saw, and the tags repeat: many more passes than
// tags on a pool with more workers than a small pass wakes must each end with the serial pixels.
TEST(RasterParallelTest, PassesPastTheWakeTagsEachEndWithTheSerialPixels)
{
    const KVColorRamp ramp = MakeRamp(5);
    constexpr int kWidth = 96, kHeight = 64;
    auto draw = [&](KVRasterizer& r, uint32_t scene) {
        StartPass(r, kWidth, kHeight);
        DrawScene(r, kWidth, kHeight, ramp, 300 + scene);
        if (scene == 0)
            DrawScene(r, kWidth, kHeight, ramp, 700);
        r.Resolve();
        return OutputBytes(r);
    };
    KVRasterWorkerPool serial(1);
    KVRasterizer one(&serial);
    const std::vector<uint8_t> expected[] = {draw(one, 0), draw(one, 1)};
    KVRasterWorkerPool pool(8);
    KVRasterizer many(&pool);
    for (uint32_t pass = 0; pass < 40; ++pass)
        ASSERT_TRUE(draw(many, pass % 2) == expected[pass % 2]) << "pass " << pass;
}

// With workers, input fill pieces wait to be prepared until the pass is walked; pieces added
// while the clip was the top half keep only the top half's rows, as with one thread, even though
// the clip is the whole surface when the pass is resolved.
TEST(RasterParallelTest, FillPiecesKeepTheClipTheyWereAddedUnder)
{
    const KVColorRamp ramp = MakeRamp(13);
    constexpr int kWidth = 120, kHeight = 90;
    auto render = [&](KVRasterWorkerPool& pool) {
        KVRasterizer r(&pool);
        StartPass(r, kWidth, kHeight);
        r.SetClipRect(KVRect(0, 0, kWidth * 4 - 1, kHeight * 2 - 1));
        DrawScene(r, kWidth, kHeight, ramp, 31);
        r.SetClipRect(KVRect(0, 0, kWidth * 4 - 1, kHeight * 4 - 1));
        DrawScene(r, kWidth, kHeight, ramp, 32);
        r.Resolve();
        return OutputBytes(r);
    };
    KVRasterWorkerPool serial(1);
    const std::vector<uint8_t> expected = render(serial);
    for (int workers : {2, 4}) {
        KVRasterWorkerPool parallel(workers);
        EXPECT_TRUE(render(parallel) == expected) << workers << " workers";
    }
}

TEST(RasterParallelTest, FewerRowsThanWorkersGiveTheSerialPixels)
{
    const KVColorRamp ramp = MakeRamp(3);
    KVRasterWorkerPool serial(1);
    KVRasterWorkerPool parallel(8);
    EXPECT_TRUE(Render(serial, 40, 3, ramp) == Render(parallel, 40, 3, ramp));
}

TEST(RasterParallelTest, TwoRasterizersResolvingFromTwoThreadsRunOneAfterTheOther)
{
    const KVColorRamp ramp = MakeRamp(11);
    KVRasterWorkerPool serial(1);
    const std::vector<uint8_t> expected = Render(serial, 64, 48, ramp);
    KVRasterWorkerPool shared(4);
    std::vector<uint8_t> first, second;
    std::thread a([&] {
        for (int i = 0; i < 3; ++i)
            first = Render(shared, 64, 48, ramp);
    });
    std::thread b([&] {
        for (int i = 0; i < 3; ++i)
            second = Render(shared, 64, 48, ramp);
    });
    a.join();
    b.join();
    EXPECT_TRUE(first == expected);
    EXPECT_TRUE(second == expected);
}

TEST(RasterParallelTest, ProcessPoolStartsOnceAndStops)
{
    ASSERT_EQ(GetRasterWorkerPool(), nullptr);
    EXPECT_TRUE(StartRasterWorkers(2));
    KVRasterWorkerPool* pool = GetRasterWorkerPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(StartRasterWorkers(4));
    EXPECT_EQ(GetRasterWorkerPool(), pool);
    {
        KVRasterizer r;   // takes the process pool
        EXPECT_EQ(&r.GetPool(), pool);
    }
    StopRasterWorkers();
    EXPECT_EQ(GetRasterWorkerPool(), nullptr);
    KVRasterizer inlineOnly;   // no pool started: resolves on the calling thread
    EXPECT_EQ(inlineOnly.GetPool().GetThreadCount(), 0);
}

} // namespace
