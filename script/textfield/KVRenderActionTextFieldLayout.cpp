// KVRenderActionTextField: records from the text and back, measuring, breaking records into lines,
// bullets, tabs, margins, alignment, line heights, auto size and the scroll limits.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "player/core/KVRenderer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

using F = KVRenderActionTextFormat::Property;
using Node = KVRenderCharacterRecordNode;

constexpr uint16_t kParagraphCode = 13;
constexpr uint16_t kLineFeedCode = 10;
constexpr uint16_t kTabCode = 9;
constexpr int32_t kBulletOffset = 500;
constexpr uint16_t kBulletCode = 0x2022;
constexpr uint16_t kBulletSubstitute = 0x00B7;
constexpr uint16_t kUnbreakable = KVRenderActionTextField::kRecordEndMarker |
                                  KVRenderActionTextField::kRecordParagraphEnd |
                                  KVRenderActionTextField::kRecordSoftBreak;

// A script number as an integer, truncated; 0 for what is not a number.
int32_t IntegerOf(const KVRenderActionObject& value, int version)
{
    const double number = value.Dereference()->ToNumber(version);
    if (IsActionNaN(number) || !(number > -2147483648.0 && number < 2147483648.0))
        return 0;
    return static_cast<int32_t>(number);
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Positions and widths add up without wrapping: script margins and sizes may be anything.
int32_t Sum(std::initializer_list<int64_t> terms)
{
    int64_t total = 0;
    for (int64_t term : terms)
        total += term;
    return Saturate(total);
}

bool HasVisibleGlyph(const KVRenderCharacterRecord& record)
{
    return record.m_glyph && !(record.m_flags & KVRenderActionTextField::kRecordBlankGlyph);
}

bool IsBreakSpace(const KVRenderCharacterRecord& record)
{
    return record.m_glyph && (record.m_flags & KVRenderActionTextField::kRecordBlankGlyph);
}

} // namespace

// ---- fonts and formats ----

KVRenderFontDef* KVRenderActionTextField::FindFont(const KVString& name, bool bold, bool italic) const
{
    if (m_dictionary)
        if (KVRenderFontDef* font = m_dictionary->FindFont(name, bold, italic))
            return font;
    if (KVRenderFontDef* font = KVRenderGlobalFonts::FindFont(name, bold, italic))
        return font;
    return KVRenderGlobalFonts::FindFont(KVString(u"_serif"), bold, italic);
}

KVRenderActionTextFormat& KVRenderActionTextField::FormatOf(const KVRenderCharacterRecord& record)
{
    KVRenderActionObject* format = record.GetTextFormat();
    if (format && format->GetType() == kActionTextFormat)
        return *static_cast<KVRenderActionTextFormat*>(format);
    return m_newFormat ? *m_newFormat : m_defaultFormat;
}

void KVRenderActionTextField::MatchFontStyle(KVRenderActionTextFormat& format) const
{
    KVRenderFontDef* font = format.GetFontDef();
    if (!font)
        return;
    const int version = Version();
    const bool bold = format.Get(F::kBold).ToBoolean(version);
    const bool italic = format.Get(F::kItalic).ToBoolean(version);
    if (font->IsBold() == bold && font->IsItalic() == italic)
        return;
    // A run made bold or italic after its font was chosen (setTextFormat, <b>, <i>) measures and
    // draws in that style of the same font, where the movie or the device fonts have it.
    for (KVRenderDictionary* dictionary : {m_dictionary, KVRenderGlobalFonts::GetDictionary()}) {
        KVRenderFontDef* styled = dictionary ? dictionary->FindFont(font->GetFontName(), bold, italic) : nullptr;
        if (styled && styled != font && styled->IsBold() == bold && styled->IsItalic() == italic &&
            styled->GetFontName() == font->GetFontName()) {
            // The style changes the face drawn, not the font's name.
            const KVRenderActionObject name = format.Get(F::kFont);
            format.SetFontDef(styled);
            format.SetRaw(F::kFont, name);
            return;
        }
    }
}

KVRenderFontDef* KVRenderActionTextField::GlyphFont(const KVRenderActionTextFormat& format) const
{
    KVRenderFontDef* font = format.GetFontDef();
    const int version = Version();
    const bool bold = format.Get(F::kBold).ToBoolean(version);
    const bool italic = format.Get(F::kItalic).ToBoolean(version);
    // Only a font with glyphs can draw: one without outlines (or not in use, so not parsed) hands
    // on to the device font of its name, then to the serif device font.
    auto canDraw = [](KVRenderFontDef* candidate) { return candidate && candidate->GetGlyphCount() > 0; };
    if (canDraw(font))
        return font;
    KVString name = font ? font->GetFontName() : KVString();
    if (name.IsEmpty() && format.Get(F::kFont).IsString())
        name = format.Get(F::kFont).GetStringPayload();
    if (KVRenderFontDef* device = KVRenderGlobalFonts::FindFont(name, bold, italic); canDraw(device))
        return device;
    KVRenderFontDef* serif = KVRenderGlobalFonts::FindFont(KVString(u"_serif"), bold, italic);
    return canDraw(serif) ? serif : nullptr;
}

int32_t KVRenderActionTextField::SizeTwips(const KVRenderActionTextFormat& format) const
{
    const KVRenderActionObject& size = format.Get(F::kSize).IsNumeric() ? format.Get(F::kSize)
                                                                         : m_defaultFormat.Get(F::kSize);
    return Saturate(int64_t{IntegerOf(size, Version())} * 20);
}

// ---- measuring ----

void KVRenderActionTextField::MeasureRecord(KVRenderCharacterRecord& record, bool takeFormat)
{
    record.m_glyph = nullptr;
    record.m_advance = 0;
    record.m_width = 0;
    if (!record.GetTextFormat() || takeFormat)
        record.SetTextFormat(m_newFormat);
    record.m_flags = static_cast<uint16_t>((record.m_flags | kRecordChanged) & ~(kRecordBlankGlyph | kRecordFallbackGlyph));
    switch (record.m_code) {
    case kLineFeedCode:
        record.m_flags |= kRecordSoftBreak;
        return;
    case kParagraphCode:
        record.m_flags |= kRecordParagraphEnd;
        return;
    case kTabCode:
        record.m_flags |= kRecordTab;
        return;
    case KVRenderCharacterRecord::kEndMarkerCode:
        record.m_flags |= kRecordEndMarker;
        return;
    default:
        break;
    }
    KVRenderActionTextFormat& format = FormatOf(record);
    MatchFontStyle(format);
    const int32_t size = SizeTwips(format);
    record.m_size = size;
    KVRenderFontDef* font = GlyphFont(format);
    if (!font)
        return;
    uint16_t code = record.m_code;
    if (m_values[kPassword].ToBoolean(Version()))
        code = u'*';
    const int index = font->GetGlyphIndex(code);
    // Glyph 0 stands for every code the font lacks: an embedded font shows nothing for it, a device
    // font draws it from an installed face, as a player draws device text with the system's fonts.
    const KVFallbackGlyph* fallback = nullptr;
    if (index < 0 || (index == 0 && font->GetCodeForGlyph(0) != code)) {
        fallback = KVRenderGlobalFonts::FindFallbackGlyph(*font, code);
        if (!fallback)
            return;
    }
    KVRenderShapeDef* shape = fallback ? fallback->shape : font->GetGlyphShape(index);
    const int32_t letterSpacing = IntegerOf(format.Get(F::kLetterSpacing), Version());
    const int32_t fontAdvance = fallback ? fallback->advance : font->GetAdvance(index);
    const int64_t advance = int64_t{fontAdvance} * size / 1024 + letterSpacing;
    record.m_advance = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(advance) & 0xFFFF));
    record.m_width = record.m_advance;
    if (shape) {
        const KVRect glyphBounds = fallback ? fallback->bounds : font->GetGlyphBounds(index);
        const int64_t right = int64_t{glyphBounds.right} * size / 1024;
        record.m_width = std::max<int32_t>(record.m_advance, Saturate(right));
        if (shape->GetEdges().GetCount() == 0)
            record.m_flags |= kRecordBlankGlyph;
        record.m_glyph = shape;
        // The font keeps its glyphs parsed while a format holds it; a fallback glyph is kept whole.
        if (fallback)
            record.m_flags |= kRecordFallbackGlyph;
        else
            shape->DetachInstance();
    }
}

// ---- lines ----

uint16_t KVRenderActionTextField::ColorIndex(uint32_t word)
{
    for (size_t i = 0; i < m_colorWords.size(); ++i)
        if (m_colorWords[i] == word)
            return static_cast<uint16_t>(i);
    if (m_colorWords.size() >= KVRenderCharacterRecord::kNoColor)
        return 0;
    m_colorWords.push_back(word);
    return static_cast<uint16_t>(m_colorWords.size() - 1);
}

int32_t KVRenderActionTextField::MakeBullet(KVRenderCharacterLine& line, const Node* next, int32_t blockIndent,
                                            int32_t leftMargin, uint16_t colorIndex)
{
    KVRenderCharacterRecordList& own = line.GetOwnRecords();
    own.RemoveAll();
    KVRenderCharacterRecord& bullet = own.Append()->record;
    bullet.m_code = kBulletCode;
    bullet.SetTextFormat(line.GetFormat());
    MeasureRecord(bullet, false);
    if (!bullet.m_glyph) {
        // Fonts of the eight-bit range have no bullet: the middle dot stands in for it.
        bullet.m_code = kBulletSubstitute;
        MeasureRecord(bullet, false);
    }
    bullet.m_x = Sum({blockIndent, leftMargin, kBulletOffset, -(bullet.m_advance / 2)});
    bullet.m_flags |= kRecordBullet;
    bullet.m_colorIndex = colorIndex;
    if (!next || (next->record.m_flags & kRecordEndMarker))
        bullet.m_glyph = nullptr;
    return Sum({bullet.m_advance, kBulletOffset});
}

void KVRenderActionTextField::LayoutLines()
{
    const int version = Version();
    const int mode = GetAutoSizeMode();
    const bool wordWrap = m_values[kWordWrap].ToBoolean(version);
    // Lines are laid out in the defined rectangle; auto size then places the fitted rectangle
    // against it (FitToText).
    const KVRect home = HomeVisibleRect();
    const int32_t visibleWidth = home.left == kKVRectUnset ? 0 : Sum({home.right, -int64_t{home.left}});
    // Lines fill the visible width, in whole pixels.
    const int32_t usable = visibleWidth >= 0 ? visibleWidth - visibleWidth % 20 : visibleWidth;

    m_lines.clear();
    m_colorWords.clear();
    ColorIndex(m_defaultFormat.GetColorWord());
    ColorIndex(0x000000FF);

    for (Node* node = m_records.GetHead(); node;) {
        Node* next = node->next;
        if (node->record.m_flags & kRecordSoftBreak) {
            if (m_current == node)
                m_current = next;
            m_records.Remove(node);
        }
        node = next;
    }
    m_values[kLength].SetInteger(std::max(0, m_records.GetCount() - 1));

    // The values of the format in force, refreshed when a record's format differs.
    KVRenderActionTextFormat working(m_defaultFormat);
    KVRenderActionObject* workingSource = nullptr;
    bool haveWorking = false;
    uint32_t alignCode = m_defaultFormat.GetAlignCode();
    int32_t leftMargin = 0, rightMargin = 0, leading = 0, indent = 0, blockIndent = 0;
    bool bullet = false;
    uint16_t colorIndex = 0;
    auto takeFormat = [&](KVRenderActionObject* source) {
        working = m_defaultFormat;
        if (source && source->GetType() == kActionTextFormat)
            working.ApplyDefined(*static_cast<KVRenderActionTextFormat*>(source));
        alignCode = working.GetAlignCode();
        leftMargin = Saturate(int64_t{IntegerOf(working.Get(F::kLeftMargin), version)} * 20);
        rightMargin = Saturate(int64_t{IntegerOf(working.Get(F::kRightMargin), version)} * 20);
        leading = Saturate(int64_t{IntegerOf(working.Get(F::kLeading), version)} * 20);
        indent = Saturate(int64_t{IntegerOf(working.Get(F::kIndent), version)} * 20);
        blockIndent = Saturate(int64_t{IntegerOf(working.Get(F::kBlockIndent), version)} * 20);
        bullet = working.Get(F::kBullet).ToBoolean(version);
        colorIndex = ColorIndex(working.GetColorWord());
        working.UpdateTabStops();
        workingSource = source;
        haveWorking = true;
    };
    takeFormat(m_newFormat);

    int32_t largestRightMargin = 0;
    KVRenderCharacterLine* line = nullptr;
    bool lineDue = true;
    bool paragraphStart = true;
    int32_t x = 0;
    int32_t lineCapacity = 0;
    Node* breakNode = nullptr;
    int breakIndex = -1;
    // The advance of the space each wrapped line was cut at: it takes no room on the line, yet
    // the text's width counts it.
    std::vector<int32_t> cutSpace;

    for (Node* node = m_records.GetHead(); node; node = node->next) {
        KVRenderCharacterRecord& record = node->record;
        KVRenderActionObject* source = record.GetTextFormat();
        if (source && (!haveWorking || source != workingSource))
            takeFormat(source);

        if (lineDue) {
            if (line && paragraphStart)
                line->m_lastOfParagraph = 1;
            m_lines.push_back(std::make_unique<KVRenderCharacterLine>());
            line = m_lines.back().get();
            line->SetFormat(workingSource);
            line->m_alignCode = alignCode;
            int32_t bulletWidth = 0;
            if (paragraphStart && bullet)
                bulletWidth = MakeBullet(*line, node, blockIndent, leftMargin, colorIndex);
            const int32_t firstIndent = paragraphStart ? indent : 0;
            line->m_startX = Sum({firstIndent, blockIndent, leftMargin, bulletWidth});
            line->m_remainingWidth =
                Sum({usable, -int64_t{firstIndent}, -int64_t{rightMargin}, -int64_t{blockIndent}, -int64_t{leftMargin},
                     -int64_t{bulletWidth}});
            lineCapacity = line->m_remainingWidth;
            largestRightMargin = std::max(largestRightMargin, rightMargin);
            x = line->m_startX;
            line->m_width = x;
            breakNode = nullptr;
            breakIndex = -1;
            lineDue = false;
            paragraphStart = false;
        }

        record.m_leading = leading;
        record.m_colorIndex = colorIndex;
        if (record.m_flags & kRecordEndMarker) {
            record.m_advance = 0;
            record.m_width = 0;
        } else if (record.m_flags & kRecordTab) {
            int32_t advance = 0;
            for (int32_t stop : working.GetTabStopTwips()) {
                if (stop > x) {
                    advance = Sum({stop, -int64_t{x}});
                    break;
                }
            }
            record.m_advance = advance;
            record.m_width = advance;
        }

        if (wordWrap && !(record.m_flags & kUnbreakable)) {
            KVTypedPtrArray<KVRenderCharacterRecord>& records = line->GetRecords();
            if (line->m_remainingWidth >= record.m_advance) {
                if (record.m_flags & kRecordCollapsed) {
                    record.m_flags &= static_cast<uint16_t>(~kRecordCollapsed);
                    MeasureRecord(record, false);
                    record.m_leading = leading;
                    record.m_colorIndex = colorIndex;
                }
            } else if (records.GetSize() > 0) {
                Node* soft = nullptr;
                if (IsBreakSpace(record)) {
                    // A space that does not fit stays at the end of its line, without advance.
                    record.m_x = x;
                    records.Add(&record);
                    record.m_lineIndex = static_cast<uint16_t>(m_lines.size() - 1);
                    record.m_indexInLine = static_cast<uint16_t>(records.GetSize() - 1);
                    ++line->m_breakSpaceCount;
                    breakNode = node;
                    breakIndex = records.GetSize() - 1;
                }
                if (breakNode) {
                    // Cut after the last space; what followed it is laid out again on the next line.
                    records.SetSize(breakIndex + 1);
                    line->m_breakSpaceCount = 0;
                    for (int i = 0; i < records.GetSize(); ++i)
                        if (IsBreakSpace(*records[i]))
                            ++line->m_breakSpaceCount;
                    KVRenderCharacterRecord& space = breakNode->record;
                    x = space.m_x;
                    space.m_flags |= kRecordCollapsed | kRecordChanged;
                    cutSpace.resize(m_lines.size(), 0);
                    cutSpace.back() = space.m_advance;
                    space.m_width = 0;
                    space.m_advance = 0;
                    soft = m_records.InsertAfter(breakNode);
                    soft->record.SetTextFormat(space.GetTextFormat());
                } else {
                    soft = m_records.InsertBefore(node);
                    soft->record.SetTextFormat(source);
                }
                soft->record.m_code = kLineFeedCode;
                MeasureRecord(soft->record, false);
                soft->record.m_leading = leading;
                soft->record.m_colorIndex = colorIndex;
                soft->record.m_x = x;
                records.Add(&soft->record);
                soft->record.m_lineIndex = static_cast<uint16_t>(m_lines.size() - 1);
                soft->record.m_indexInLine = static_cast<uint16_t>(records.GetSize() - 1);
                line->m_width = x;
                line->m_remainingWidth = Sum({lineCapacity, -int64_t{x}, line->m_startX});
                lineDue = true;
                // The records after the soft break start from their own format again.
                haveWorking = false;
                node = soft;
                continue;
            }
        }

        record.m_x = x;
        if (!(record.m_flags & kRecordCollapsed)) {
            line->m_remainingWidth = Sum({line->m_remainingWidth, -int64_t{record.m_advance}});
            x = Sum({x, record.m_advance});
        }
        line->GetRecords().Add(&record);
        record.m_lineIndex = static_cast<uint16_t>(m_lines.size() - 1);
        record.m_indexInLine = static_cast<uint16_t>(line->GetRecords().GetSize() - 1);
        line->m_width = x;
        if (IsBreakSpace(record)) {
            ++line->m_breakSpaceCount;
            breakNode = node;
            breakIndex = line->GetRecords().GetSize() - 1;
        }
        if (record.m_flags & kRecordParagraphEnd) {
            lineDue = true;
            paragraphStart = true;
        } else if (record.m_flags & kRecordSoftBreak) {
            lineDue = true;
        }
    }

    // From version 8 the spaces that end a right or centred line take no room: the line's visible
    // text meets the edge or the middle.
    if (version >= 8) {
        for (const auto& each : m_lines) {
            if (each->m_alignCode != KVRenderCharacterLine::kAlignRight &&
                each->m_alignCode != KVRenderCharacterLine::kAlignCenter)
                continue;
            const KVTypedPtrArray<KVRenderCharacterRecord>& records = each->GetRecords();
            int64_t trailing = 0;
            for (int i = records.GetSize() - 1; i >= 0; --i) {
                const KVRenderCharacterRecord& record = *records[i];
                if (record.m_flags & kUnbreakable)
                    continue;
                if (!IsBreakSpace(record))
                    break;
                if (!(record.m_flags & kRecordCollapsed))
                    trailing += record.m_advance;
            }
            each->m_width = Sum({each->m_width, -trailing});
        }
    }

    // Horizontal extents.
    int32_t widest = 0;
    for (const auto& each : m_lines)
        widest = std::max(widest, each->m_width);
    m_textExtents = home;
    if (m_textExtents.left == kKVRectUnset)
        m_textExtents = KVRect(0, 0, 0, 0);
    if (mode >= 0 && !wordWrap)
        m_textExtents.right = Sum({m_textExtents.left, widest});

    if (!m_lines.empty())
        m_lines.back()->m_lastOfParagraph = 1;
    for (const auto& each : m_lines)
        AlignLine(*each);
    // The widest line as laid out, before alignment moves it (a line aligned out of a field too
    // narrow for it keeps its width); whole pixels, the fraction dropped.
    int32_t textWidth = widest;
    for (size_t n = 0; n < cutSpace.size() && n < m_lines.size(); ++n) {
        const KVRenderCharacterLine& each = *m_lines[n];
        const bool trimmed = version >= 8 && (each.m_alignCode == KVRenderCharacterLine::kAlignRight ||
                                              each.m_alignCode == KVRenderCharacterLine::kAlignCenter);
        if (!trimmed)
            textWidth = std::max(textWidth, Sum({each.m_width, cutSpace[n]}));
    }
    m_values[kTextWidth].SetInteger(std::max(0, textWidth) / 20);
    m_textExtents.right = Sum({m_textExtents.right, largestRightMargin});
}

void KVRenderActionTextField::AlignLine(KVRenderCharacterLine& line)
{
    KVTypedPtrArray<KVRenderCharacterRecord>& records = line.GetRecords();
    uint32_t code = line.m_alignCode;
    if (code == KVRenderCharacterLine::kAlignJustify && line.m_lastOfParagraph)
        code = KVRenderCharacterLine::kAlignLeft;
    const int32_t left = m_textExtents.left;
    const int32_t right = m_textExtents.right;
    if (code != KVRenderCharacterLine::kAlignJustify) {
        int32_t offset = left;
        if (code == KVRenderCharacterLine::kAlignRight)
            offset = Sum({right, -int64_t{line.m_width}});
        else if (code == KVRenderCharacterLine::kAlignCenter)
            offset = Sum({(int64_t{right} - line.m_width - left) / 2, left});
        for (int i = 0; i < records.GetSize(); ++i) {
            records[i]->m_x = Sum({records[i]->m_x, offset});
            if (offset != 0)
                records[i]->m_flags |= kRecordChanged;
        }
        line.m_left = Sum({line.m_startX, offset});
        for (Node* own = line.GetOwnRecords().GetHead(); own; own = own->next)
            own->record.m_x = Sum({own->record.m_x, offset});
        line.m_right = Sum({line.m_width, offset});
        return;
    } else {
        // Line widths are measured from the extents' left edge.
        const int32_t extra = Sum({right, -int64_t{left}, -int64_t{line.m_width}});
        // Spaces after the last visible glyph are trailing: they neither count nor widen.
        int trailingStart = records.GetSize();
        int trailing = 0;
        for (int i = records.GetSize() - 1; i >= 0; --i) {
            if (HasVisibleGlyph(*records[i]))
                break;
            trailingStart = i;
            if (IsBreakSpace(*records[i]))
                ++trailing;
        }
        const int32_t gaps = line.m_breakSpaceCount - trailing;
        const int64_t step = gaps > 0 ? int64_t{extra} * 65536 / gaps : 0;
        line.m_left = Sum({line.m_startX, left});
        int64_t accumulator = 0;
        for (int i = 0; i < records.GetSize(); ++i) {
            KVRenderCharacterRecord& record = *records[i];
            record.m_x = Sum({record.m_x, left, accumulator >> 16});
            record.m_flags |= kRecordChanged;
            if (record.m_flags & kUnbreakable)
                continue;
            if (i >= trailingStart) {
                if (IsBreakSpace(record))
                    record.m_advance = 0;
            } else if (!HasVisibleGlyph(record)) {
                record.m_advance = Saturate(int64_t{record.m_width} + (step >> 16));
                accumulator += step;
            }
        }
        for (Node* own = line.GetOwnRecords().GetHead(); own; own = own->next)
            own->record.m_x = Sum({own->record.m_x, left});
    }
    // A line ends after its last advance: a glyph reaching past it (an italic's or a Q's tail)
    // does not widen the text.
    int64_t sum = 0;
    for (int i = 0; i < records.GetSize(); ++i) {
        const KVRenderCharacterRecord& record = *records[i];
        if (record.m_flags & kUnbreakable)
            continue;
        if (!(record.m_flags & kRecordCollapsed))
            sum += record.m_advance;
    }
    line.m_right = Saturate(int64_t{line.m_left} + sum);
}

void KVRenderActionTextField::LayoutHeights()
{
    const int32_t visibleTop = m_visibleRect.top == kKVRectUnset ? 0 : m_visibleRect.top;
    int32_t y = visibleTop;
    // The text's height ends at the last line that holds more than the end marker; a text of one
    // such line keeps that line's leading, longer texts drop the last line's.
    int32_t contentBottom = visibleTop;
    int32_t lastLeading = 0;
    size_t contentLines = 0;
    for (size_t n = 0; n < m_lines.size(); ++n) {
        KVRenderCharacterLine& line = *m_lines[n];
        KVTypedPtrArray<KVRenderCharacterRecord>& records = line.GetRecords();
        int32_t height = 0, ascent = 0, descent = 0, leading = 0;
        bool endOnly = true;
        for (int i = 0; i < records.GetSize(); ++i) {
            const KVRenderCharacterRecord& record = *records[i];
            if (!(record.m_flags & kRecordEndMarker))
                endOnly = false;
            const KVRenderActionTextFormat& format = FormatOf(record);
            const int32_t size = record.m_size != 0 ? record.m_size : SizeTwips(format);
            const KVRenderFontDef* font = GlyphFont(format);
            const int32_t a = font ? Saturate(int64_t{font->GetAscent()} * size / 1024) : size;
            const int32_t d = font ? Saturate(int64_t{font->GetDescent()} * size / 1024) : 0;
            if (int64_t{a} + d > height) {
                height = Saturate(int64_t{a} + d);
                ascent = a;
                descent = d;
            }
            // Leading may be negative: lines then overlap.
            if (std::abs(int64_t{record.m_leading}) > std::abs(int64_t{leading}))
                leading = record.m_leading;
        }
        line.m_top = y;
        line.m_height = height;
        line.m_bottom = Saturate(int64_t{y} + height);
        auto place = [&](KVRenderCharacterRecord& record) {
            const int32_t baseline = Saturate(int64_t{y} + ascent);
            if (record.m_top != y || record.m_bottom != line.m_bottom || record.m_baseline != baseline)
                record.m_flags |= kRecordChanged;
            record.m_top = y;
            record.m_bottom = line.m_bottom;
            record.m_baseline = baseline;
            record.m_descent = descent;
        };
        for (int i = 0; i < records.GetSize(); ++i)
            place(*records[i]);
        for (Node* own = line.GetOwnRecords().GetHead(); own; own = own->next)
            place(own->record);
        if (!endOnly) {
            ++contentLines;
            contentBottom = line.m_bottom;
            lastLeading = leading;
        }
        y = Saturate(int64_t{y} + height + leading);
    }
    int64_t textHeight = int64_t{contentBottom} - visibleTop;
    if (contentLines == 1)
        textHeight += lastLeading;
    textHeight = std::max<int64_t>(0, textHeight);
    m_textExtents.top = visibleTop;
    m_textExtents.bottom = Saturate(visibleTop + textHeight);
    // Whole pixels, the fraction dropped.
    m_values[kTextHeight].SetInteger(Saturate(textHeight / 20));
}

// ---- geometry ----

void KVRenderActionTextField::FitToText(int mode)
{
    if (!(m_textExtents == m_visibleRect))
        Invalidate();
    m_visibleRect = m_textExtents;
    m_fieldBounds = m_textExtents;
    m_fieldBounds.InflateRect(kGutter, kGutter);
    // The fitted rectangle keeps the field rectangle's left edge, right edge or middle (a half
    // twip dropped toward zero), in the field's own space: the field itself stays where it is.
    int64_t baseX = 0;
    if (m_definitionBounds.left != kKVRectUnset && !m_values[kWordWrap].ToBoolean(Version())) {
        const int64_t width = int64_t{m_fieldBounds.right} - m_fieldBounds.left;
        int64_t left = m_definitionBounds.left;
        if (mode == 1)
            left = m_definitionBounds.right - width;
        else if (mode == 2)
            left = (int64_t{m_definitionBounds.left} + m_definitionBounds.right - width) / 2;
        baseX = left - m_fieldBounds.left;
    }
    m_scrollBase = KVPoint(Saturate(baseX), 0);
    m_fieldBounds.OffsetRect(m_scrollBase.x, 0);
    m_visibleRect.OffsetRect(m_scrollBase.x, 0);
    // The fit becomes the field's rectangle, which the next fit starts from; a field sized only
    // for host editing keeps its own, to be in its place again when editing ends.
    if (!m_autoSizeForced && m_definitionBounds.left != kKVRectUnset)
        m_definitionBounds = m_fieldBounds;
    UpdateParentGeometry();
}

void KVRenderActionTextField::Relayout(bool redrawChanged)
{
    m_fitPending = false;
    LayoutLines();
    LayoutHeights();
    const int mode = GetAutoSizeMode();
    bool moved = false;
    if (mode >= 0) {
        const KVRect before = m_visibleRect;
        FitToText(mode);
        moved = !(before == m_visibleRect);
    } else if (m_changes & kChangeAutoSize) {
        ResetGeometryToDefinition();
        UpdateParentGeometry();
    }
    UpdateScrollLimits();
    if (moved)
        Invalidate();
    else if (redrawChanged)
        RedrawChangedLines();
    if (m_current)
        ScrollIntoView(m_current);
    UpdateCaret();
    SendScrollerForUserChange();
    m_changes &= ~(kChangeText | kChangeFormat | kChangeLayout | kChangeAutoSize);
}

KVPoint KVRenderActionTextField::GetScrollOrigin() const
{
    return KVPoint(Saturate(int64_t{m_scrollBase.x} + m_scrollOffset.x),
                   Saturate(int64_t{m_scrollBase.y} + m_scrollOffset.y));
}

void KVRenderActionTextField::UpdateScrollLimits()
{
    const int version = Version();
    const int32_t lineCount = static_cast<int32_t>(m_lines.size());
    const int32_t visibleHeight = m_visibleRect.top == kKVRectUnset ? 0 : Sum({m_visibleRect.bottom, -int64_t{m_visibleRect.top}});
    int32_t fitting = 0;
    if (lineCount > 0) {
        // The last lines that fit above the last line's bottom, an empty last line's too.
        const int32_t bottom = m_lines.back()->m_bottom;
        for (int32_t i = lineCount - 1; i >= 0; --i) {
            if (int64_t{bottom} - m_lines[size_t(i)]->m_top > visibleHeight && fitting > 0)
                break;
            ++fitting;
        }
    }
    const int32_t maxScroll = std::max(1, lineCount - fitting + 1);
    int32_t maxHScroll = 0;
    if (!m_values[kWordWrap].ToBoolean(version)) {
        // How far the widest line reaches past the visible width.
        int32_t widest = 0;
        for (const auto& line : m_lines)
            widest = std::max(widest, Sum({line->m_right, -int64_t{m_textExtents.left}}));
        const int32_t visibleWidth = m_visibleRect.left == kKVRectUnset ? 0 : Sum({m_visibleRect.right, -int64_t{m_visibleRect.left}});
        int64_t w = int64_t{std::max(widest, Saturate(int64_t{m_textExtents.right} - m_textExtents.left))} - visibleWidth;
        // An input field may scroll a quarter of its width past its text, less what the text
        // falls short of the width.
        if (w <= 0)
            w = int64_t{widest} - visibleWidth;
        if (IsInputField())
            w += visibleWidth / 4;
        maxHScroll = w > 20 ? Saturate(w / 20) : 0;
    }
    if (m_values[kMaxScroll].AsInteger(version) != maxScroll) {
        m_values[kMaxScroll].SetInteger(maxScroll);
        m_scrollChanged = true;
    }
    if (m_values[kMaxHScroll].AsInteger(version) != maxHScroll) {
        m_values[kMaxHScroll].SetInteger(maxHScroll);
        m_scrollChanged = true;
    }
    int32_t scroll = std::clamp(m_values[kScroll].AsInteger(version), 1, maxScroll);
    if (m_values[kScroll].AsInteger(version) != scroll) {
        m_values[kScroll].SetInteger(scroll);
        m_scrollChanged = true;
    }
    UpdateBottomScroll();
    m_values[kHScroll].SetInteger(-m_scrollOffset.x / 20);
}

void KVRenderActionTextField::RedrawChangedLines()
{
    bool changed = false;
    for (const auto& line : m_lines) {
        KVTypedPtrArray<KVRenderCharacterRecord>& records = line->GetRecords();
        for (int i = 0; i < records.GetSize(); ++i) {
            if (records[i]->m_flags & kRecordChanged) {
                records[i]->m_flags &= static_cast<uint16_t>(~kRecordChanged);
                changed = true;
            }
        }
    }
    if (changed)
        Invalidate();
}
