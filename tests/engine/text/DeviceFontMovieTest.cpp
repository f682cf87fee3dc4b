// The built-in movie 155: the device fonts embedded in the program's resources read back through
// the SWF reader with their names, styles and glyph outlines, and the build makes it the same way
// every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/util/KVModule.h"
#include "player/shape/KVRenderShapeDef.h"
#include "resources/OstrandWalkResources.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderTagCode.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tools/fontmovie/DeviceFontMovie.h"

namespace {

constexpr uint32_t kFontMovieId = 155;
constexpr char16_t kMovieType[] = u"_______";

// The program's resources for the scope of a test.
class ProgramResources {
public:
    ProgramResources() : m_saved(GetInstanceHandle()) { SetInstanceHandle(&OstrandWalkResources()); }
    ~ProgramResources() { SetInstanceHandle(m_saved); }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    KVInstanceHandle m_saved;
};

// Uses the font for the scope, as a text that shows it does.
struct InUse {
    explicit InUse(KVRenderDefinition& definition) : definition(definition) { definition.AttachInstance(); }
    ~InUse() { definition.DetachInstance(); }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    KVRenderDefinition& definition;
};

using Style = std::tuple<std::string, bool, bool>; // name, bold, italic

// The global font dictionary read as the player reads it at start-up: level -1, no player, no
// target sprite.
class DeviceFontMovie : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ProgramResources resources;
        s_dictionary = new KVRenderDictionary();
        s_dictionary->EnableUndo();
        s_dictionary->AddRef();
        KVRenderSWFFilter filter;
        s_loaded = filter.LoadResource(kFontMovieId, kMovieType, -1, nullptr, s_dictionary, nullptr, false);
    }
    static void TearDownTestSuite()
    {
        s_dictionary->Release();
        s_dictionary = nullptr;
    }

    static std::map<Style, KVRenderFontDef*> Fonts()
    {
        std::map<Style, KVRenderFontDef*> fonts;
        s_dictionary->ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
            if (auto* font = dynamic_cast<KVRenderFontDef*>(definition))
                fonts[{font->GetFontName().ToUtf8(), font->IsBold(), font->IsItalic()}] = font;
        });
        return fonts;
    }

    static KVRenderDictionary* s_dictionary;
    static bool s_loaded;
};

KVRenderDictionary* DeviceFontMovie::s_dictionary = nullptr;
bool DeviceFontMovie::s_loaded = false;

// The glyph's outline points, parsed from its stored shape.
std::vector<KVPoint> OutlinePoints(KVRenderFontDef& font, char16_t code, int* edgeCount)
{
    std::vector<KVPoint> points;
    KVRenderShapeDef* shape = font.GetGlyphShape(font.GetGlyphIndex(code));
    if (!shape)
        return points;
    shape->ParseTagData();
    if (!shape->ParseFailed()) {
        const KVPointArray& array = shape->GetPoints();
        for (int i = 0; i < array.GetCount(); ++i)
            points.push_back(array[i]);
        *edgeCount = shape->GetEdges().GetCount();
    }
    shape->DetachInstance();
    return points;
}

TEST_F(DeviceFontMovie, HoldsTheTwelveDeviceFontsByNameAndStyle)
{
    ASSERT_TRUE(s_loaded);
    const std::map<Style, KVRenderFontDef*> fonts = Fonts();
    EXPECT_EQ(fonts.size(), 12u);
    for (const char* name : {"_sans", "_serif", "_typewriter"}) {
        for (bool bold : {false, true}) {
            for (bool italic : {false, true}) {
                SCOPED_TRACE(std::string(name) + (bold ? " bold" : "") + (italic ? " italic" : ""));
                auto found = fonts.find({name, bold, italic});
                ASSERT_NE(found, fonts.end());
                KVRenderFontDef& font = *found->second;
                EXPECT_EQ(font.GetKind(), kTagDefineFont2);
                EXPECT_TRUE(font.HasLayout());
                // Every font is exported, so the writer kept it though no frame places it.
                EXPECT_TRUE(font.HasDefinitionFlag(KVRenderDefinition::kExported));
                // The lookups the text fields make find each style of a device name.
                EXPECT_EQ(s_dictionary->FindFont(KVString::FromUtf8(name), bold, italic), &font);
            }
        }
    }
    // The plain device name is the regular face's export name.
    for (const char16_t* name : {u"_sans", u"_serif", u"_typewriter"}) {
        auto* font = dynamic_cast<KVRenderFontDef*>(s_dictionary->LookupName(name));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetFontName(), KVString(name));
        EXPECT_FALSE(font->IsBold());
        EXPECT_FALSE(font->IsItalic());
    }
}

TEST_F(DeviceFontMovie, GlyphsOfTheEightBitRangeHaveOutlines)
{
    ASSERT_TRUE(s_loaded);
    for (const auto& [style, font] : Fonts()) {
        SCOPED_TRACE(std::get<0>(style) + (std::get<1>(style) ? " bold" : "") + (std::get<2>(style) ? " italic" : ""));
        InUse use(*font);
        // Printable ASCII and the Latin-1 letters and signs, then the bullet; the space comes first.
        EXPECT_EQ(font->GetGlyphCount(), 95 + 96 + 1);
        EXPECT_EQ(font->GetCodeForGlyph(0), u' ');
        EXPECT_GT(font->GetAscent(), 700);
        EXPECT_GT(font->GetDescent(), 150);
        for (char16_t code : {u'A', u'g', u'\u00e9'}) {
            const int index = font->GetGlyphIndex(code);
            ASSERT_GT(index, 0) << static_cast<int>(code);
            EXPECT_GT(font->GetAdvance(index), 0);
            const KVRect bounds = font->GetGlyphBounds(index);
            EXPECT_GT(bounds.Width(), 0);
            EXPECT_GT(bounds.Height(), 0);
            int edges = 0;
            EXPECT_GT(OutlinePoints(*font, code, &edges).size(), 3u);
            EXPECT_GT(edges, 3);
        }
        // The descender of g reaches below the baseline (y grows downward).
        EXPECT_GT(font->GetGlyphBounds(font->GetGlyphIndex(u'g')).bottom, 0);
        EXPECT_EQ(font->GetGlyphIndex(0x0416), 0);
    }
}

TEST_F(DeviceFontMovie, BoldAndItalicFacesDifferFromTheRegularOne)
{
    ASSERT_TRUE(s_loaded);
    std::map<Style, KVRenderFontDef*> fonts = Fonts();
    for (const char* name : {"_sans", "_serif", "_typewriter"}) {
        SCOPED_TRACE(name);
        KVRenderFontDef* regular = fonts[{name, false, false}];
        KVRenderFontDef* bold = fonts[{name, true, false}];
        KVRenderFontDef* italic = fonts[{name, false, true}];
        ASSERT_TRUE(regular && bold && italic);
        InUse useRegular(*regular), useBold(*bold), useItalic(*italic);
        int edges = 0;
        const std::vector<KVPoint> plainA = OutlinePoints(*regular, u'A', &edges);
        EXPECT_NE(OutlinePoints(*bold, u'A', &edges), plainA);
        EXPECT_NE(OutlinePoints(*italic, u'A', &edges), plainA);
        // Heavier stems: the bold l is wider than the regular one.
        const KVRect plainL = regular->GetGlyphBounds(regular->GetGlyphIndex(u'l'));
        const KVRect boldL = bold->GetGlyphBounds(bold->GetGlyphIndex(u'l'));
        EXPECT_GT(boldL.Width(), plainL.Width());
    }
}

TEST_F(DeviceFontMovie, TheBuildMakesTheSameCompressedBytesEveryTime)
{
    ProgramResources resources;
    KVInstanceHandle module = FindResourceHandle(kFontMovieId, kMovieType);
    ASSERT_NE(module, nullptr);
    const std::span<const unsigned char> embedded = LoadResourceData(module, kMovieType, kFontMovieId);
    ASSERT_GT(embedded.size(), 8u);
    EXPECT_EQ(std::string(embedded.begin(), embedded.begin() + 3), "CWS");

    std::vector<uint8_t> rebuilt;
    std::string error;
    ASSERT_TRUE(kvtools::WriteDeviceFontMovie(rebuilt, error)) << error;
    EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.end(), embedded.begin(), embedded.end()));
}

} // namespace
