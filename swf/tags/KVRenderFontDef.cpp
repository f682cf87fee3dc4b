// KVRenderFontDef: the record, the glyph data's lifetime, the queries and the hooks.
#include "swf/tags/KVRenderFontDef.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/tags/KVRenderFontSideTags.h"

KV_IMPLEMENT_SERIAL(KVRenderFontDef, KVRenderDefinition, kTagDefineFont, kKVTagSchema)

namespace {

struct FlagBit {
    uint8_t recordBit;
    uint32_t fontFlag;
};

// The DefineFont2/3 flags byte, most significant bit first.
constexpr FlagBit kFont2Bits[] = {
    {0x80, KVRenderFontDef::kHasLayout}, {0x40, KVRenderFontDef::kShiftJIS},  {0x20, KVRenderFontDef::kSmallText},
    {0x10, KVRenderFontDef::kANSI},      {0x08, KVRenderFontDef::kWideOffsets}, {0x04, KVRenderFontDef::kWideCodes},
    {0x02, KVRenderFontDef::kItalic},    {0x01, KVRenderFontDef::kBold},
};

// The DefineFontInfo flags byte (two reserved bits on top).
constexpr FlagBit kFontInfoBits[] = {
    {0x20, KVRenderFontDef::kSmallText}, {0x10, KVRenderFontDef::kShiftJIS}, {0x08, KVRenderFontDef::kANSI},
    {0x04, KVRenderFontDef::kItalic},    {0x02, KVRenderFontDef::kBold},     {0x01, KVRenderFontDef::kWideCodes},
};

template <size_t N>
uint32_t MapFlags(const FlagBit (&bits)[N], uint8_t byte)
{
    uint32_t flags = 0;
    for (const FlagBit& bit : bits) {
        if (byte & bit.recordBit)
            flags |= bit.fontFlag;
    }
    return flags;
}

KVString ReadLatin1(KVArchive& ar, uint32_t length)
{
    // Each byte is one character (code 0-255); authoring tools count the name's terminating zero
    // in its length, which is no part of the name.
    std::vector<uint8_t> bytes = ar.ReadAllocated(length);
    while (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    KVString name;
    for (uint8_t b : bytes)
        name += static_cast<char16_t>(b);
    return name;
}

// A read-only archive over stored bytes.
struct BodyReader {
    BodyReader(const uint8_t* bytes, uint32_t length)
        : file(const_cast<uint8_t*>(bytes), length, false), ar(&file, KVArchive::modeLoad | KVArchive::modeSWF | KVArchive::modeNoClose)
    {
    }
    KVMemoryFile file;
    KVArchive ar;
};

} // namespace

KVRenderFontDef::KVRenderFontDef() : m_codeTable(10)
{
    SetKind(kTagDefineFont2);
    m_codeTable.InitHashTable(kCodeTableHashSize);
}

KVRenderFontDef::~KVRenderFontDef()
{
    FreeGlyphs();
}

// ---- flags ----

void KVRenderFontDef::SetFlagsFromDefineFont2(uint8_t flags)
{
    m_fontFlags = (m_fontFlags & kVersion1Body) | MapFlags(kFont2Bits, flags);
}

void KVRenderFontDef::SetFlagsFromFontInfo(uint8_t flags)
{
    m_fontFlags = (m_fontFlags & kVersion1Body) | MapFlags(kFontInfoBits, flags);
}

uint8_t KVRenderFontDef::GetDefineFont2FlagsByte() const
{
    uint8_t byte = 0;
    for (const FlagBit& bit : kFont2Bits) {
        if (m_fontFlags & bit.fontFlag)
            byte |= bit.recordBit;
    }
    return byte;
}

// ---- the record ----

void KVRenderFontDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetTagLength() == 0)
            RebuildTagData();
        if (SerializeMarkedHeader(ar)) {
            ar.WriteObject(m_fontInfo.get());
            ar.WriteObject(m_alignZones.get());
        }
        if (GetTagLength() != 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    SetKind(item ? static_cast<uint16_t>(item->m_id) : static_cast<uint16_t>(kTagNone));
    if (SerializeMarkedHeader(ar)) {
        SetFontInfo(ReadSideTagObject<KVRenderFontInfoDef>(ar));
        SetAlignZones(ReadSideTagObject<KVRenderFontAlignZonesDef>(ar));
    }
    if (GetKind() == kTagDefineFont)
        m_fontFlags |= kVersion1Body;
    std::vector<uint8_t> body = ar.ReadRestOfTag();
    SetTagData(body.data(), static_cast<uint32_t>(body.size()));
}

void KVRenderFontDef::SetTagData(const uint8_t* bytes, uint32_t length)
{
    KVRenderDefinition::SetTagData(bytes, length);
    ParseHeader();
}

void KVRenderFontDef::ParseHeader()
{
    if ((m_fontFlags & kVersion1Body) || GetKind() == kTagDefineFont || GetTagLength() < 3)
        return;
    BodyReader reader(GetTagData(), GetTagLength());
    try {
        const uint8_t flags = reader.ar.ReadByte();
        reader.ar.ReadByte();   // language code: kept only from DefineFontInfo2
        const uint8_t nameLength = reader.ar.ReadByte();
        KVString name = ReadLatin1(reader.ar, nameLength);
        SetFlagsFromDefineFont2(flags);
        m_fontName = name;
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
}

// ---- glyph data ----

void KVRenderFontDef::AttachInstance()
{
    if (GetInstanceUses() == 0 && GetTagLength() != 0 && !m_parsed)
        ParseGlyphs();
    KVRenderDefinition::AttachInstance();
}

void KVRenderFontDef::DetachInstance()
{
    // Freed before the base call, which may delete this font.
    if (GetInstanceUses() == 1 && GetTagLength() != 0)
        FreeGlyphs();
    KVRenderDefinition::DetachInstance();
}

void KVRenderFontDef::ClearGlyphs()
{
    if (GetInstanceUses() == 0 && GetTagLength() != 0)
        FreeGlyphs();
}

void KVRenderFontDef::FreeGlyphs()
{
    for (KVRenderShapeDef* glyph : m_glyphs)
        glyph->Release();
    m_glyphs.clear();
    m_codeTable.RemoveAll();
    m_codeTable.InitHashTable(kCodeTableHashSize);
    m_advances.clear();
    m_glyphBounds.clear();
    m_kerning.clear();
    m_parsed = false;
}

void KVRenderFontDef::AddGlyphBytes(const uint8_t* bytes, uint32_t length)
{
    auto* shape = new KVRenderShapeDef(static_cast<int32_t>(m_glyphs.size()), KVRect(), nullptr);
    shape->SetHasStyles(false);
    shape->SetTagData(bytes, length);
    shape->EnableUndo();
    shape->AddRef();
    shape->ModifyDefinitionFlags(0, kCountedOnce);
    m_glyphs.push_back(shape);
}

void KVRenderFontDef::ParseGlyphs()
{
    FreeGlyphs();
    BodyReader reader(GetTagData(), GetTagLength());
    // A damaged body keeps what was read before the damage.
    try {
        if (m_fontFlags & kVersion1Body) {
            ReadDefineFont(reader.ar, GetTagLength());
            ApplyFontInfo();
        } else {
            ReadDefineFont2(reader.ar, GetTagLength());
        }
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    m_parsed = true;
}

void KVRenderFontDef::ReadDefineFont(KVArchive& ar, uint32_t bodyLength)
{
    if (bodyLength < 2)
        return;
    const uint32_t first = ar.ReadWord();
    const uint32_t count = first / 2;
    std::vector<uint32_t> offsets(count);
    if (count != 0)
        offsets[0] = first;
    for (uint32_t i = 1; i < count; ++i)
        offsets[i] = ar.ReadWord();
    const uint8_t* body = GetTagData();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t start = std::min(offsets[i], bodyLength);
        const uint32_t end = std::clamp(i + 1 < count ? offsets[i + 1] : bodyLength, start, bodyLength);
        AddGlyphBytes(body + start, end - start);
    }
}

void KVRenderFontDef::ReadDefineFont2(KVArchive& ar, uint32_t bodyLength)
{
    const uint8_t flags = ar.ReadByte();
    ar.ReadByte();
    const uint8_t nameLength = ar.ReadByte();
    m_fontName = ReadLatin1(ar, nameLength);
    SetFlagsFromDefineFont2(flags);
    const bool wideOffsets = (m_fontFlags & kWideOffsets) != 0;
    const bool wideCodes = (m_fontFlags & kWideCodes) != 0;

    const uint32_t count = ar.ReadWord();
    const uint64_t table = ar.GetPosition();
    std::vector<uint64_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i)
        offsets[i] = table + (wideOffsets ? ar.ReadDWord() : ar.ReadWord());
    const uint64_t codeTable = table + (wideOffsets ? ar.ReadDWord() : ar.ReadWord());

    // The last glyph ends where the code table starts, when that lies after it.
    const uint64_t glyphsEnd = count != 0 && codeTable >= offsets[count - 1] && codeTable <= bodyLength
        ? codeTable : bodyLength;
    const uint8_t* body = GetTagData();
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t start = std::min<uint64_t>(offsets[i], bodyLength);
        const uint64_t end = std::clamp<uint64_t>(i + 1 < count ? offsets[i + 1] : glyphsEnd, start, bodyLength);
        AddGlyphBytes(body + start, static_cast<uint32_t>(end - start));
    }

    ar.Seek(static_cast<int64_t>(codeTable), 0);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t code = wideCodes ? ar.ReadWord() : ar.ReadByte();
        m_codeTable.SetAt(code, k);
    }
    if (!HasLayout())
        return;
    m_ascent = ar.ReadWord();
    m_descent = ar.ReadWord();
    m_leading = static_cast<int16_t>(ar.ReadWord());
    m_advances.resize(count);
    for (int32_t& advance : m_advances)
        advance = static_cast<int16_t>(ar.ReadWord());
    m_glyphBounds.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        ReadSWFRectRecord(ar, m_glyphBounds[i]);
        m_glyphs[i]->SetBounds(m_glyphBounds[i]);
    }
    const uint32_t kerningCount = ar.ReadWord();
    for (uint32_t i = 0; i < kerningCount; ++i) {
        KVRenderKerningPair pair;
        pair.first = wideCodes ? ar.ReadWord() : ar.ReadByte();
        pair.second = wideCodes ? ar.ReadWord() : ar.ReadByte();
        pair.adjustment = static_cast<int16_t>(ar.ReadWord());
        m_kerning.push_back(pair);
    }
}

void KVRenderFontDef::ApplyFontInfo()
{
    if (!m_fontInfo || m_fontInfo->GetTagLength() == 0)
        return;
    BodyReader reader(m_fontInfo->GetTagData(), m_fontInfo->GetTagLength());
    KVArchive& ar = reader.ar;
    const uint8_t nameLength = ar.ReadByte();
    m_fontName = ReadLatin1(ar, nameLength);
    const uint8_t flags = ar.ReadByte();
    SetFlagsFromFontInfo(flags);
    if (m_fontInfo->GetKind() == kTagDefineFontInfo2)
        m_language = ar.ReadByte();
    const bool wide = (flags & 0x01) != 0;
    for (size_t k = 0; k < m_glyphs.size(); ++k)
        m_codeTable.SetAt(wide ? ar.ReadWord() : ar.ReadByte(), static_cast<uint32_t>(k));
}

// ---- queries ----

int32_t KVRenderFontDef::GetAdvance(int index) const
{
    if (m_advances.empty())
        return 0;
    if (index < 0 || static_cast<size_t>(index) >= m_advances.size())
        index = 0;
    return ToEmUnits(m_advances[static_cast<size_t>(index)]);
}

KVRect KVRenderFontDef::GetGlyphBounds(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_glyphBounds.size())
        return KVRect(0, 0, 0, 0);
    const KVRect& r = m_glyphBounds[static_cast<size_t>(index)];
    return KVRect(ToEmUnits(r.left), ToEmUnits(r.top), ToEmUnits(r.right), ToEmUnits(r.bottom));
}

KVRenderShapeDef* KVRenderFontDef::GetGlyphShape(int index) const
{
    if (m_glyphs.empty())
        return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_glyphs.size())
        index = 0;
    KVRenderShapeDef* shape = m_glyphs[static_cast<size_t>(index)];
    shape->AttachInstance();
    return shape;
}

int KVRenderFontDef::GetGlyphIndex(uint32_t code) const
{
    uint32_t index = 0;
    return m_codeTable.Lookup(code, index) ? static_cast<int>(index) : 0;
}

int32_t KVRenderFontDef::GetCodeForGlyph(int index) const
{
    KVPOSITION pos = m_codeTable.GetStartPosition();
    while (pos) {
        uint32_t code = 0;
        uint32_t glyph = 0;
        m_codeTable.GetNextAssoc(pos, code, glyph);
        if (glyph == static_cast<uint32_t>(index))
            return static_cast<int32_t>(code);
    }
    return -1;
}

// ---- building ----

void KVRenderFontDef::AddGlyph(KVRenderShapeDef* shape, int32_t advance, const KVRect& bounds)
{
    if (!shape)
        return;
    shape->AddRef();
    shape->SetBounds(bounds);
    m_glyphs.push_back(shape);
    m_advances.resize(m_glyphs.size());
    m_advances.back() = advance;
    m_glyphBounds.resize(m_glyphs.size(), KVRect(0, 0, 0, 0));
    m_glyphBounds.back() = bounds;
    m_parsed = true;
}

void KVRenderFontDef::SetCodeTable(const std::vector<uint32_t>& codes)
{
    m_codeTable.RemoveAll();
    m_codeTable.InitHashTable(kCodeTableHashSize);
    for (size_t k = 0; k < codes.size(); ++k)
        m_codeTable.SetAt(codes[k], static_cast<uint32_t>(k));
}

void KVRenderFontDef::SetAdvances(const std::vector<int32_t>& advances)
{
    m_advances = advances;
}

void KVRenderFontDef::SetGlyphBounds(const std::vector<KVRect>& bounds)
{
    m_glyphBounds = bounds;
    for (size_t i = 0; i < bounds.size() && i < m_glyphs.size(); ++i)
        m_glyphs[i]->SetBounds(bounds[i]);
}

void KVRenderFontDef::SetMetrics(int32_t ascent, int32_t descent, int32_t leading)
{
    m_ascent = ascent;
    m_descent = descent;
    m_leading = leading;
}

void KVRenderFontDef::SetFontInfo(KVRenderFontInfoDef* info)
{
    m_fontInfo.reset(info);
    AdoptSide(m_fontInfo.get());
}

void KVRenderFontDef::SetAlignZones(KVRenderFontAlignZonesDef* zones)
{
    m_alignZones.reset(zones);
    AdoptSide(m_alignZones.get());
}

// ---- writing ----

bool KVRenderFontDef::RebuildTagData()
{
    if (m_glyphs.empty() && GetTagLength() != 0 && !m_parsed)
        ParseGlyphs();
    std::vector<uint8_t> body = BuildBody();
    KVRenderDefinition::SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    return true;
}

std::vector<uint8_t> KVRenderFontDef::BuildBody() const
{
    KVMemoryFile file(4096);
    {
        KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeSWF | KVArchive::modeNoClose);
        if ((m_fontFlags & kVersion1Body) || GetKind() == kTagDefineFont)
            WriteDefineFont(ar);
        else
            WriteDefineFont2(ar);
        ar.Flush();
    }
    std::vector<uint8_t> body(static_cast<size_t>(file.GetLength()));
    file.Seek(0, 0);
    if (!body.empty())
        file.Read(body.data(), body.size());
    return body;
}

namespace {

// The SHAPE bytes of a glyph, rebuilt first when the glyph was built in code.
std::vector<uint8_t> GlyphBytes(KVRenderShapeDef* glyph)
{
    if (glyph->GetTagLength() == 0)
        glyph->RebuildTagData();
    return std::vector<uint8_t>(glyph->GetTagData(), glyph->GetTagData() + glyph->GetTagLength());
}

} // namespace

void KVRenderFontDef::WriteDefineFont(KVArchive& ar) const
{
    std::vector<std::vector<uint8_t>> glyphs;
    for (KVRenderShapeDef* glyph : m_glyphs)
        glyphs.push_back(GlyphBytes(glyph));
    uint64_t offset = uint64_t{glyphs.size()} * 2;
    for (const auto& bytes : glyphs) {
        ar.WriteWord(static_cast<uint16_t>(offset));
        offset += bytes.size();
    }
    for (const auto& bytes : glyphs)
        ar.Write(bytes.data(), bytes.size());
}

void KVRenderFontDef::WriteDefineFont2(KVArchive& ar) const
{
    std::vector<std::vector<uint8_t>> glyphs;
    uint64_t glyphBytes = 0;
    for (KVRenderShapeDef* glyph : m_glyphs) {
        glyphs.push_back(GlyphBytes(glyph));
        glyphBytes += glyphs.back().size();
    }
    const uint64_t count = glyphs.size();
    const bool wideOffsets = glyphBytes + count * 2 + 2 > 0xFFFF;
    const uint64_t tableSize = wideOffsets ? count * 4 + 4 : count * 2 + 2;
    uint32_t flags = (m_fontFlags & ~(kWideOffsets | kVersion1Body)) | kWideCodes;
    if (wideOffsets)
        flags |= kWideOffsets;

    // Header: flags, language 0, a one-byte name length and the low byte of each character.
    uint8_t flagsByte = 0;
    for (const FlagBit& bit : kFont2Bits) {
        if (flags & bit.fontFlag)
            flagsByte |= bit.recordBit;
    }
    ar.WriteByte(flagsByte);
    ar.WriteByte(0);
    const int nameLength = std::min(m_fontName.GetLength(), 255);
    ar.WriteByte(static_cast<uint8_t>(nameLength));
    for (int i = 0; i < nameLength; ++i)
        ar.WriteByte(static_cast<uint8_t>(m_fontName[i]));

    ar.WriteWord(static_cast<uint16_t>(count));
    auto writeOffset = [&](uint64_t value) {
        if (wideOffsets)
            ar.WriteDWord(static_cast<uint32_t>(value));
        else
            ar.WriteWord(static_cast<uint16_t>(value));
    };
    uint64_t offset = tableSize;
    for (const auto& bytes : glyphs) {
        writeOffset(offset);
        offset += bytes.size();
    }
    writeOffset(tableSize + glyphBytes);
    for (const auto& bytes : glyphs)
        ar.Write(bytes.data(), bytes.size());

    // One code per glyph, the first the table's walk finds for it.
    std::vector<int64_t> codes(count, -1);
    KVPOSITION pos = m_codeTable.GetStartPosition();
    while (pos) {
        uint32_t code = 0;
        uint32_t glyph = 0;
        m_codeTable.GetNextAssoc(pos, code, glyph);
        if (glyph < count && codes[glyph] < 0)
            codes[glyph] = code;
    }
    for (int64_t code : codes)
        ar.WriteWord(static_cast<uint16_t>(code < 0 ? 0 : code));

    if (!(flags & kHasLayout))
        return;
    ar.WriteWord(static_cast<uint16_t>(m_ascent));
    ar.WriteWord(static_cast<uint16_t>(m_descent));
    ar.WriteWord(static_cast<uint16_t>(m_leading));
    for (uint64_t i = 0; i < count; ++i)
        ar.WriteWord(static_cast<uint16_t>(i < m_advances.size() ? m_advances[i] : 0));
    for (uint64_t i = 0; i < count; ++i) {
        WriteSWFRectRecord(ar, i < m_glyphBounds.size() ? m_glyphBounds[i] : KVRect(0, 0, 0, 0));
        ar.FlushBits();
    }
    ar.WriteWord(static_cast<uint16_t>(m_kerning.size()));
    for (const KVRenderKerningPair& pair : m_kerning) {
        ar.WriteWord(static_cast<uint16_t>(pair.first));
        ar.WriteWord(static_cast<uint16_t>(pair.second));
        ar.WriteWord(static_cast<uint16_t>(pair.adjustment));
    }
}

// ---- hooks ----

void KVRenderFontDef::ClearMarks()
{
    KVRenderDefinition::ClearMarks();
    ClearSideMarks(m_fontInfo.get());
    ClearSideMarks(m_alignZones.get());
}

void KVRenderFontDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    RemapSide(m_fontInfo.get(), idMap);
    RemapSide(m_alignZones.get(), idMap);
}

void KVRenderFontDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten))
        return;
    if (HasDefinitionFlag(kCollected)) {
        // Already on the list: move it and its side tags up so that they are written now.
        if (m_fontInfo)
            list.MoveToHead(m_fontInfo.get());
        if (m_alignZones)
            list.MoveToHead(m_alignZones.get());
        list.MoveToHead(this);
        return;
    }
    if (m_fontInfo)
        list.Push(m_fontInfo.get());
    if (m_alignZones)
        list.Push(m_alignZones.get());
    KVRenderDefinition::CollectDependencies(list, nameFilter);
}

KVRenderDefinition* KVRenderFontDef::Clone() const
{
    auto* copy = new KVRenderFontDef;
    copy->CopyFrom(*this);
    copy->m_ascent = m_ascent;
    copy->m_descent = m_descent;
    copy->m_leading = m_leading;
    copy->m_fontFlags = m_fontFlags;
    copy->m_fontName = m_fontName;
    copy->m_language = m_language;
    // A font built in memory has no body to carry its glyphs over: the clone gets one.
    if (GetTagLength() == 0 && !m_glyphs.empty()) {
        std::vector<uint8_t> body = BuildBody();
        copy->KVRenderDefinition::SetTagData(body.data(), static_cast<uint32_t>(body.size()));
    }
    if (m_fontInfo)
        copy->SetFontInfo(static_cast<KVRenderFontInfoDef*>(m_fontInfo->Clone()));
    if (m_alignZones)
        copy->SetAlignZones(static_cast<KVRenderFontAlignZonesDef*>(m_alignZones->Clone()));
    return copy;
}
