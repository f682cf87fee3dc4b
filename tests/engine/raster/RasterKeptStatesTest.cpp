// Walk states, steps and set colours kept by the workers from one resolve to the next: a pass
// that changes one thing against the pass before, and the pass after it that changes it back,
// draw what a fresh rasterizer draws.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterStylePool.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "player/shape/KVFillStyleGradient.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 40;

struct Shape {
    uint8_t r, g, b, a;
    uint8_t blend = 0;
    bool nonZero = false;
    bool gradient = false;
    bool masked = false;
    // Pixels; the top side bulges out as a curve.
    double x0, y0, x1, y1;
    // The style's key (0: its layer's, in the order drawn).
    int32_t key = 0;
};

struct Scene {
    std::vector<Shape> shapes;
    int factor = 4;
    // Sub-pixels of factor 4 (scaled to the scene's factor); none when left empty.
    KVRect clip = KVRect(0, 0, -1, -1);
    // The mask's left side, in pixels, and whether its record is linked behind its head.
    double maskLeft = 10;
    bool maskLinked = true;
};

// Overlapping shapes stacked several deep: opaque and translucent solids, a multiplied one, a
// gradient, one masked, edges of both rules.
Scene BaseScene()
{
    Scene s;
    s.shapes = {
        {200, 40, 40, 255, 0, false, false, false, 2, 2, 30, 26},
        {40, 200, 40, 160, 0, true, false, false, 8, 6, 40, 30},
        {40, 40, 200, 255, 0, false, true, false, 14, 10, 44, 36},
        {220, 220, 40, 200, 3, false, false, false, 4, 14, 26, 38},
        {90, 30, 160, 120, 0, true, false, true, 0, 0, 46, 20},
        {250, 250, 250, 255, 0, false, false, false, 20, 18, 24, 22},
    };
    return s;
}

// The base scene with no style masked (clip chains read counters by style number, so passes
// numbered otherwise are tested without them too).
void Unmasked(Scene& s)
{
    for (Shape& shape : s.shapes)
        shape.masked = false;
}

KVColorRamp Ramp()
{
    KVColorRamp ramp;
    for (int i = 0; i < 256; ++i) {
        const auto a = static_cast<uint16_t>(128 + i / 2);
        ramp[static_cast<size_t>(i)] = KVRampEntry{static_cast<uint16_t>((i * a) >> 8),
                                                   static_cast<uint16_t>(((255 - i) * a) >> 8),
                                                   static_cast<uint16_t>((96 * a) >> 8), a};
    }
    return ramp;
}

// Draws and resolves one pass of the scene.
void Draw(KVRasterizer& r, const Scene& scene, const KVColorRamp& ramp)
{
    if (r.GetFactor() != scene.factor)
        r.SetSupersampling(scene.factor);
    r.SetSize(kWidth, kHeight);
    r.GrowTo(kWidth, kHeight);
    const double f = scene.factor;
    if (scene.clip.right >= scene.clip.left)
        r.SetClipRect(KVRect(static_cast<int32_t>(scene.clip.left * f / 4), static_cast<int32_t>(scene.clip.top * f / 4),
                             static_cast<int32_t>(scene.clip.right * f / 4), static_cast<int32_t>(scene.clip.bottom * f / 4)));
    auto fix = [f](double v) { return static_cast<int32_t>(v * f * 65536); };
    // The mask: its head as the display list passes it, its shape's record linked behind.
    KVRasterFillStyle* head = r.AllocateRasterStyles(2);
    KVRasterFillStyle* mask = head + 1;
    head->Reset();
    mask->Reset();
    head->key = mask->key = -1;
    head->next = scene.maskLinked ? mask : nullptr;
    r.NextLayer();
    auto addEdge = [&](KVRasterFillStyle* fill, double x0, double y0, double x1, double y1, bool nonZero,
                       const double* control) {
        KVRasterEdge e;
        e.fillA = fill;
        e.x0 = fix(x0);
        e.y0 = fix(y0);
        e.x1 = fix(x1);
        e.y1 = fix(y1);
        if (control) {
            e.cx = fix(control[0]);
            e.cy = fix(control[1]);
            e.flags = KVRasterEdge::kFlagCurved;
        }
        if (nonZero)
            e.flags |= KVRasterEdge::kFlagNonZero;
        r.AddEdge(e, nullptr, false);
    };
    auto addShape = [&](KVRasterFillStyle* fill, double x0, double y0, double x1, double y1, bool nonZero) {
        const double control[2] = {(x0 + x1) / 2, y0 - 4};
        addEdge(fill, x0, y0, x1, y0, nonZero, control);
        addEdge(fill, x1, y0, x1, y1, nonZero, nullptr);
        addEdge(fill, x1, y1, x0, y1, nonZero, nullptr);
        addEdge(fill, x0, y1, x0, y0, nonZero, nullptr);
    };
    addShape(mask, scene.maskLeft, 4, scene.maskLeft + 20, 34, false);
    for (const Shape& shape : scene.shapes) {
        KVRasterFillStyle* fill = SolidStyle(r, shape.r, shape.g, shape.b, shape.a, nullptr, shape.blend);
        if (shape.gradient) {
            fill->kind = KVRasterFillStyle::kKindLinear;
            fill->flags |= KVRasterFillStyle::kFlagPerPixel | KVRasterFillStyle::kFlagShowsBelow;
            fill->ramp = ramp.data();
            KVRasterData* data = r.AddFillRecord();
            const int32_t scale = static_cast<int32_t>((int64_t(32768) << 16) / (kWidth * scene.factor));
            const int32_t fixed[6] = {scale, 0, 0, scale, -16384 * 256, 0};
            std::copy(std::begin(fixed), std::end(fixed), data->fixed);
            fill->data = data;
        }
        if (shape.masked)
            fill->clip = head;
        if (shape.key != 0)
            fill->key = shape.key;
        addShape(fill, shape.x0, shape.y0, shape.x1, shape.y1, shape.nonZero);
    }
    r.Resolve();
}

// The pixels a fresh rasterizer (and pool) draws of the scene, and which of them its clip drew.
struct Drawn {
    std::vector<RasterPixel> pixels;
    std::vector<bool> inClip;
};

Drawn Pixels(KVRasterizer& r, const Drawn* clipOf = nullptr)
{
    Drawn d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            d.pixels.push_back(PixelOf(r, x, y));
            d.inClip.push_back(x >= r.GetRowFirstColumn(y) && x <= r.GetRowLastColumn(y));
        }
    }
    if (clipOf)
        d.inClip = clipOf->inClip;
    return d;
}

// Pixels of the fresh drawing's clip that differ.
int Differences(const Drawn& want, const Drawn& got)
{
    int wrong = 0;
    for (size_t i = 0; i < want.pixels.size(); ++i)
        wrong += want.inClip[i] && !(want.pixels[i] == got.pixels[i]) ? 1 : 0;
    return wrong;
}

struct Case {
    std::string name;
    std::function<void(Scene&)> change;
    // Done with the kept rasterizer (and its pool) between the warm passes and the changed one.
    std::function<void(KVRasterizer&, KVRasterWorkerPool&, const KVColorRamp&)> between;
    // Made of the base scene before the change (none: the base scene as it is).
    std::function<void(Scene&)> base = nullptr;
};

TEST(RasterKeptStatesTest, PassesThatChangeOneThingDrawWhatAFreshRasterizerDraws)
{
    const KVColorRamp ramp = Ramp();
    const std::vector<Case> cases = {
        {"the same scene", [](Scene&) {}, nullptr},
        {"one colour", [](Scene& s) { s.shapes[0].g = 41; }, nullptr},
        {"a translucent colour", [](Scene& s) { s.shapes[1].r = 20; }, nullptr},
        {"one alpha, now showing below", [](Scene& s) { s.shapes[0].a = 254; }, nullptr},
        {"one blend mode", [](Scene& s) { s.shapes[3].blend = 0; }, nullptr},
        {"a gradient made solid", [](Scene& s) { s.shapes[2].gradient = false; }, nullptr},
        {"two styles swapped", [](Scene& s) { std::swap(s.shapes[1], s.shapes[3]); }, nullptr},
        {"a style added on top", [](Scene& s) { s.shapes.push_back({10, 120, 230, 140, 0, false, false, false, 6, 8, 38, 24}); },
         nullptr},
        {"the first style left out", [](Scene& s) { s.shapes.erase(s.shapes.begin()); }, nullptr},
        {"one edge rule", [](Scene& s) { s.shapes[1].nonZero = false; }, nullptr},
        {"a style no longer masked", [](Scene& s) { s.shapes[4].masked = false; }, nullptr},
        {"another style masked", [](Scene& s) { s.shapes[0].masked = true; }, nullptr},
        {"the mask moved", [](Scene& s) { s.maskLeft = 2; }, nullptr},
        {"the mask's record unlinked", [](Scene& s) { s.maskLinked = false; }, nullptr},
        {"supersampling 2", [](Scene& s) { s.factor = 2; }, nullptr},
        {"supersampling 1", [](Scene& s) { s.factor = 1; }, nullptr},
        {"a clip over other rows", [](Scene& s) { s.clip = KVRect(20, 36, 150, 101); }, nullptr},
        {"another rasterizer's pass on the pool between",
         [](Scene&) {},
         [](KVRasterizer&, KVRasterWorkerPool& pool, const KVColorRamp& ramp) {
             KVRasterizer other(&pool);
             Scene s = BaseScene();
             for (Shape& shape : s.shapes)
                 shape.r = static_cast<uint8_t>(255 - shape.r);
             Draw(other, s, ramp);
         }},
        {"a hit test between",
         [](Scene& s) { s.shapes[5].b = 0; },
         [](KVRasterizer& r, KVRasterWorkerPool&, const KVColorRamp&) {
             r.SetClipRect(KVRect(88, 80, 88, 80));
             r.HitTestPoint();
         }},
        // Styles numbered otherwise (their records and keys move too), stacked otherwise while drawn
        // in the same order, and colours alone changed.
        {"a style in the middle left out", [](Scene& s) { s.shapes.erase(s.shapes.begin() + 2); }, nullptr, Unmasked},
        {"two styles swapped, unmasked", [](Scene& s) { std::swap(s.shapes[1], s.shapes[3]); }, nullptr, Unmasked},
        {"a new style in front",
         [](Scene& s) { s.shapes.push_back({10, 120, 230, 255, 0, false, false, false, 6, 8, 38, 24}); }, nullptr,
         Unmasked},
        {"a new style behind",
         [](Scene& s) { s.shapes.insert(s.shapes.begin(), {10, 120, 230, 140, 0, true, false, false, 6, 8, 38, 24}); },
         nullptr, Unmasked},
        {"every colour, unmasked",
         [](Scene& s) {
             for (Shape& shape : s.shapes)
                 shape.g = static_cast<uint8_t>(shape.g / 2 + 7);
         },
         nullptr, Unmasked},
        {"an alpha fade", [](Scene& s) { s.shapes[1].a = 90; s.shapes[4].a = 60; }, nullptr, nullptr},
        {"a colour and a style left out",
         [](Scene& s) {
             s.shapes[0].b = 90;
             s.shapes.erase(s.shapes.begin() + 3);
         },
         nullptr, Unmasked},
        {"a translucent style left out over an opaque one",
         [](Scene& s) { s.shapes.erase(s.shapes.begin() + 1); }, nullptr,
         [](Scene& s) {
             Unmasked(s);
             s.shapes[2].gradient = false;
         }},
        {"the bottom style raised to the top, drawn first still",
         [](Scene& s) { s.shapes[0].key = 100 << 16; }, nullptr, Unmasked},
        {"two styles alike, one left out",
         [](Scene& s) { s.shapes.erase(s.shapes.begin() + 1); },
         nullptr,
         [](Scene& s) {
             Unmasked(s);
             s.shapes[3] = s.shapes[1];
             s.shapes[3].x0 += 6;
         }},
    };
    for (int workers : {1, 3}) {
        for (const Case& c : cases) {
            Scene base = BaseScene();
            if (c.base)
                c.base(base);
            Scene changed = base;
            c.change(changed);
            KVRasterWorkerPool freshPool(workers);
            KVRasterizer fresh(&freshPool);
            Draw(fresh, changed, ramp);
            const Drawn want = Pixels(fresh);
            KVRasterizer freshBase(&freshPool);
            Draw(freshBase, base, ramp);
            const Drawn wantBase = Pixels(freshBase);

            KVRasterWorkerPool pool(workers);
            KVRasterizer kept(&pool);
            // Two passes of the base scene: the second walks what the first kept.
            Draw(kept, base, ramp);
            Draw(kept, base, ramp);
            if (c.between)
                c.between(kept, pool, ramp);
            Draw(kept, changed, ramp);
            EXPECT_EQ(Differences(want, Pixels(kept, &want)), 0) << c.name << ", " << workers << " workers";
            // The changed scene again, on what its own first pass kept.
            Draw(kept, changed, ramp);
            EXPECT_EQ(Differences(want, Pixels(kept, &want)), 0) << c.name << " again, " << workers << " workers";
            // And back to the base scene, on what the changed one kept.
            Draw(kept, base, ramp);
            EXPECT_EQ(Differences(wantBase, Pixels(kept, &wantBase)), 0) << c.name << " and back, " << workers << " workers";
        }
    }
}

// Kept states name styles by address: a pass that asks for the same runs of records as the pass
// before, while the first pass made chunks as it went, gets the same records.
TEST(RasterKeptStatesTest, StylePoolHandsOutTheSameRecordsForTheSameRuns)
{
    const std::vector<std::vector<int>> cases = {
        std::vector<int>(300, 1),
        {3, 200, 1, 1, 127, 2, 300, 5},
        {128, 128, 1, 60, 70, 1},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        KVRasterStylePool pool;
        std::vector<std::vector<KVRasterFillStyle*>> passes;
        for (int pass = 0; pass < 3; ++pass) {
            pool.Reset();
            passes.emplace_back();
            for (int n : cases[c])
                passes.back().push_back(pool.Allocate(n));
        }
        EXPECT_EQ(passes[1], passes[0]) << "case " << c;
        EXPECT_EQ(passes[2], passes[0]) << "case " << c;
    }
}

} // namespace
