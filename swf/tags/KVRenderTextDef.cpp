// KVRenderTextDef: the record, text records read and written, layout and the hooks.
#include "swf/tags/KVRenderTextDef.h"

#include <algorithm>
#include <numeric>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/model/KVRenderControlTag.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"

KV_IMPLEMENT_SERIAL(KVRenderTextDef, KVRenderDefinition, kTagDefineText, kKVTagSchema)

namespace {

constexpr uint8_t kRecordStart = 0x80;
constexpr uint8_t kHasFont = 0x08;
constexpr uint8_t kHasColor = 0x04;
constexpr uint8_t kHasYOffset = 0x02;
constexpr uint8_t kHasXOffset = 0x01;
// The glyph count of a record is one byte.
constexpr size_t kMaxGlyphsPerRecord = 255;

// (value × height) >> 10: a 1024-unit metric at the record's height, rounded toward minus infinity.
int32_t Scale(int64_t value, int64_t height)
{
    return static_cast<int32_t>((value * height) >> 10);
}

bool IsLineBreak(char16_t ch)
{
    return ch == u'\r' || ch == u'\n';
}

} // namespace

int64_t KVRenderTextRecord::SumOfAdvances() const
{
    return std::accumulate(m_advances.begin(), m_advances.end(), int64_t{0});
}

KVRenderTextDef::KVRenderTextDef()
{
    SetKind(kTagDefineText);
}

KVRenderTextDef::~KVRenderTextDef() = default;

// ---- the record ----

void KVRenderTextDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetTagLength() == 0)
            RebuildTagData();
        if (SerializeMarkedHeader(ar))
            ar.WriteObject(m_csmSettings.get());
        WriteSWFRectRecord(ar, GetBoundsRect());
        if (GetTagLength() != 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    SetKind(item ? static_cast<uint16_t>(item->m_id) : static_cast<uint16_t>(kTagNone));
    if (SerializeMarkedHeader(ar))
        SetCSMSettings(ReadSideTagObject<KVRenderTextCSMSettings>(ar));
    KVRect bounds;
    ReadSWFRectRecord(ar, bounds);
    SetBounds(bounds);
    m_defineText2 = GetKind() == kTagDefineText2;
    ReadRestAsTagData(ar);
    m_records.clear();
}

void KVRenderTextDef::ParseBody()
{
    m_records.clear();
    if (GetTagLength() == 0)
        return;
    KVMemoryFile file(const_cast<uint8_t*>(GetTagData()), GetTagLength(), false);
    KVArchive ar(&file, KVArchive::modeLoad | KVArchive::modeSWF | KVArchive::modeNoClose);
    ar.SetAlpha(m_defineText2);
    // A damaged body keeps the records read before the damage.
    try {
        ReadSWFMatrix(ar, m_textMatrix);
        ReadRecords(ar);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
}

void KVRenderTextDef::ReadRecords(KVArchive& ar)
{
    const int glyphBits = ar.ReadByte();
    const int advanceBits = ar.ReadByte();
    if (glyphBits > 32 || advanceBits > 32)
        return;
    KVRenderTextRecord previous;
    bool first = true;
    for (;;) {
        const uint8_t style = ar.ReadByte();
        if (style == 0 || !(style & kRecordStart))
            return;
        auto record = std::make_unique<KVRenderTextRecord>();
        record->m_fontId = previous.m_fontId;
        record->m_color = previous.m_color;
        record->m_y = previous.m_y;
        record->m_height = previous.m_height;
        record->m_x = first ? 0 : static_cast<int32_t>(previous.m_x + previous.SumOfAdvances());
        if (style & kHasFont) {
            record->m_fontIdPosition = static_cast<uint32_t>(ar.GetPosition());
            record->m_fontId = ar.ReadWord();
        }
        if (style & kHasColor)
            record->m_color = ar.ReadColor();
        if (style & kHasXOffset)
            record->m_x = static_cast<int16_t>(ar.ReadWord());
        if (style & kHasYOffset)
            record->m_y = static_cast<int16_t>(ar.ReadWord());
        if (style & kHasFont)
            record->m_height = ar.ReadWord();
        const int count = ar.ReadByte();
        record->m_glyphs.resize(static_cast<size_t>(count));
        record->m_advances.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            record->m_glyphs[static_cast<size_t>(i)] = glyphBits ? static_cast<int32_t>(ar.ReadUBits(glyphBits)) : 0;
            record->m_advances[static_cast<size_t>(i)] = advanceBits ? ar.ReadSBits(advanceBits) : 0;
        }
        previous.m_fontId = record->m_fontId;
        previous.m_color = record->m_color;
        previous.m_x = record->m_x;
        previous.m_y = record->m_y;
        previous.m_height = record->m_height;
        previous.m_advances = record->m_advances;
        first = false;
        m_records.push_back(std::move(record));
    }
}

bool KVRenderTextDef::RebuildTagData()
{
    std::vector<uint32_t> positions;
    std::vector<uint8_t> body = BuildBody(&positions);
    KVRenderDefinition::SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    // The font ids now live where the new body put them.
    for (size_t i = 0; i < m_records.size() && i < positions.size(); ++i)
        m_records[i]->m_fontIdPosition = positions[i];
    return true;
}

std::vector<uint8_t> KVRenderTextDef::BuildBody(std::vector<uint32_t>* fontIdPositions) const
{
    KVMemoryFile file(1024);
    {
        KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeSWF | KVArchive::modeNoClose);
        ar.SetAlpha(m_defineText2);
        WriteSWFMatrix(ar, m_textMatrix);
        WriteRecords(ar, fontIdPositions);
        ar.Flush();
    }
    std::vector<uint8_t> body(static_cast<size_t>(file.GetLength()));
    file.Seek(0, 0);
    if (!body.empty())
        file.Read(body.data(), body.size());
    return body;
}

void KVRenderTextDef::WriteRecords(KVArchive& ar, std::vector<uint32_t>* fontIdPositions) const
{
    uint32_t largestGlyph = 0;
    int advanceBits = 0;
    for (const auto& record : m_records) {
        for (int32_t glyph : record->m_glyphs)
            largestGlyph = std::max(largestGlyph, static_cast<uint32_t>(glyph));
        for (int32_t advance : record->m_advances)
            advanceBits = std::max(advanceBits, KVArchive::CountBitsSigned(advance));
    }
    const int glyphBits = KVArchive::CountBitsUnsigned(largestGlyph);
    ar.WriteByte(static_cast<uint8_t>(glyphBits));
    ar.WriteByte(static_cast<uint8_t>(advanceBits));

    bool first = true;
    int32_t fontId = 0;
    int32_t height = 0;
    uint32_t color = 0x000000FF;
    int64_t nextX = 0;
    int32_t y = 0;
    for (const auto& record : m_records) {
        // A record of more glyphs than its count byte holds goes out as several; the later parts
        // continue where the earlier ended, so they need no new style.
        const size_t total = record->m_glyphs.size();
        size_t done = 0;
        do {
            const size_t count = std::min(total - done, kMaxGlyphsPerRecord);
            uint8_t style = kRecordStart;
            const int32_t x = done == 0 ? record->m_x : static_cast<int32_t>(nextX);
            if (first || record->m_fontId != fontId || record->m_height != height)
                style |= kHasFont;
            if (record->m_color != color)
                style |= kHasColor;
            if (x != nextX)
                style |= kHasXOffset;
            if (record->m_y != y)
                style |= kHasYOffset;
            ar.WriteByte(style);
            if (fontIdPositions && done == 0)
                fontIdPositions->push_back((style & kHasFont) ? static_cast<uint32_t>(ar.GetPosition()) : 0);
            if (style & kHasFont)
                ar.WriteWord(static_cast<uint16_t>(record->m_fontId));
            if (style & kHasColor)
                ar.WriteColor(record->m_color);
            if (style & kHasXOffset)
                ar.WriteWord(static_cast<uint16_t>(x));
            if (style & kHasYOffset)
                ar.WriteWord(static_cast<uint16_t>(record->m_y));
            if (style & kHasFont)
                ar.WriteWord(static_cast<uint16_t>(record->m_height));
            ar.WriteByte(static_cast<uint8_t>(count));
            int64_t advances = 0;
            for (size_t i = done; i < done + count; ++i) {
                if (glyphBits)
                    ar.WriteBits(record->m_glyphs[i], glyphBits);
                if (advanceBits)
                    ar.WriteBits(i < record->m_advances.size() ? record->m_advances[i] : 0, advanceBits);
                advances += i < record->m_advances.size() ? record->m_advances[i] : 0;
            }
            ar.FlushBits();
            first = false;
            fontId = record->m_fontId;
            height = record->m_height;
            color = record->m_color;
            y = record->m_y;
            nextX = x + advances;
            done += count;
        } while (done < total);
    }
    ar.WriteByte(0);
}

// ---- instances ----

void KVRenderTextDef::AttachFonts()
{
    for (const auto& record : m_records) {
        KVRenderDefinition* definition = LookupCharacter(record->m_fontId);
        record->m_font = definition && definition->IsKindOf(KV_RUNTIME_CLASS(KVRenderFontDef))
            ? static_cast<KVRenderFontDef*>(definition) : nullptr;
        if (record->m_font)
            record->m_font->AttachInstance();
    }
}

void KVRenderTextDef::DetachFonts()
{
    for (const auto& record : m_records) {
        if (record->m_font)
            record->m_font->DetachInstance();
        record->m_font = nullptr;
    }
}

void KVRenderTextDef::AttachInstance()
{
    if (GetInstanceUses() == 0) {
        if (GetTagLength() != 0)
            ParseBody();
        AttachFonts();
    }
    KVRenderDefinition::AttachInstance();
}

void KVRenderTextDef::DetachInstance()
{
    // Done before the base call, which may delete this text.
    if (GetInstanceUses() == 1) {
        DetachFonts();
        if (GetTagLength() != 0)
            m_records.clear();
    }
    KVRenderDefinition::DetachInstance();
}

void KVRenderTextDef::WithRecords(const std::function<void()>& fn)
{
    const bool parseForCall = m_records.empty() && GetTagLength() != 0;
    if (parseForCall)
        ParseBody();
    fn();
    if (parseForCall)
        m_records.clear();
}

// ---- layout ----

KVRenderFontDef* KVRenderTextDef::SetFont(KVRenderFontDef* font)
{
    KVRenderFontDef* previous = m_currentFont;
    m_currentFont = font;
    return previous;
}

KVRenderTextRecord* KVRenderTextDef::AddText(int32_t x, int32_t y, const KVString& text)
{
    return AddTextLines(x, y, text.GetString(), text.GetLength());
}

KVRenderTextRecord* KVRenderTextDef::AddTextLines(int32_t x, int32_t y, const char16_t* characters, int count)
{
    KVRenderFontDef* font = m_currentFont;
    if (!font || m_height == 0 || !characters || count <= 0)
        return nullptr;
    font->AttachInstance();
    const int64_t h = m_height;
    const int32_t ascent = font->GetAscent();
    const int32_t descent = font->GetDescent();
    int64_t baseline = y;
    switch (m_anchor) {
    case kAnchorTop: baseline = y + Scale(ascent, h); break;
    case kAnchorMiddle: baseline = y + Scale((ascent - descent) / 2, h); break;
    case kAnchorBottom: baseline = y - Scale(descent, h); break;
    default: break;
    }
    const int64_t lineSum = int64_t{ascent} + descent + font->GetLeading();
    const int64_t lineStep = lineSum > 0 ? Scale(lineSum, h) : h;

    KVRenderTextRecord* firstAdded = nullptr;
    auto addRecord = [&](int from, int to) {
        auto record = std::make_unique<KVRenderTextRecord>();
        record->m_font = nullptr;
        record->m_fontId = font->GetCharacterId();
        record->m_color = m_color;
        record->m_height = m_height;
        record->m_x = x;
        record->m_y = static_cast<int32_t>(baseline);
        record->m_anchor = m_anchor;
        record->m_alignment = m_alignment;
        int64_t pen = x;
        for (int i = from; i < to; ++i) {
            const char16_t ch = characters[i];
            if (ch == u'\t') {
                if (m_tabWidth == 0)
                    continue;
                const int64_t next = ((pen + m_tabWidth) / m_tabWidth) * m_tabWidth;
                const int64_t jump = next - pen;
                if (!record->m_advances.empty())
                    record->m_advances.back() = static_cast<int32_t>(record->m_advances.back() + jump);
                else
                    record->m_x = static_cast<int32_t>(record->m_x + jump);
                pen = next;
                continue;
            }
            const int index = font->GetGlyphIndex(ch);
            int32_t advance = Scale(font->GetAdvance(index), h);
            if (advance == 0)
                advance = m_height;
            record->m_glyphs.push_back(index);
            record->m_advances.push_back(advance);
            pen += advance;
        }
        if (m_alignment == kAlignRight)
            record->m_x = static_cast<int32_t>(2 * int64_t{x} - pen);
        else if (m_alignment == kAlignCenter)
            record->m_x = static_cast<int32_t>(x - (pen - x) / 2);
        baseline += lineStep;
        if (!firstAdded)
            firstAdded = record.get();
        m_records.push_back(std::move(record));
    };

    int pos = 0;
    while (pos < count) {
        if (IsLineBreak(characters[pos])) {
            ++pos;
            continue;
        }
        int end = pos;
        while (end < count && !IsLineBreak(characters[end]))
            ++end;
        addRecord(pos, end);
        pos = end;
    }
    if (IsLineBreak(characters[count - 1]))
        addRecord(count, count);

    font->DetachInstance();
    ComputeBounds();
    return firstAdded;
}

KVRect KVRenderTextDef::GetRecordBounds(const KVRenderTextRecord& record) const
{
    KVRenderDefinition* definition = LookupCharacter(record.m_fontId);
    if (!definition || !definition->IsKindOf(KV_RUNTIME_CLASS(KVRenderFontDef)))
        return KVRect();
    auto* font = static_cast<KVRenderFontDef*>(definition);
    font->AttachInstance();
    const int64_t h = record.m_height;
    KVRect bounds;
    int64_t x = record.m_x;
    for (size_t i = 0; i < record.m_glyphs.size(); ++i) {
        const KVRect glyph = font->GetGlyphBounds(record.m_glyphs[i]);
        KVRect box(Scale(glyph.left, h), -Scale(font->GetAscent(), h), Scale(glyph.right, h),
                   Scale(font->GetDescent(), h));
        box.OffsetRect(static_cast<int32_t>(x), record.m_y);
        bounds.UnionWith(box);
        x += i < record.m_advances.size() ? record.m_advances[i] : 0;
    }
    font->DetachInstance();
    bounds.IncludePoint(KVPoint(record.m_x, record.m_y));
    return bounds;
}

void KVRenderTextDef::ComputeBounds()
{
    KVRect bounds;
    for (const auto& record : m_records) {
        const KVRect recordBounds = GetRecordBounds(*record);
        if (recordBounds.IsEmpty())
            continue;
        KVRect mapped;
        m_textMatrix.TransformRect(mapped, recordBounds);
        bounds.UnionWith(mapped);
    }
    SetBounds(bounds);
}

// ---- side settings and hooks ----

void KVRenderTextDef::SetCSMSettings(KVRenderTextCSMSettings* settings)
{
    m_csmSettings.reset(settings);
    AdoptSide(m_csmSettings.get());
}

void KVRenderTextDef::ClearMarks()
{
    KVRenderDefinition::ClearMarks();
    ClearSideMarks(m_csmSettings.get());
}

void KVRenderTextDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    RemapSide(m_csmSettings.get(), idMap);
    WithRecords([&] {
        for (const auto& record : m_records) {
            record->m_fontId = RemapId(idMap, record->m_fontId);
            // The stored body carries the id too, at the position it was read from.
            if (record->m_fontIdPosition != 0)
                PatchTagWord(static_cast<uint16_t>(record->m_fontId), record->m_fontIdPosition);
        }
    });
}

void KVRenderTextDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten) || HasDefinitionFlag(kCollected) || !GetDictionary())
        return;
    if (m_csmSettings) {
        m_csmSettings->SetCharacterId(GetCharacterId());
        list.Push(m_csmSettings.get());
    }
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    WithRecords([&] {
        for (const auto& record : m_records) {
            if (KVRenderDefinition* font = LookupCharacter(record->m_fontId))
                font->CollectDependencies(list, nameFilter);
        }
    });
}

KVRenderDefinition* KVRenderTextDef::Clone() const
{
    auto* copy = new KVRenderTextDef;
    copy->CopyFrom(*this);
    copy->m_defineText2 = m_defineText2;
    copy->m_textMatrix = m_textMatrix;
    // A text laid out in code has no body to carry its records over: the clone gets one.
    if (GetTagLength() == 0 && !m_records.empty()) {
        std::vector<uint8_t> body = BuildBody();
        copy->KVRenderDefinition::SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    }
    if (m_csmSettings)
        copy->SetCSMSettings(static_cast<KVRenderTextCSMSettings*>(m_csmSettings->Clone()));
    return copy;
}
