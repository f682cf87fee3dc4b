// KVTrueTypeFont: the offset table, the tables by tag, the "head" fields and the name strings.
#include "core/fonts/KVTrueTypeFont.h"

#include <memory>
#include <string>

#include "core/fonts/KVFont.h"
#include "platform/fonts/FontFace.h"

namespace {

constexpr uint32_t kTags[KVTrueTypeFont::kTableCount] = {
    0x68656164,   // head
    0x68686561,   // hhea
    0x6D617870,   // maxp
    0x686D7478,   // hmtx
    0x6C6F6361,   // loca
    0x676C7966,   // glyf
    0x636D6170,   // cmap
    0x6E616D65,   // name
    0x4F532F32,   // OS/2
};

constexpr uint16_t kLanguageEnglishUS = 1033;

uint16_t BE16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

uint32_t BE32(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

uint32_t Checksum(const std::vector<uint8_t>& padded)
{
    uint32_t sum = 0;
    for (size_t at = 0; at + 4 <= padded.size(); at += 4)
        sum += BE32(padded, at);   // unsigned: wraps modulo 2^32
    return sum;
}

} // namespace

void KVTrueTypeFont::Reset()
{
    m_sfntVersion = 0;
    m_numTables = m_searchRange = m_entrySelector = m_rangeShift = 0;
    m_tables.clear();
    for (int& found : m_found)
        found = -1;
    m_foundCount = 0;
    for (KVString& name : m_names)
        name.Empty();
    m_unitsPerEm = 0;
    m_xMin = m_yMin = m_xMax = m_yMax = 0;
    m_macStyle = 0;
    m_indexToLocFormat = 0;
    m_flags = 0;
}

const KVTrueTypeTable* KVTrueTypeFont::GetTable(Table table) const
{
    const int index = m_found[table];
    return index < 0 ? nullptr : &m_tables[static_cast<size_t>(index)];
}

int KVTrueTypeFont::Load(const KVFont& font, int namePlatform)
{
    Reset();
    std::unique_ptr<kvp::FontFace> face = kvp::FontFace::Create(font.GetLogFont());
    std::vector<uint8_t> file;
    if (!face || !face->GetFontData(0, file))
        return 1;
    return LoadFromData(file, [&](uint32_t tag, std::vector<uint8_t>& bytes) { return face->GetFontData(tag, bytes); },
                        namePlatform);
}

int KVTrueTypeFont::LoadFromFile(const std::vector<uint8_t>& file, int namePlatform)
{
    // Tables straight from the records of the same bytes.
    auto source = [&file](uint32_t tag, std::vector<uint8_t>& bytes) {
        if (file.size() < 12)
            return false;
        const uint32_t count = BE16(file, 4);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 12 + size_t{i} * 16;
            if (at + 16 > file.size())
                return false;
            if (BE32(file, at) != tag)
                continue;
            const uint64_t offset = BE32(file, at + 8);
            const uint64_t length = BE32(file, at + 12);
            if (offset + length > file.size())
                return false;
            bytes.assign(file.begin() + static_cast<ptrdiff_t>(offset),
                         file.begin() + static_cast<ptrdiff_t>(offset + length));
            return true;
        }
        return false;
    };
    return LoadFromData(file, source, namePlatform);
}

int KVTrueTypeFont::LoadFromData(const std::vector<uint8_t>& file, const TableSource& tables, int namePlatform)
{
    Reset();
    if (file.size() < 12)
        return 1;
    m_sfntVersion = BE32(file, 0);
    m_numTables = BE16(file, 4);
    m_searchRange = BE16(file, 6);
    m_entrySelector = BE16(file, 8);
    m_rangeShift = BE16(file, 10);
    if (12 + size_t{m_numTables} * 16 > file.size()) {
        Reset();
        return 1;
    }
    for (uint32_t i = 0; i < m_numTables; ++i) {
        const size_t at = 12 + size_t{i} * 16;
        KVTrueTypeTable table;
        table.tag = BE32(file, at);
        table.checksum = BE32(file, at + 4);
        table.offset = BE32(file, at + 8);
        table.length = BE32(file, at + 12);
        // The buffer follows what the face hands over, not the record's claim.
        if (!tables(table.tag, table.bytes))
            continue;
        table.length = static_cast<uint32_t>(table.bytes.size());
        table.paddedLength = (table.length + 3) & ~uint32_t{3};
        table.bytes.resize(table.paddedLength, 0);
        m_tables.push_back(std::move(table));
    }

    for (int t = 0; t < kTableCount; ++t) {
        for (size_t i = 0; i < m_tables.size(); ++i) {
            if (m_tables[i].tag == kTags[t]) {
                m_found[t] = static_cast<int>(i);
                ++m_foundCount;
                // Compared for information only: a wrong checksum does not stop the reader.
                m_tables[i].checksumMatches = Checksum(m_tables[i].bytes) == m_tables[i].checksum;
                break;
            }
        }
    }
    // The names are what is asked for: without a name table nothing can be read.
    const KVTrueTypeTable* name = GetTable(kName);
    if (!name) {
        m_flags &= ~uint32_t{1};
        return 1;
    }
    if (const KVTrueTypeTable* head = GetTable(kHead))
        ReadHead(*head);
    ReadNames(*name, namePlatform);
    m_flags |= 1;
    return 0;
}

void KVTrueTypeFont::ReadHead(const KVTrueTypeTable& head)
{
    const std::vector<uint8_t>& b = head.bytes;
    if (head.length >= 20)
        m_unitsPerEm = BE16(b, 18);
    if (head.length >= 44) {
        m_xMin = static_cast<int16_t>(BE16(b, 36));
        m_yMin = static_cast<int16_t>(BE16(b, 38));
        m_xMax = static_cast<int16_t>(BE16(b, 40));
        m_yMax = static_cast<int16_t>(BE16(b, 42));
    }
    if (head.length >= 46)
        m_macStyle = BE16(b, 44);
    if (head.length >= 52)
        m_indexToLocFormat = static_cast<int16_t>(BE16(b, 50));
}

void KVTrueTypeFont::ReadNames(const KVTrueTypeTable& name, int namePlatform)
{
    const std::vector<uint8_t>& b = name.bytes;
    const size_t length = name.length;
    if (length < 6)
        return;
    const uint32_t count = BE16(b, 2);
    const uint32_t storage = BE16(b, 4);
    // Records lie between the header and the string storage; the count bounds them too, so
    // that the language-tag records of a format-1 table are not taken for names.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 6 + size_t{i} * 12;
        if (at >= storage || at + 12 > length)
            break;
        const uint16_t platform = BE16(b, at);
        const uint16_t encoding = BE16(b, at + 2);
        const uint16_t language = BE16(b, at + 4);
        const uint16_t id = BE16(b, at + 6);
        const uint32_t stringLength = BE16(b, at + 8);
        const size_t start = size_t{storage} + BE16(b, at + 10);
        if (id >= kNameCount || start + stringLength > length)
            continue;
        std::string bytes;
        if (namePlatform == kMacintoshNames) {
            if (platform != 1 || encoding != 0 || language != 0)
                continue;
            bytes.assign(reinterpret_cast<const char*>(b.data() + start), stringLength);
        } else if (namePlatform == kWindowsNames) {
            if (platform != 3 || encoding != 1 || language != kLanguageEnglishUS)
                continue;
            // Of each big-endian code unit only the low byte is kept.
            for (uint32_t k = 0; k + 1 < stringLength; k += 2)
                bytes += static_cast<char>(b[start + k + 1]);
        } else {
            continue;
        }
        // The text ends at its first zero byte, as a terminated string does.
        m_names[id] = KVString(bytes.c_str());
    }
}
