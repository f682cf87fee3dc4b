// Gradient fills of the movie clip drawing API: argument checks, the matrix forms, spread modes.
#include <functional>

#include <gtest/gtest.h>

#include "core/pixels/KVMemoryDIB.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

void PushNumbers(ActionAssembler& s, const std::vector<double>& values)
{
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        s.Push({Num(*it)});
    s.Push({Int(static_cast<int32_t>(values.size()))}).Op("InitArray");
}

void PushObject(ActionAssembler& s, const std::vector<std::pair<std::string, double>>& members,
                const char* matrixType = nullptr)
{
    for (const auto& [name, value] : members)
        s.Push({Str(name), Num(value)});
    int32_t count = static_cast<int32_t>(members.size());
    if (matrixType) {
        s.Push({Str("matrixType"), Str(matrixType)});
        ++count;
    }
    s.Push({Int(count)}).Op("InitObject");
}

void CallThis(ActionAssembler& s, const char* method, int32_t count)
{
    s.Push({Int(count), Str("this")}).Op("GetVariable").Push({Str(method)}).Op("CallMethod").Op("Pop");
}

// The whole 40 × 30 px stage as one path after the fill call that `fill` pushes (arguments and
// their count, last argument first).
std::vector<uint8_t> DrawWith(const std::function<int32_t(ActionAssembler&)>& pushFill)
{
    ActionAssembler s;
    const int32_t count = pushFill(s);
    CallThis(s, "beginGradientFill", count);
    s.Push({Num(0), Num(0)});
    CallThis(s, "moveTo", 2);
    for (const auto& [x, y] : {std::pair{40, 0}, {40, 30}, {0, 30}, {0, 0}}) {
        s.Push({Num(y), Num(x)});
        CallThis(s, "lineTo", 2);
    }
    CallThis(s, "endFill", 0);
    TestMovie movie(1);
    TestMovie::Script(movie.root, 0, s);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    return std::vector<uint8_t>(output.GetBits(), output.GetBits() + output.GetImageSize());
}

// B, G, R of the pixel at (x, y) from the top left; rows are stored bottom up, 40 px wide.
std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y)
{
    const size_t offset = (static_cast<size_t>(29 - y) * 40 + static_cast<size_t>(x)) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2]};
}

const std::vector<std::pair<std::string, double>> kStageBox = {{"x", 0}, {"y", 0}, {"w", 40}, {"h", 30}, {"r", 0}};

// Red to blue over a box, with optional spread and focal arguments after the matrix.
int32_t RedToBlue(ActionAssembler& s, const char* type, const std::vector<std::pair<std::string, double>>& matrix,
                  const char* matrixType, std::vector<double> ratios = {0, 255})
{
    PushObject(s, matrix, matrixType);
    PushNumbers(s, ratios);
    PushNumbers(s, {100, 100});
    PushNumbers(s, {0xFF0000, 0x0000FF});
    s.Push({Str(type)});
    return 5;
}

TEST(DrawingApiGradient, FillsFollowTheArgumentsOrDrawNothing)
{
    const std::vector<int> white{255, 255, 255};
    struct Case {
        const char* what;
        std::function<int32_t(ActionAssembler&)> fill;
        bool drawn;
    };
    const Case cases[] = {
        {"box", [](ActionAssembler& s) { return RedToBlue(s, "linear", kStageBox, "box"); }, true},
        {"type in capitals", [](ActionAssembler& s) { return RedToBlue(s, "LINEAR", kStageBox, "box"); }, true},
        {"3 x 3 matrix in pixels",
         [](ActionAssembler& s) {
             return RedToBlue(s, "linear",
                              {{"a", 40}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 30}, {"f", 0}, {"g", 20}, {"h", 15}, {"i", 1}},
                              nullptr);
         },
         true},
        {"geometry matrix",
         [](ActionAssembler& s) {
             return RedToBlue(s, "linear",
                              {{"a", 40 / 1638.4}, {"b", 0}, {"c", 0}, {"d", 30 / 1638.4}, {"tx", 20}, {"ty", 15}}, nullptr);
         },
         true},
        {"unknown type", [](ActionAssembler& s) { return RedToBlue(s, "conic", kStageBox, "box"); }, false},
        {"lengths 2, 2 and 3", [](ActionAssembler& s) { return RedToBlue(s, "linear", kStageBox, "box", {0, 128, 255}); },
         false},
        {"box without r",
         [](ActionAssembler& s) { return RedToBlue(s, "linear", {{"x", 0}, {"y", 0}, {"w", 40}, {"h", 30}}, "box"); },
         false},
        {"four arguments",
         [](ActionAssembler& s) {
             PushNumbers(s, {0, 255});
             PushNumbers(s, {100, 100});
             PushNumbers(s, {0xFF0000, 0x0000FF});
             s.Push({Str("linear")});
             return 4;
         },
         false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels = DrawWith(c.fill);
        const std::vector<int> left = At(pixels, 2, 15), right = At(pixels, 37, 15);
        if (!c.drawn) {
            EXPECT_EQ(left, white) << c.what;
            EXPECT_EQ(right, white) << c.what;
            continue;
        }
        EXPECT_GT(left[2], 220) << c.what;
        EXPECT_LT(left[0], 35) << c.what;
        EXPECT_GT(right[0], 220) << c.what;
        EXPECT_LT(right[2], 35) << c.what;
    }
}

TEST(DrawingApiGradient, SpreadModesAndFocalRadials)
{
    // A red-to-blue ramp over the left half: padded, the right half is blue; reflected, it runs
    // back towards red; repeated, it starts again from red.
    const std::vector<std::pair<std::string, double>> leftHalf = {{"x", 0}, {"y", 0}, {"w", 20}, {"h", 30}, {"r", 0}};
    auto spread = [&](const char* mode) {
        return DrawWith([&](ActionAssembler& s) {
            s.Push({Str(mode)});
            RedToBlue(s, "linear", leftHalf, "box");
            return 6;
        });
    };
    const std::vector<int> pad = At(spread("pad"), 25, 15), reflect = At(spread("reflect"), 25, 15),
                           repeat = At(spread("repeat"), 25, 15);
    EXPECT_GT(pad[0], 240);
    EXPECT_GT(reflect[0], 120);
    EXPECT_GT(reflect[2], 40);
    EXPECT_GT(repeat[2], 120);
    EXPECT_LT(repeat[0], 100);

    // A radial gradient starts at its focal point: moved left, the red centre moves with it.
    auto radial = [&](double focal) {
        return DrawWith([&](ActionAssembler& s) {
            s.Push({Num(focal), Str("rgb"), Str("pad")});
            RedToBlue(s, "radial", kStageBox, "box");
            return 8;
        });
    };
    const std::vector<uint8_t> centred = radial(0), shifted = radial(-0.8);
    EXPECT_GT(At(centred, 20, 15)[2], 200);
    EXPECT_LT(At(shifted, 20, 15)[2], At(centred, 20, 15)[2]);
    EXPECT_GT(At(shifted, 6, 15)[2], 200);
}

} // namespace
} // namespace kvtest
