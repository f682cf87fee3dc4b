// Stroke outlines against the exact stroke region (every point within half the width of the path):
// joins turning either way, reversals, short segments, closed runs, curves and dots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterStrokeOutliner.h"
#include "player/raster/KVRasterWorkerPool.h"
#include "tests/engine/raster/RasterTestScene.h"

using namespace kvtest;

namespace {

struct Pt {
    double x, y;
};

// A path in pixels: each segment straight (control = NaN) or a quadratic curve.
struct Seg {
    Pt p0, c, p1;
    bool curved;
};

struct StrokeCase {
    std::string name;
    double width;   // pixels
    std::vector<Seg> segments;
};

Seg L(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y0}, {x1, y1}, false};
}

Seg Q(double x0, double y0, double cx, double cy, double x1, double y1)
{
    return {{x0, y0}, {cx, cy}, {x1, y1}, true};
}

std::vector<Seg> Polyline(const std::vector<double>& xy, bool closed)
{
    std::vector<Seg> out;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        const size_t j = (i + 1) % n;
        out.push_back(L(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]));
    }
    return out;
}

// Eight curves of 45° each.
std::vector<Seg> Circle(double cx, double cy, double r)
{
    std::vector<Seg> out;
    const double k = std::numbers::pi / 4, rc = r / std::cos(k / 2);
    for (int i = 0; i < 8; ++i)
        out.push_back(Q(cx + r * std::cos(i * k), cy + r * std::sin(i * k), cx + rc * std::cos((i + 0.5) * k),
                        cy + rc * std::sin((i + 0.5) * k), cx + r * std::cos((i + 1) * k),
                        cy + r * std::sin((i + 1) * k)));
    return out;
}

double DistanceToSegment(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToPath(Pt p, const std::vector<Seg>& path)
{
    double best = 1e30;
    for (const Seg& s : path) {
        if (!s.curved) {
            best = std::min(best, DistanceToSegment(p, s.p0, s.p1));
            continue;
        }
        Pt prev = s.p0;
        for (int i = 1; i <= 256; ++i) {
            const double t = i / 256.0, u = 1 - t;
            const Pt q{u * u * s.p0.x + 2 * u * t * s.c.x + t * t * s.p1.x,
                       u * u * s.p0.y + 2 * u * t * s.c.y + t * t * s.p1.y};
            best = std::min(best, DistanceToSegment(p, prev, q));
            prev = q;
        }
    }
    return best;
}

const StrokeCase kRasterStrokeCases[] = {
    {"ZigzagTurnsBothWays", 2, Polyline({4, 20, 14, 6, 24, 30, 34, 8, 44, 26, 56, 26}, false)},
    {"WideZigzagWithSharpTurns", 8, Polyline({6, 40, 20, 8, 30, 40, 44, 10, 56, 40}, false)},
    {"ReversalOnItself", 6, Polyline({8, 20, 50, 24, 16, 28}, false)},
    {"ShortSegmentsShorterThanTheHalfWidth", 8, Polyline({8, 30, 20, 30, 21, 28, 22, 31, 23, 27, 40, 20}, false)},
    {"ClosedTriangle", 4, Polyline({10, 10, 54, 16, 24, 52}, true)},
    {"ClosedSquareWideStroke", 10, Polyline({14, 14, 50, 14, 50, 50, 14, 50}, true)},
    {"ClosedCircleOfCurves", 3, Circle(32, 32, 18)},
    // A side shorter than the stroke is wide breaks the joins at both its ends: the run after it
    // goes on past the chain's end into its first segments.
    {"ClosedRunWithAShortSideGoesOnPastItsEnd", 6, Polyline({10, 10, 54, 12, 56, 48, 52, 50, 12, 46}, true)},
    // Both sides of each quarter keep half the width (each side follows its own end tangents).
    {"QuarterCurvesKeepTheWidthOnBothSides",
     3,
     {Q(52, 32, 52, 52, 32, 52), Q(32, 52, 12, 52, 12, 32), Q(12, 32, 12, 12, 32, 12), Q(32, 12, 52, 12, 52, 32)}},
    {"CurvesJoinedAtACorner", 5, {Q(6, 50, 12, 30, 32, 20), Q(32, 20, 50, 26, 58, 50), L(58, 50, 30, 58)}},
    {"TightCurveAndStraightTail", 4, {Q(10, 10, 60, 30, 10, 50), L(10, 50, 40, 56)}},
    // Straight sides and curved corners meeting smoothly: each side of the outline runs on
    // through pieces of both shapes.
    {"RoundedRectangleOfLinesAndCurves",
     3,
     {L(24, 8, 40, 8), Q(40, 8, 56, 8, 56, 24), L(56, 24, 56, 40), Q(56, 40, 56, 56, 40, 56), L(40, 56, 24, 56),
      Q(24, 56, 8, 56, 8, 40), L(8, 40, 8, 24), Q(8, 24, 8, 8, 24, 8)}},
    {"ZeroLengthSegmentIsADot", 6, {L(20, 20, 20, 20)}},
    {"RunWithAZeroLengthSegmentInside", 4, {L(8, 8, 30, 30), L(30, 30, 30, 30), L(30, 30, 56, 12)}},
    {"TwoSeparateRunsOfOneStyle", 4, {L(8, 8, 56, 8), L(56, 8, 56, 30), L(8, 50, 56, 50), L(56, 50, 30, 20)}},
    // Out to the edge of the coordinate range and back: the outline's pieces out there are pressed
    // into the range among pieces handed on with them.
    {"RunOutToTheCoordinateLimitAndBack", 4, Polyline({10, 20, 8191.95, 30, 8191.95, 44, 12, 50}, false)},
};

// Shown in test listings and failures by its name.
void PrintTo(const StrokeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RasterStrokeTest : public ::testing::TestWithParam<StrokeCase> {};

// Each pixel's coverage (16 samples, on sub-rows and between sub-columns) is compared with the
// share of its samples inside the exact region; samples within a quarter pixel of the boundary may
// go either way (edge ends snap to sub-rows; curves approximate arcs and offsets).
TEST_P(RasterStrokeTest, CoversTheExactStrokeRegion)
{
    constexpr double kSlack = 0.25;
    constexpr int kSize = 64;
    const StrokeCase& c = GetParam();
    for (int workers : {1, 4}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer raster(&pool);
        StartPass(raster, kSize, kSize);
        KVRasterFillStyle* line = SolidStyle(raster, 255, 255, 255, 255);
        line->strokeWidth = static_cast<int32_t>(std::lround(c.width * 4));
        for (const Seg& s : c.segments)
            raster.AddEdge(s.curved ? Curve(nullptr, nullptr, s.p0.x, s.p0.y, s.c.x, s.c.y, s.p1.x, s.p1.y)
                                    : Line(nullptr, nullptr, s.p0.x, s.p0.y, s.p1.x, s.p1.y),
                           line, false);
        raster.Resolve();
        const double hw = c.width / 2;
        int wrongPixels = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int sureIn = 0, sureOut = 0;
                for (int j = 0; j < 4; ++j) {
                    for (int i = 0; i < 4; ++i) {
                        const double d = DistanceToPath({x + (i + 0.5) / 4, y + j / 4.0}, c.segments);
                        sureIn += d < hw - kSlack ? 1 : 0;
                        sureOut += d > hw + kSlack ? 1 : 0;
                    }
                }
                const int covered = (PixelOf(raster, x, y).r * 16 + 128) / 255;
                if (covered < sureIn || covered > 16 - sureOut) {
                    if (++wrongPixels <= 5)
                        ADD_FAILURE() << c.name << " workers " << workers << ": pixel " << x << "," << y
                                      << " has " << covered << " samples covered, expected " << sureIn << ".."
                                      << 16 - sureOut;
                }
            }
        }
        EXPECT_EQ(wrongPixels, 0) << c.name << " workers " << workers;
    }
}

INSTANTIATE_TEST_SUITE_P(Strokes, RasterStrokeTest, ::testing::ValuesIn(kRasterStrokeCases),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) { return info.param.name; });

// Enough chains that the workers outline them in shares: open and closed chains of straight and
// curved segments, several widths and styles, some chains of one segment.
TEST(RasterStrokeWorkersTest, WorkersOutliningSharesGiveTheSameBytesAsOneWorker)
{
    constexpr int kSize = 96;
    auto render = [](int workers) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer raster(&pool);
        StartPass(raster, kSize, kSize);
        std::mt19937 random(77);
        auto coord = [&] { return std::uniform_real_distribution<double>(-4, kSize + 4)(random); };
        for (int chain = 0; chain < 150; ++chain) {
            KVRasterFillStyle* line = SolidStyle(raster, static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                                 static_cast<uint8_t>(random()), static_cast<uint8_t>(128 + random() % 128));
            line->strokeWidth = 1 + static_cast<int32_t>(random() % 24);
            const int n = 1 + static_cast<int>(random() % 6);
            const bool closed = n > 2 && chain % 3 == 0;
            const double fx = coord(), fy = coord();
            double px = fx, py = fy;
            for (int i = 0; i < n; ++i) {
                const bool last = closed && i == n - 1;
                const double x = last ? fx : coord(), y = last ? fy : coord();
                raster.AddEdge(i % 2 ? Curve(nullptr, nullptr, px, py, coord(), coord(), x, y)
                                     : Line(nullptr, nullptr, px, py, x, y),
                               line, false);
                px = x;
                py = y;
            }
        }
        raster.Resolve();
        const KVMemoryDIB& dib = raster.GetOutput();
        return std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
    };
    const std::vector<uint8_t> one = render(1);
    for (int workers : {2, 5}) {
        const std::vector<uint8_t> many = render(workers);
        ASSERT_EQ(one.size(), many.size());
        EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size()), 0) << workers << " workers";
    }
}

// Chains whose line records alternate (one, the other, the first again) are outlined, numbered and
// queued together: each chain must be drawn in its own record's colour, on one worker and when
// the workers outline them in shares.
TEST(RasterStrokeWorkersTest, AlternatingLineRecordsKeepTheirColours)
{
    constexpr int kSize = 128;
    for (int workers : {1, 4}) {
        KVRasterWorkerPool pool(workers);
        KVRasterizer raster(&pool);
        StartPass(raster, kSize, kSize);
        KVRasterFillStyle* lines[2] = {SolidStyle(raster, 255, 0, 0, 255), SolidStyle(raster, 0, 0, 255, 255)};
        for (KVRasterFillStyle* line : lines)
            line->strokeWidth = 12;
        // 128 chains of two segments (enough for the workers' shares): a V whose joint is a pixel
        // corner well inside the stroke.
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 8; ++col) {
                const double x = 3 + 15 * col, y = 2 + 8 * row;
                KVRasterFillStyle* line = lines[(row + col) % 2];
                raster.AddEdge(Line(nullptr, nullptr, x, y, x + 4, y + 4), line, false);
                raster.AddEdge(Line(nullptr, nullptr, x + 4, y + 4, x + 8, y), line, false);
            }
        }
        raster.Resolve();
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < 8; ++col) {
                const RasterPixel p = PixelOf(raster, 3 + 15 * col + 4, 2 + 8 * row + 3);
                const bool first = (row + col) % 2 == 0;
                EXPECT_EQ(p.r, first ? 255 : 0) << workers << " workers, chain " << row << "," << col;
                EXPECT_EQ(p.b, first ? 0 : 255) << workers << " workers, chain " << row << "," << col;
            }
        }
    }
}

// A round join's arc worked out by turning its start must give the pieces worked out from the
// angles to the last bit, or decline: random arcs of every size, and arcs a hair either side of
// where the piece count changes, of none and of a full turn, of 180° and of 270°.
TEST(RasterStrokeArcTest, TurnedArcsGiveThePiecesOfTheAnglesOrDecline)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr double kPi = std::numbers::pi;
    std::vector<double> sweeps;
    for (int k = 0; k <= 8; ++k)
        for (double hair : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 0x1p-27, -0x1p-27, 1e-6, -1e-6, 1e-3, -1e-3})
            sweeps.push_back(k * kPi / 4 + hair);
    for (int64_t r : {int64_t(1) << 15, int64_t(3) << 15, int64_t(8) << 15, int64_t(100) << 15, int64_t(2550) << 15,
                      int64_t(1) << 30}) {
        int tried = 0, turned = 0;
        const double radius = static_cast<double>(r);
        auto at = [&](double angle) {
            return KVRasterArcPieces::Point{static_cast<int64_t>(std::llround(radius * std::cos(angle))),
                                            static_cast<int64_t>(std::llround(radius * std::sin(angle)))};
        };
        for (int i = 0; i < 3000; ++i) {
            const double start = unit(random) * 2 * kPi;
            const bool edge = i < static_cast<int>(sweeps.size());
            const double sweep = edge ? sweeps[static_cast<size_t>(i)] : unit(random) * 2 * kPi;
            const KVRasterArcPieces::Point from = at(start), to = at(start + sweep);
            if (from.x == to.x && from.y == to.y)
                continue;
            const KVRasterArcPieces angles = KVRasterArcPieces::ByAngles(from, to, radius);
            KVRasterArcPieces turns;
            ++tried;
            if (!KVRasterArcPieces::ByTurns(from, to, radius, turns))
                continue;
            ++turned;
            ASSERT_EQ(turns.count, angles.count) << r << " " << start << " " << sweep;
            for (int k = 0; k < angles.count; ++k) {
                EXPECT_EQ(turns.controls[k].x, angles.controls[k].x) << r << " " << start << " " << sweep << " " << k;
                EXPECT_EQ(turns.controls[k].y, angles.controls[k].y) << r << " " << start << " " << sweep << " " << k;
                if (k + 1 < angles.count) {
                    EXPECT_EQ(turns.ends[k].x, angles.ends[k].x) << r << " " << start << " " << sweep << " " << k;
                    EXPECT_EQ(turns.ends[k].y, angles.ends[k].y) << r << " " << start << " " << sweep << " " << k;
                }
            }
        }
        // Declining is for arcs at a hair from a change, not the usual way (the margin grows with
        // the radius, so the widest strokes decline more often).
        if (r <= int64_t(100) << 15) {
            EXPECT_GT(turned, tried * 9 / 10) << r;
        }
    }
}

} // namespace
