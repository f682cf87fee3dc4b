// The Color natives of the extension on the movie's root clip, called from its script; show()
// traces the transform as Color.getTransform reads it: "ra,ga,ba rb,gb,bb" (multipliers in 1/256
// steps, not rounded).
#include <gtest/gtest.h>

#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"
#include "tests/model/presentation/extensions/ScriptExtensionCase.h"

namespace kvtest {
namespace {

constexpr const char* kColor =
    "var c = new Color(this);"
    "function show() { var t = c.getTransform();"
    "  trace(t.ra + ',' + t.ga + ',' + t.ba + ' ' + t.rb + ',' + t.gb + ',' + t.bb); }"
    "function fields(o) { var s = ''; for (var k in o) s = k + '=' + o[k] + ' ' + s; trace(s); }";

const ScriptExtensionCase kColorCases[] = {
    {"Brightness",
     "c.KVSetBrightness(50); show(); trace(c.KVGetBrightness());"
     "c.KVSetBrightness(-50); show(); trace(c.KVGetBrightness());"
     "c.KVSetBrightOffset(-20); trace(c.KVGetBrightOffset());",
     {"50,50,50 128,128,128", "50", "50,50,50 0,0,0", "-50", "-20"}},
    {"Contrast",
     "c.KVSetContrast(50); show(); trace(c.KVGetContrast()); c.KVSetContrast(0); show();",
     {"50,50,50 64,64,64", "50", "0,0,0 128,128,128"}},
    {"NegativeAndInversion",
     "c.KVSetNegative(100); show(); trace(c.KVGetNegative());"
     "c.KVSetTint(10, 20, 30, 40); c.KVInvert(); show(); c.KVInvert(); show();",
     {"-100,-100,-100 255,255,255", "100", "-59.765625,-59.765625,-59.765625 251,247,243",
      "59.765625,59.765625,59.765625 4,8,12"}},
    // Integer truncation at every step: 50% of 255 is 127, which reads back as 254; a multiplier of
    // 60% is stored as 153/256, which reads back as 59%.
    {"Tint",
     "c.KVSetTint(255, 0, 0, 50); show(); fields(c.KVGetTint());"
     "c.KVSetTint2(0x336699, 50); show(); fields(c.KVGetTint2()); c.KVSetTint2(0xFF0000); show();",
     {"50,50,50 127,0,0", "percent=50 r=254 g=0 b=0 ", "50,50,50 25,51,76", "percent=50 rgb=3303064 ",
      "100,100,100 0,0,0"}},
    // Without a tint the percentage is 0: there is no tint colour, and the channels read as 0.
    {"TintWithoutPercentageReadsAsZero",
     "c.KVReset(); fields(c.KVGetTint()); fields(c.KVGetTint2());"
     "c.KVSetTintOffset(10, 20, 30); fields(c.KVGetTint()); fields(c.KVGetTintOffset());",
     {"percent=0 r=0 g=0 b=0 ", "percent=0 rgb=0 ", "percent=0 r=0 g=0 b=0 ", "r=10 g=20 b=30 "}},
    {"PackedOffsets",
     "c.KVSetRGBStr(16711680); show(); trace(c.KVGetRGBStr()); c.KVSetRGBStr('not a number'); show();"
     "c.KVSetRGBStr('65280'); trace(c.KVGetRGBStr()); c.KVSetRGBStr(); trace(c.KVGetRGBStr());"
     "c.KVSetRGB2(300, -1, 2); fields(c.KVGetRGB2()); c.KVSetRGB2(); fields(c.KVGetRGB2());"
     "c.KVSetTintOffset(300, 0, 0); trace(c.KVGetRed());",
     {"100,100,100 255,0,0", "16711680", "100,100,100 0,0,0", "65280", "65280", "rb=44 gb=255 bb=2 ",
      "rb=44 gb=255 bb=2 ", "300"}},
    {"SingleChannels",
     "c.KVSetRed(1); c.KVSetGreen(2); c.KVSetBlue(3); c.KVSetRedPercent(10); c.KVSetGreenPercent(20);"
     "c.KVSetBluePercent(-30); show(); c.KVSetRedOffset(-4); c.KVSetGreenOffset(5); c.KVSetBlueOffset(6);"
     "trace([c.KVGetRed(), c.KVGetGreen(), c.KVGetBlue(), c.KVGetRedPercent(), c.KVGetGreenPercent(),"
     "  c.KVGetBluePercent(), c.KVGetRedOffset(), c.KVGetGreenOffset(), c.KVGetBlueOffset()]);",
     {"9.765625,19.921875,-29.6875 1,2,3", "-4,5,6,9,19,-30,-4,5,6"}},
    // Missing setter arguments are 0, NaN is the lowest integer; the values are not clamped.
    {"MissingAndNaNArguments",
     "c.KVSetTint(); show(); c.KVSetRed(NaN); trace(c.KVGetRed());"
     "c.KVSetBrightOffset(1000); trace(c.KVGetBrightOffset());",
     {"100,100,100 0,0,0", "-2147483648", "1000"}},
    {"AColorWithoutClipOrOtherThisObjectsDoNothing",
     "var n = new Color(); trace(n.KVGetRed()); n.KVSetRed(5); var o = {f: c.KVGetRed, g: c.KVSetRed};"
     "o.g(7); trace([1, o.f(), n.KVGetTint(), 3]); trace(c.KVGetRed());",
     {"undefined", "1,undefined,undefined,3", "0"}},
};

class ColorExtension : public testing::TestWithParam<ScriptExtensionCase> {};

TEST_P(ColorExtension, TracesAsExpected)
{
    EXPECT_EQ(RunExtensionScript(std::string(kColor) + GetParam().script), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorExtension, testing::ValuesIn(kColorCases),
                         [](const testing::TestParamInfo<ScriptExtensionCase>& info) { return CaseName(info.param); });

} // namespace
} // namespace kvtest
