// CreateFromSystemFont and ConvertGlyphOutline.
#include "swf/text/KVSystemFontDef.h"

#include <memory>
#include <vector>

#include "core/fonts/KVFont.h"
#include "core/fonts/KVGlyphOutline.h"
#include "core/fonts/KVTrueTypeFont.h"
#include "platform/fonts/FontFace.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

constexpr int64_t kEmUnits = 1024;

// v × 1024 / E, truncating toward zero.
int32_t Scale(int64_t v, int32_t emSize)
{
    return static_cast<int32_t>(v * kEmUnits / emSize);
}

bool IsAsciiPunctuation(char16_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

class GlyphBuilder {
public:
    GlyphBuilder(KVRenderShapeDef& shape, int32_t emSize, bool filled)
        : m_shape(shape), m_em(emSize), m_filled(filled)
    {
    }

    KVPoint Map(const KVGlyphPoint& p) const { return KVPoint(Scale(p.x, m_em), -Scale(p.y, m_em)); }

    // The sum first, then times 512 and divided.
    KVPoint Midpoint(const KVGlyphPoint& a, const KVGlyphPoint& b) const
    {
        const int64_t x = (int64_t{a.x} + b.x) * (kEmUnits / 2) / m_em;
        const int64_t y = (int64_t{a.y} + b.y) * (kEmUnits / 2) / m_em;
        return KVPoint(static_cast<int32_t>(x), -static_cast<int32_t>(y));
    }

    void AddContour(const KVGlyphContour& contour)
    {
        const std::vector<KVGlyphPoint>& pts = contour.points;
        const size_t n = pts.size();
        if (n == 0)
            return;
        const KVGlyphPoint& first = pts[0];
        const KVGlyphPoint& last = pts[n - 1];
        const bool firstIsControl = first.kind == KVGlyphPoint::kControl;
        KVPoint start;
        if (!firstIsControl)
            start = Map(first);
        else if (last.kind == KVGlyphPoint::kControl)
            start = Midpoint(last, first);
        else
            start = Map(last);
        m_from = m_shape.AddPoint(start);
        m_fromPoint = start;
        m_hasPending = firstIsControl;
        if (firstIsControl)
            m_pending = Map(first);

        // Points 2 to n, then the first again to close the contour.
        const KVGlyphPoint* previous = &first;
        for (size_t k = 1; k <= n; ++k) {
            const KVGlyphPoint& p = pts[k % n];
            if (p.kind == KVGlyphPoint::kControl) {
                if (previous->kind == KVGlyphPoint::kControl && m_hasPending)
                    AddEdge(Midpoint(*previous, p));
                m_pending = Map(p);
                m_hasPending = true;
            } else {
                const KVPoint to = Map(p);
                // A straight edge that goes nowhere (the close after a curve ending at the
                // start) adds nothing to a glyph.
                if (m_hasPending || to.x != m_fromPoint.x || to.y != m_fromPoint.y)
                    AddEdge(to);
                m_hasPending = false;
            }
            previous = &p;
        }
    }

private:
    // An edge from the from point, curved through the pending control point when there is one.
    void AddEdge(const KVPoint& to)
    {
        uint32_t control = KVRenderEdge::kNoPoint;
        if (m_hasPending)
            control = static_cast<uint32_t>(m_shape.AddPoint(m_pending));
        const int toIndex = m_shape.AddPoint(to);
        KVRenderEdge edge(static_cast<uint32_t>(m_from), static_cast<uint32_t>(toIndex), control);
        if (m_filled)
            edge.m_fill0 = 0;
        m_shape.AddEdgeKeepStyles(edge);
        m_from = toIndex;
        m_fromPoint = to;
    }

    KVRenderShapeDef& m_shape;
    int32_t m_em;
    bool m_filled;
    int m_from = 0;
    KVPoint m_fromPoint;
    KVPoint m_pending;
    bool m_hasPending = false;
};

} // namespace

KVRenderShapeDef* ConvertGlyphOutline(const KVGlyphOutline& outline, KVRect& bounds, int32_t emSize, bool filled)
{
    if (emSize <= 0)
        emSize = 1024;
    bounds = KVRect(Scale(outline.m_minX, emSize), -Scale(outline.m_maxY, emSize), Scale(outline.m_maxX, emSize),
                    -Scale(outline.m_minY, emSize));
    auto* shape = new KVRenderShapeDef;
    shape->EnableUndo();
    shape->SetHasStyles(false);
    shape->SetGlyphFlag(false);
    GlyphBuilder builder(*shape, emSize, filled);
    for (const KVGlyphContour& contour : outline.GetContours())
        builder.AddContour(contour);
    shape->RefreshStyleState();
    return shape;
}

std::unique_ptr<kvp::FontFace> OpenFaceAtEmSize(const KVFont& font, int32_t& emSize)
{
    // One device unit per font unit: the font is opened at a character height of its em square.
    const uint32_t em = font.GetTextMetric().sizeEM;
    if (em == 0 || em > 0xFFFF)
        return nullptr;
    emSize = static_cast<int32_t>(em);
    kvp::LogFont scaled = font.GetLogFont();
    scaled.height = -emSize;
    scaled.width = 0;
    scaled.charSet = 0;
    return kvp::FontFace::Create(scaled);
}

bool CreateFromSystemFont(KVRenderFontDef& fontDef, const KVFont& font, bool buildBody, bool ansiMetrics)
{
    const KVString fullName = font.GetFaceFullName();
    if (!fullName.IsEmpty() && IsAsciiPunctuation(fullName[0]))
        return false;
    const kvp::LogFont& description = font.GetLogFont();
    uint32_t flags = KVRenderFontDef::kHasLayout;
    if (description.weight >= 700)
        flags |= KVRenderFontDef::kBold;
    if (description.italic)
        flags |= KVRenderFontDef::kItalic;
    fontDef.SetFontFlags(flags);

    int32_t emSize = 0;
    std::unique_ptr<kvp::FontFace> face = OpenFaceAtEmSize(font, emSize);
    if (!face)
        return false;
    const kvp::OutlineTextMetric wide = face->GetOutlineTextMetrics(false);

    fontDef.SetFontName(fullName);
    {
        KVTrueTypeFont reader;
        if (reader.Load(font, KVTrueTypeFont::kMacintoshNames) == 0) {
            fontDef.m_copyright = reader.GetCopyright();
            fontDef.m_trademark = reader.GetTrademark();
            fontDef.m_version = reader.GetVersion();
        }
    }
    fontDef.SetMetrics(Scale(wide.ascent, emSize), Scale(wide.descent, emSize),
                       wide.externalLeading < 0 ? 0 : Scale(wide.externalLeading, emSize));

    const kvp::OutlineTextMetric range = ansiMetrics ? face->GetOutlineTextMetrics(true) : wide;
    std::vector<uint32_t> codes;
    std::vector<int32_t> advances;
    std::vector<KVRect> glyphBounds;
    std::vector<uint8_t> native;
    for (uint32_t code = range.breakChar; code <= range.lastChar && code <= 0xFFFF; ++code) {
        kvp::GlyphMetrics metrics;
        if (!face->GetGlyphOutline(code, native, metrics))
            continue;
        const int32_t advance = Scale(static_cast<uint16_t>(metrics.cellIncX), emSize);
        KVGlyphOutline outline;
        if (outline.LoadNative(native.data(), static_cast<uint32_t>(native.size())) != 1)
            continue;
        KVRect bounds;
        KVRenderShapeDef* shape = ConvertGlyphOutline(outline, bounds, emSize);
        shape->ModifyDefinitionFlags(0, KVRenderDefinition::kCountedOnce);
        // The font holds the glyph's one reference.
        fontDef.AddGlyph(shape, advance, bounds);
        codes.push_back(code);
        advances.push_back(advance);
        glyphBounds.push_back(bounds);
    }
    fontDef.SetCodeTable(codes);
    fontDef.SetAdvances(advances);
    fontDef.SetGlyphBounds(glyphBounds);
    fontDef.SetFontFlags(fontDef.GetFontFlags() | KVRenderFontDef::kHasLayout);

    if (buildBody) {
        if (!fontDef.RebuildTagData())
            return false;
        fontDef.ClearGlyphs();
    }
    return true;
}
