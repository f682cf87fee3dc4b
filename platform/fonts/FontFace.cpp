// FontFace: matching a description to an installed face, its data, metrics and outlines.
#include "platform/fonts/FontFace.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/codepage/Utf8.h"
#include "platform/fonts/FontConfigList.h"
#include "platform/fonts/FreeTypeFace.h"
#include "platform/fonts/NativeOutline.h"

namespace kvp {

namespace {

constexpr uint32_t kCollectionTag = 0x74746366;   // "ttcf"

uint32_t ReadBigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

// The best face among the files for the description: its name first, then style.
std::unique_ptr<FreeTypeFace> PickFace(const std::vector<FontFileEntry>& files, const LogFont& description)
{
    const std::u16string_view name = FaceText(description.faceName);
    const int wantedWeight = description.weight != 0 ? description.weight : 400;
    const bool wantedItalic = description.italic != 0;
    std::unique_ptr<FreeTypeFace> best;
    int bestScore = INT_MAX;
    for (const FontFileEntry& entry : files) {
        std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(entry.path, entry.index);
        if (!face)
            continue;
        const bool byFamily = SameFaceName(face->GetFamilyName(), name);
        if (!byFamily && !SameFaceName(face->GetFullName(), name))
            continue;
        // A face named in full is that face, whatever style is asked for.
        const int score = byFamily
            ? std::abs(face->GetWeight() - wantedWeight) + (face->IsItalic() != wantedItalic ? 10000 : 0)
            : 20000;
        if (score < bestScore) {
            bestScore = score;
            best = std::move(face);
        }
    }
    return best;
}

} // namespace

FontFace::FontFace(std::unique_ptr<FreeTypeFace> face) : m_face(std::move(face)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Create(const LogFont& description)
{
    const std::u16string_view name = FaceText(description.faceName);
    if (name.empty())
        return nullptr;
    const std::string utf8 = Utf16ToUtf8(name);
    std::unique_ptr<FreeTypeFace> face = PickFace(ListFontFiles(&utf8), description);
    if (!face)
        face = PickFace(ListFontFiles(&utf8, true), description);
    if (!face)
        return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(std::move(face)));
}

std::unique_ptr<FontFace> FontFace::OpenFile(const std::string& path, int index)
{
    std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(path, index);
    if (!face)
        return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(std::move(face)));
}

const std::string& FontFace::GetPath() const
{
    return m_face->GetPath();
}

FontFaceRecord FontFace::GetRecord() const
{
    return m_face->BuildRecord(m_face->GetCharset());
}

bool FontFace::GetFontData(uint32_t tag, std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(m_face->Get(), tag, 0, nullptr, &length) != 0 || length == 0)
        return false;
    bytes.resize(length);
    if (FT_Load_Sfnt_Table(m_face->Get(), tag, 0, bytes.data(), &length) != 0) {
        bytes.clear();
        return false;
    }
    bytes.resize(length);
    if (tag == 0 && bytes.size() >= 12 && ReadBigEndian32(bytes, 0) == kCollectionTag) {
        // A collection: this face's offset table and what follows it.
        const uint32_t count = ReadBigEndian32(bytes, 8);
        const uint32_t face = static_cast<uint32_t>(m_face->GetIndex()) & 0xFFFF;
        const size_t at = 12 + size_t{face} * 4;
        if (face >= count || at + 4 > bytes.size()) {
            bytes.clear();
            return false;
        }
        const uint32_t offset = ReadBigEndian32(bytes, at);
        if (offset >= bytes.size()) {
            bytes.clear();
            return false;
        }
        bytes.erase(bytes.begin(), bytes.begin() + offset);
    }
    return true;
}

OutlineTextMetric FontFace::GetOutlineTextMetrics(bool narrow) const
{
    OutlineTextMetric metric;
    m_face->GetVerticalMetrics(metric.ascent, metric.descent, metric.externalLeading);
    metric.height = metric.ascent + metric.descent;
    metric.emSquare = m_face->GetUnitsPerEm();
    metric.internalLeading = std::max<int32_t>(0, metric.height - static_cast<int32_t>(metric.emSquare));
    uint32_t first = 0, last = 0;
    if (m_face->GetCharRange(first, last)) {
        if (narrow) {
            first = std::min<uint32_t>(first, 0xFF);
            last = std::min<uint32_t>(last, 0xFF);
        }
        metric.firstChar = first;
        metric.lastChar = last;
        metric.breakChar = m_face->GetGlyphIndex(0x20) ? 0x20 : first;
        metric.defaultChar = first;
    }
    return metric;
}

bool FontFace::GetGlyphOutline(uint32_t code, std::vector<uint8_t>& native, GlyphMetrics& metrics) const
{
    native.clear();
    metrics = GlyphMetrics();
    const uint32_t glyph = m_face->GetGlyphIndex(code);
    if (glyph == 0)
        return false;
    FT_Face face = m_face->Get();
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    const FT_Outline& outline = slot->outline;
    std::vector<OutlineContour> contours;
    int first = 0;
    bool any = false;
    FT_Pos minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            return false;
        OutlineContour contour;
        for (int i = first; i <= last; ++i) {
            OutlinePoint p;
            p.x = static_cast<int32_t>(std::clamp<FT_Pos>(outline.points[i].x, -32768, 32767));
            p.y = static_cast<int32_t>(std::clamp<FT_Pos>(outline.points[i].y, -32768, 32767));
            switch (FT_CURVE_TAG(outline.tags[i])) {
            case FT_CURVE_TAG_ON:
                p.kind = OutlinePoint::kOnCurve;
                break;
            case FT_CURVE_TAG_CUBIC:
                p.kind = OutlinePoint::kCubicControl;
                break;
            default:
                p.kind = OutlinePoint::kQuadraticControl;
                break;
            }
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min<FT_Pos>(minX, p.x);
            maxX = std::max<FT_Pos>(maxX, p.x);
            minY = std::min<FT_Pos>(minY, p.y);
            maxY = std::max<FT_Pos>(maxY, p.y);
            contour.push_back(p);
        }
        contours.push_back(std::move(contour));
        first = last + 1;
    }
    native = BuildNativeOutline(contours);
    metrics.blackBoxX = any ? static_cast<uint32_t>(maxX - minX) : 1;
    metrics.blackBoxY = any ? static_cast<uint32_t>(maxY - minY) : 1;
    metrics.originX = static_cast<int32_t>(minX);
    metrics.originY = static_cast<int32_t>(maxY);
    metrics.cellIncX = static_cast<int16_t>(std::clamp<FT_Pos>(slot->metrics.horiAdvance, INT16_MIN, INT16_MAX));
    metrics.cellIncY = 0;
    return true;
}

} // namespace kvp
