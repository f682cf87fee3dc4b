// Font definitions built from installed fonts: glyph outlines turned into glyph shapes, and the
// DejaVu faces turned into DefineFont2 bodies that read back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/fonts/KVGlyphOutline.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/text/KVSystemFontDef.h"
#include "tests/engine/tags/TagTestSupport.h"

namespace {

struct Edge {
    KVPoint from, to;
    bool curved;
};

std::vector<Edge> Edges(const KVRenderShapeDef& shape)
{
    std::vector<Edge> edges;
    const KVPointArray& points = shape.GetPoints();
    for (const KVRenderEdge& e : shape.GetEdges())
        edges.push_back({points[static_cast<int>(e.m_start)], points[static_cast<int>(e.m_end)], e.IsCurved()});
    return edges;
}

KVGlyphContour Contour(std::initializer_list<KVGlyphPoint> points)
{
    KVGlyphContour contour;
    contour.points = points;
    return contour;
}

constexpr uint16_t On = KVGlyphPoint::kOnCurve;
constexpr uint16_t Ctl = KVGlyphPoint::kControl;

// The glyph shape with the font's reference, released at the end of the scope.
struct Glyph {
    Glyph(const KVGlyphOutline& outline, int32_t em) : shape(ConvertGlyphOutline(outline, bounds, em))
    {
        shape->AddRef();
    }
    ~Glyph() { shape->Release(); }
    KVRect bounds;
    KVRenderShapeDef* shape;
};

// The DejaVu Sans faces of the installed fonts, found once.
class SystemFontDef : public ::testing::Test {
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
    static const KVFont* Face(KVFontFamily::Slot slot)
    {
        const KVFontFamily* family = s_families->FindFontFamily(u"DejaVu Sans");
        return family ? family->GetFace(slot) : nullptr;
    }
    static KVFontFamilyList* s_families;
};

KVFontFamilyList* SystemFontDef::s_families = nullptr;

// Uses the font for the scope, as a text that shows it does.
struct InUse {
    explicit InUse(KVRenderDefinition& definition) : definition(definition) { definition.AttachInstance(); }
    ~InUse() { definition.DetachInstance(); }
    KVRenderDefinition& definition;
};

} // namespace

TEST(GlyphConversion, ControlPointsOnlyGiveCurvesFromAnImpliedStart)
{
    KVGlyphOutline outline;
    outline.AddContour(Contour({{Ctl, 0, 1024}, {Ctl, 1024, 1024}, {Ctl, 1024, 0}, {Ctl, 0, 0}}));
    Glyph glyph(outline, 1024);
    const std::vector<Edge> edges = Edges(*glyph.shape);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0].from, KVPoint(0, -512));
    EXPECT_EQ(edges[0].to, KVPoint(512, -1024));
    for (const Edge& e : edges)
        EXPECT_TRUE(e.curved);
    EXPECT_EQ(edges[3].to, KVPoint(0, -512));
    EXPECT_EQ(glyph.bounds, KVRect(0, -1024, 1024, 0));
    EXPECT_FALSE(glyph.shape->HasStyles());
    EXPECT_FALSE(glyph.shape->SharesPoints());
}

TEST(GlyphConversion, OnCurvePointsGiveStraightEdgesBackToTheStart)
{
    KVGlyphOutline outline;
    outline.AddContour(Contour({{On, -100, -200}, {On, 300, -200}, {On, 300, 1500}}));
    // A contour that starts with a control point after an on-curve last point starts there.
    outline.AddContour(Contour({{Ctl, 1000, 1000}, {On, 2000, 0}, {On, 0, 0}}));
    // A contour whose last curve ends on its start: closing it adds no empty edge.
    outline.AddContour(Contour({{On, 0, 0}, {On, 200, 0}, {Ctl, 200, 200}, {On, 0, 0}}));
    Glyph glyph(outline, 2048);
    EXPECT_EQ(glyph.bounds, KVRect(-50, -750, 1000, 100));
    const std::vector<Edge> edges = Edges(*glyph.shape);
    ASSERT_EQ(edges.size(), 7u);
    EXPECT_EQ(edges[0].from, KVPoint(-50, 100));
    EXPECT_EQ(edges[2].to, KVPoint(-50, 100));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(edges[static_cast<size_t>(i)].curved) << i;
    // From the last point through the first (control) point, then straight back.
    EXPECT_EQ(edges[3].from, KVPoint(0, 0));
    EXPECT_TRUE(edges[3].curved);
    EXPECT_EQ(edges[3].to, KVPoint(1000, 0));
    EXPECT_FALSE(edges[4].curved);
    EXPECT_EQ(edges[4].to, KVPoint(0, 0));
    EXPECT_FALSE(edges[5].curved);
    EXPECT_TRUE(edges[6].curved);
    EXPECT_EQ(edges[6].to, KVPoint(0, 0));
}

TEST(GlyphConversion, MidpointsSumBeforeScaling)
{
    KVGlyphOutline outline;
    outline.AddContour(Contour({{Ctl, 1, 1}, {Ctl, 2, 2}, {On, 0, 0}}));
    Glyph glyph(outline, 3);
    const std::vector<Edge> edges = Edges(*glyph.shape);
    ASSERT_EQ(edges.size(), 2u);
    // (1 + 2) * 512 / 3 = 512, where averaging the scaled points would give (341 + 682) / 2 = 511.
    EXPECT_EQ(edges[0].from, KVPoint(0, 0));
    EXPECT_EQ(edges[0].to, KVPoint(512, -512));
    EXPECT_TRUE(edges[0].curved);
    EXPECT_EQ(edges[1].to, KVPoint(0, 0));
}

TEST(GlyphConversion, EmptyOutlineGivesAnEmptyShape)
{
    KVGlyphOutline outline;
    Glyph glyph(outline, 2048);
    EXPECT_EQ(glyph.shape->GetEdges().GetCount(), 0);
    EXPECT_EQ(glyph.bounds, KVRect(0, 0, 0, 0));
}

TEST_F(SystemFontDef, DejaVuSansBuildsAFontThatReadsBack)
{
    const KVFont* regular = Face(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);
    KVRenderFontDef font;
    ASSERT_TRUE(CreateFromSystemFont(font, *regular, true, true));
    EXPECT_EQ(font.GetFontName(), KVString(u"DejaVu Sans"));
    EXPECT_EQ(font.m_copyright.Find(u"Bitstream"), 22);
    EXPECT_EQ(font.m_version, KVString(u"Version 2.37"));
    // 1901 and 483 of 2048 units.
    EXPECT_EQ(font.GetAscent(), 950);
    EXPECT_EQ(font.GetDescent(), 241);
    EXPECT_EQ(font.GetLeading(), 0);
    EXPECT_TRUE(font.HasLayout());
    EXPECT_FALSE(font.IsBold());
    EXPECT_FALSE(font.IsItalic());
    // The body carries the glyphs; the in-memory ones are gone until the font is used.
    ASSERT_GT(font.GetTagLength(), 0u);
    EXPECT_EQ(font.GetGlyphCount(), 0);

    const kvtest::Bytes record = kvtest::WriteRecord(font);
    std::unique_ptr<KVRenderFontDef> back = kvtest::ReadRecordAs<KVRenderFontDef>(record);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), kTagDefineFont2);
    EXPECT_EQ(back->GetFontName(), KVString(u"DejaVu Sans"));
    InUse use(*back);
    // The 8-bit range: printable ASCII and the Latin-1 letters and signs.
    EXPECT_EQ(back->GetGlyphCount(), 95 + 96);
    EXPECT_EQ(back->GetAscent(), 950);
    const int space = back->GetGlyphIndex(u' ');
    EXPECT_EQ(back->GetCodeForGlyph(space), u' ');
    EXPECT_EQ(back->GetAdvance(space), 651 * 1024 / 2048);
    EXPECT_EQ(back->GetGlyphBounds(space), KVRect(0, 0, 0, 0));
    KVRenderShapeDef* spaceShape = back->GetGlyphShape(space);
    ASSERT_NE(spaceShape, nullptr);
    spaceShape->ParseTagData();
    EXPECT_EQ(spaceShape->GetEdges().GetCount(), 0);
    spaceShape->DetachInstance();

    // "l" is a plain rectangle: four straight edges, its box from the font's outline.
    const int l = back->GetGlyphIndex(u'l');
    EXPECT_EQ(back->GetCodeForGlyph(l), u'l');
    EXPECT_EQ(back->GetAdvance(l), 569 * 1024 / 2048);
    EXPECT_EQ(back->GetGlyphBounds(l), KVRect(193 * 1024 / 2048, -(1556 * 1024 / 2048), 377 * 1024 / 2048, 0));
    KVRenderShapeDef* lShape = back->GetGlyphShape(l);
    lShape->ParseTagData();
    ASSERT_FALSE(lShape->ParseFailed());
    EXPECT_EQ(lShape->GetEdges().GetCount(), 4);
    for (const KVRenderEdge& e : lShape->GetEdges())
        EXPECT_FALSE(e.IsCurved());
    lShape->DetachInstance();

    // "o" is two closed rings of curves.
    KVRenderShapeDef* oShape = back->GetGlyphShape(back->GetGlyphIndex(u'o'));
    oShape->ParseTagData();
    int curved = 0;
    for (const KVRenderEdge& e : oShape->GetEdges())
        curved += e.IsCurved() ? 1 : 0;
    EXPECT_GT(curved, 8);
    oShape->DetachInstance();

    // A code outside the range has no glyph: it answers glyph 0.
    EXPECT_EQ(back->GetGlyphIndex(0x0416), 0);
}

TEST_F(SystemFontDef, BoldFaceAndInMemoryGlyphs)
{
    const KVFont* bold = Face(KVFontFamily::kBold);
    ASSERT_NE(bold, nullptr);
    KVRenderFontDef font;
    ASSERT_TRUE(CreateFromSystemFont(font, *bold, false, true));
    EXPECT_TRUE(font.IsBold());
    EXPECT_EQ(font.GetFontName(), KVString(u"DejaVu Sans Bold"));
    EXPECT_EQ(font.GetTagLength(), 0u);
    ASSERT_EQ(font.GetGlyphCount(), 95 + 96);
    EXPECT_EQ(font.GetCodeForGlyph(0), u' ');
    EXPECT_EQ(font.GetGlyphIndex(u'A'), u'A' - u' ');
    KVRenderShapeDef* a = font.GetGlyphShape(font.GetGlyphIndex(u'A'));
    EXPECT_GT(a->GetEdges().GetCount(), 0);
    a->DetachInstance();
}

TEST_F(SystemFontDef, RefusedFaces)
{
    const KVFont* regular = Face(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);
    struct Case {
        const char* what;
        const char16_t* fullName;
        const char16_t* faceName;
        uint32_t em;
        bool expected;
    } cases[] = {
        {"punctuation first", u"@DejaVu Sans", u"DejaVu Sans", 2048, false},
        {"digit first", u"9 DejaVu Sans", u"DejaVu Sans", 2048, true},
        {"not installed", u"Nothing Here", u"Nothing Here", 2048, false},
        {"no em square", u"DejaVu Sans", u"DejaVu Sans", 0, false},
    };
    for (const Case& c : cases) {
        kvp::EnumLogFont face = regular->GetFaceRecord();
        kvp::NewTextMetric metric = regular->GetTextMetric();
        kvp::CopyFaceText(face.fullName, c.fullName);
        kvp::CopyFaceText(face.logFont.faceName, c.faceName);
        metric.sizeEM = c.em;
        KVRenderFontDef font;
        EXPECT_EQ(CreateFromSystemFont(font, KVFont(face, metric), false, true), c.expected) << c.what;
    }
}
