// Drawing text fields through the player: background, border, glyphs in their colours, underlines
// and alignment, checked by pixels and against golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "script/interpreter/KVActionRuntime.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
using P = KVRenderActionTextFormat::Property;

// B, G, R of a pixel from the top left (rows are stored bottom up).
std::vector<int> PixelAt(const KVMemoryDIB& output, int32_t x, int32_t y)
{
    const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
    return {p[0], p[1], p[2]};
}

class TextFieldDrawTest : public TextFieldTest {
protected:
    TextFieldDrawTest()
    {
        host.player.SetFrameRect(KVRect(0, 0, 4000, 1600));
        host.player.SetViewRect(KVRect(0, 0, 200, 80));
        host.player.SetBackgroundColor(0xFFFFFFFF, true);
    }
    KVMemoryDIB& Render()
    {
        host.player.RedrawAll();
        return host.player.GetRasterizer().GetOutput();
    }
    // The number of pixels in a rectangle whose colour is near the given B, G, R.
    static int Count(const KVMemoryDIB& output, const KVRect& area, std::vector<int> bgr)
    {
        int count = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) {
                const std::vector<int> p = PixelAt(output, x, y);
                if (std::abs(p[0] - bgr[0]) < 60 && std::abs(p[1] - bgr[1]) < 60 && std::abs(p[2] - bgr[2]) < 60)
                    ++count;
            }
        return count;
    }
};

TEST_F(TextFieldDrawTest, BackgroundBorderAndGlyphs)
{
    TF& field = Make("txt", 180, 40, 10, 10);
    Set(field, TF::kBorder, KVRenderActionObject(true));
    Set(field, TF::kBackground, KVRenderActionObject(true));
    Set(field, TF::kBackgroundColor, KVRenderActionObject(0xFFFFCC));
    SetText(field, "Ostrand Walk 123");
    KVMemoryDIB& output = Render();
    const std::vector<int> cream{0xCC, 0xFF, 0xFF}, black{0, 0, 0}, white{255, 255, 255};
    EXPECT_EQ(PixelAt(output, 150, 40), cream);
    EXPECT_EQ(PixelAt(output, 5, 5), white);
    // The 1-pixel border straddles the field's top edge.
    EXPECT_LT(std::min(PixelAt(output, 100, 9)[1], PixelAt(output, 100, 10)[1]), 140);
    // Dark glyph pixels in the first line, none below it.
    EXPECT_GT(Count(output, KVRect(12, 12, 110, 28), black), 40);
    EXPECT_EQ(Count(output, KVRect(12, 32, 180, 48), black), 0);
    ExpectMatchesGolden(output, OW_TEXTFIELD_GOLDEN_DIR, "field_border_background.png");
}

TEST_F(TextFieldDrawTest, ColouredUnderlinedRightAlignedWrappedText)
{
    TF& field = Make("txt", 120, 60, 40, 5);
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    KVRef<KVRenderActionTextFormat> format = host.player.GetRuntime().Create<KVRenderActionTextFormat>();
    format->Set(P::kAlign, KVRenderActionObject(u"right"));
    format->Set(P::kColor, KVRenderActionObject(0xCC0000));
    format->Set(P::kUnderline, KVRenderActionObject(true));
    format->Set(P::kFont, KVRenderActionObject(u"_sans"));
    format->Set(P::kBold, KVRenderActionObject(true));
    field.SetNewTextFormat(format.get(), true, true);
    SetText(field, "right aligned text that wraps");
    ASSERT_GE(field.GetLines().size(), 2u);
    KVMemoryDIB& output = Render();
    const std::vector<int> red{0, 0, 0xCC};
    // Red ink on both sides of the field's middle, right-aligned lines reach the right edge.
    EXPECT_GT(Count(output, KVRect(130, 7, 158, 45), red), 30);
    EXPECT_EQ(Count(output, KVRect(0, 0, 40, 80), red), 0);
    ExpectMatchesGolden(output, OW_TEXTFIELD_GOLDEN_DIR, "field_wrapped_right_underlined.png");
}

TEST_F(TextFieldDrawTest, UniformScalingKeepsTheGlyphsProportions)
{
    TF& field = Make("txt", 60, 30, 2, 2);
    SetText(field, "WWW");
    const KVRect area(0, 0, 200, 80);
    const std::vector<int> black{0, 0, 0};
    const int plain = Count(Render(), area, black);
    field.SetMember(KVString(u"_xscale"), KVRenderActionObject(200));
    const int stretched = Count(Render(), area, black);
    Set(field, TF::kUniformScaling, KVRenderActionObject(true));
    const int uniform = Count(Render(), area, black);
    EXPECT_GT(stretched, plain * 3 / 2);
    EXPECT_NEAR(uniform, plain, plain / 5);
}

TEST_F(TextFieldDrawTest, CharactersBeyondTheFontMovieComeFromInstalledFacesOrAsABox)
{
    // The device font movie holds the 8-bit range; the rest comes from the installed faces (DejaVu
    // has every character of the first four cases), and a character no face has shows as a box.
    struct Case {
        const char* text;
        uint32_t code;
        bool installedEverywhere;
    };
    const Case cases[] = {
        {"\u2013", 0x2013, true},  // en dash
        {"\u201C", 0x201C, true},  // left double quotation mark
        {"\u0141", 0x0141, true},  // L with stroke
        {"\u03A9", 0x03A9, true},  // Omega
        {"\uFDD0", 0xFDD0, false}, // a noncharacter: no face maps it
        {"\u6771", 0x6771, false}, // a CJK ideograph: drawn by whatever face has it, else a box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const KVFallbackGlyph* glyph = KVRenderGlobalFonts::FindFallbackGlyph(SerifFont(), c.code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->advance, 0) << "the character takes its room on the line";
        ASSERT_NE(glyph->shape, nullptr);
        EXPECT_GT(glyph->shape->GetEdges().GetCount(), 0) << "the glyph has an outline to draw";
        if (c.installedEverywhere) {
            EXPECT_FALSE(glyph->missing) << "DejaVu has it";
        }
        if (c.code == 0xFDD0) {
            EXPECT_TRUE(glyph->missing) << "the box stands in";
        }
    }
    // A font of a movie's own gets no help: its missing characters show nothing, as they always did.
    KVRenderFontDef own;
    EXPECT_EQ(KVRenderGlobalFonts::FindFallbackGlyph(own, 0x2013), nullptr);
}

} // namespace
} // namespace kvtest
