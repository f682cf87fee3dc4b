// The installed DejaVu fonts through the registry, the TrueType reader and the outline layer,
// compared with what FreeType reports for the same font file.
#include <gtest/gtest.h>

#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/fonts/KVGlyphOutline.h"
#include "core/fonts/KVTrueTypeFont.h"
#include "platform/fonts/FontEnumeration.h"
#include "platform/fonts/FontFace.h"

namespace {

// Only the DejaVu families of fonts-dejavu-core are assumed (regular and bold faces).
class SystemFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_families = new KVFontFamilyList;
        EnumerateSystemFonts(*s_families, false);
    }
    static void TearDownTestSuite()
    {
        delete s_families;
        s_families = nullptr;
    }

    static KVFontFamily& Sans()
    {
        KVFontFamily* family = s_families->FindFontFamily(u"DejaVu Sans");
        EXPECT_NE(family, nullptr);
        return *family;
    }

    static KVFontFamilyList* s_families;
};

KVFontFamilyList* SystemFonts::s_families = nullptr;

struct FreeType {
    explicit FreeType(const std::string& path)
    {
        FT_Init_FreeType(&library);
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
            face = nullptr;
    }
    ~FreeType()
    {
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

} // namespace

TEST_F(SystemFonts, DejaVuFamiliesWithTheirFaces)
{
    for (const char16_t* name : {u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono"}) {
        KVPOSITION pos = s_families->FindByName(name);
        ASSERT_NE(pos, nullptr) << KVString(name).ToUtf8();
        const KVFontFamily* family = s_families->GetFamilyAt(pos);
        EXPECT_EQ(family->GetFullName(), KVString(name));
        ASSERT_NE(family->GetFace(KVFontFamily::kRegular), nullptr);
        ASSERT_NE(family->GetFace(KVFontFamily::kBold), nullptr);
        EXPECT_EQ(family->GetFace(KVFontFamily::kRegular)->GetFaceName(), KVString(name));
        EXPECT_GE(family->GetFace(KVFontFamily::kBold)->GetLogFont().weight, 700);
        // Italic faces come only with the extra DejaVu package: without them the getters fall
        // back on the upright faces.
        const KVFont* italic = family->GetFace(KVFontFamily::kItalic);
        EXPECT_EQ(family->GetItalicFont(false), italic ? italic : family->GetFace(KVFontFamily::kRegular));
        const KVFont* boldItalic = family->GetFace(KVFontFamily::kBoldItalic);
        EXPECT_EQ(family->GetBoldFont(true), boldItalic ? boldItalic : family->GetFace(KVFontFamily::kBold));
    }

    // The registry is in name order.
    KVString previous;
    for (KVPOSITION pos = s_families->GetHeadPosition(); pos; pos = KVFontFamilyList::Next(pos)) {
        const KVString name = s_families->GetFamilyAt(pos)->GetName();
        EXPECT_FALSE(name < previous);
        previous = name;
    }

    // By a face's full name when no family carries it.
    EXPECT_EQ(s_families->FindFontFamily(u"DejaVu Sans Bold"), &Sans());

    // Enumerating again adds nothing.
    const int count = s_families->GetCount();
    EnumerateSystemFonts(*s_families, false);
    EXPECT_EQ(s_families->GetCount(), count);
}

TEST_F(SystemFonts, RecordsCarryTheEmSquareAndTheOutlinePrecision)
{
    const KVFont* regular = Sans().GetFace(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->GetTextMetric().sizeEM, 2048u);
    EXPECT_EQ(regular->GetLogFont().outPrecision, kvp::kOutputPrecisionOutline);
    EXPECT_EQ(regular->GetLogFont().charSet, kvp::kCharsetAnsi);
    EXPECT_EQ(regular->GetTextMetric().breakChar, u' ');
    EXPECT_TRUE(CanOutlineFont(*regular));

    // A face named with leading punctuation is refused before any font is opened.
    kvp::EnumLogFont face = regular->GetFaceRecord();
    kvp::CopyFaceText(face.fullName, u"@DejaVu Sans");
    EXPECT_FALSE(CanOutlineFont(KVFont(face, regular->GetTextMetric())));
    // A description naming no installed family gets no substitute.
    kvp::CopyFaceText(face.fullName, u"No Such Face");
    kvp::CopyFaceText(face.logFont.faceName, u"No Such Face");
    EXPECT_FALSE(CanOutlineFont(KVFont(face, regular->GetTextMetric())));
}

TEST_F(SystemFonts, TrueTypeReaderReadsDejaVuNames)
{
    const KVFont* bold = Sans().GetFace(KVFontFamily::kBold);
    ASSERT_NE(bold, nullptr);
    KVTrueTypeFont font;
    ASSERT_EQ(font.Load(*bold, KVTrueTypeFont::kMacintoshNames), 0);
    EXPECT_EQ(font.GetFoundTableCount(), KVTrueTypeFont::kTableCount);
    EXPECT_EQ(font.m_unitsPerEm, 2048);
    EXPECT_EQ(font.GetName(KVTrueTypeFont::kFullName), KVString(u"DejaVu Sans Bold"));
    EXPECT_EQ(font.GetCopyright().Find(u"Bitstream"), 22);
    EXPECT_EQ(font.GetVersion().Left(8), KVString(u"Version "));
    for (const KVTrueTypeTable& table : font.GetTables())
        EXPECT_EQ(table.paddedLength % 4, 0u);
    // "head" holds the file's checksum adjustment and never sums to its record; the others do.
    EXPECT_FALSE(font.GetTable(KVTrueTypeFont::kHead)->checksumMatches);
    EXPECT_TRUE(font.GetTable(KVTrueTypeFont::kName)->checksumMatches);

    KVTrueTypeFont windows;
    ASSERT_EQ(windows.Load(*bold, KVTrueTypeFont::kWindowsNames), 0);
    EXPECT_EQ(windows.GetName(KVTrueTypeFont::kFamily), KVString(u"DejaVu Sans"));
}

TEST_F(SystemFonts, OutlinesMatchFreeTypeMetrics)
{
    const KVFont* regular = Sans().GetFace(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);
    std::unique_ptr<kvp::FontFace> face = kvp::FontFace::Create(regular->GetLogFont());
    ASSERT_NE(face, nullptr);
    FreeType reference(face->GetPath());
    ASSERT_NE(reference.face, nullptr);

    struct Case {
        char16_t code;
        int contours;
    } cases[] = {{u'A', 2}, {u'o', 2}, {u'l', 1}, {u'%', 5}, {0x00E9, 3}, {0x2202, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> native;
        kvp::GlyphMetrics metrics;
        ASSERT_TRUE(face->GetGlyphOutline(c.code, native, metrics)) << int(c.code);
        KVGlyphOutline outline;
        ASSERT_EQ(outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())), 1);
        EXPECT_EQ(outline.GetContourCount(), c.contours) << int(c.code);

        ASSERT_EQ(FT_Load_Char(reference.face, c.code, FT_LOAD_NO_SCALE), 0);
        const FT_Glyph_Metrics& m = reference.face->glyph->metrics;
        EXPECT_EQ(metrics.cellIncX, m.horiAdvance) << int(c.code);
        // TrueType outlines carry their extreme points, so the point box is the glyph box.
        EXPECT_EQ(outline.m_minX, m.horiBearingX) << int(c.code);
        EXPECT_EQ(outline.m_maxY, m.horiBearingY) << int(c.code);
        EXPECT_EQ(outline.m_maxX - outline.m_minX, m.width) << int(c.code);
        EXPECT_EQ(outline.m_maxY - outline.m_minY, m.height) << int(c.code);
    }

    // The space has an advance and no outline; an unmapped code has neither.
    std::vector<uint8_t> native;
    kvp::GlyphMetrics metrics;
    ASSERT_TRUE(face->GetGlyphOutline(u' ', native, metrics));
    EXPECT_TRUE(native.empty());
    EXPECT_EQ(metrics.cellIncX, 651);
    EXPECT_FALSE(face->GetGlyphOutline(0xFFFF, native, metrics));
    EXPECT_FALSE(face->GetGlyphOutline(0x10FFFF, native, metrics));

    const kvp::OutlineTextMetric wide = face->GetOutlineTextMetrics(false);
    const kvp::OutlineTextMetric narrow = face->GetOutlineTextMetrics(true);
    EXPECT_EQ(wide.emSquare, 2048u);
    EXPECT_EQ(wide.ascent, 1901);
    EXPECT_EQ(wide.descent, 483);
    EXPECT_EQ(wide.externalLeading, 0);
    EXPECT_EQ(wide.breakChar, 0x20u);
    EXPECT_GT(wide.lastChar, 0xFF00u);
    EXPECT_EQ(narrow.lastChar, 0xFFu);
}

TEST_F(SystemFonts, FontDataIsTheFileAndItsTables)
{
    const KVFont* regular = Sans().GetFace(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);
    std::unique_ptr<kvp::FontFace> face = kvp::FontFace::Create(regular->GetLogFont());
    ASSERT_NE(face, nullptr);
    std::vector<uint8_t> file, name;
    ASSERT_TRUE(face->GetFontData(0, file));
    ASSERT_TRUE(face->GetFontData(0x6E616D65, name));
    EXPECT_GT(file.size(), name.size());
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x01);
    std::vector<uint8_t> none;
    EXPECT_FALSE(face->GetFontData(0x7A7A7A7A, none));
    EXPECT_TRUE(none.empty());
}
