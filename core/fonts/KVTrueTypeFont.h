// The tables and name strings of an installed TrueType face, read from its font file.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/string/KVString.h"

class KVFont;

struct KVTrueTypeTable {
    uint32_t tag = 0;        // as in the file, e.g. 0x6E616D65 for "name"
    uint32_t checksum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t paddedLength = 0;
    std::vector<uint8_t> bytes;   // zero-padded to paddedLength
    bool checksumMatches = false;
};

class KVTrueTypeFont {
public:
    // Name platforms that Load can read.
    static constexpr int kMacintoshNames = 1;
    static constexpr int kWindowsNames = 2;
    // Name ids 0 to 7.
    enum NameId { kCopyright, kFamily, kSubfamily, kUniqueId, kFullName, kVersion, kPostScriptName, kTrademark,
                  kNameCount };
    // The tables the reader uses, in lookup order.
    enum Table { kHead, kHhea, kMaxp, kHmtx, kLoca, kGlyf, kCmap, kName, kOS2, kTableCount };

    // A table's bytes by tag; false when the face has no such table.
    using TableSource = std::function<bool(uint32_t tag, std::vector<uint8_t>& bytes)>;

    KVTrueTypeFont() = default;
    KVTrueTypeFont(const KVTrueTypeFont&) = delete;
    KVTrueTypeFont& operator=(const KVTrueTypeFont&) = delete;

    // Reads the face of the font's description; 0 on success, 1 on failure.
    int Load(const KVFont& font, int namePlatform);
    // The same from a font file's bytes, fetching each table from the source.
    int LoadFromData(const std::vector<uint8_t>& file, const TableSource& tables, int namePlatform);
    // The tables taken from the file bytes themselves, bounds-checked.
    int LoadFromFile(const std::vector<uint8_t>& file, int namePlatform);

    KVString GetCopyright() const { return m_names[kCopyright]; }
    KVString GetVersion() const { return m_names[kVersion]; }
    KVString GetTrademark() const { return m_names[kTrademark]; }
    const KVString& GetName(NameId id) const { return m_names[id]; }
    bool IsLoaded() const { return (m_flags & 1) != 0; }

    uint32_t GetSfntVersion() const { return m_sfntVersion; }
    const std::vector<KVTrueTypeTable>& GetTables() const { return m_tables; }
    // A table the reader uses, null when the face lacks it.
    const KVTrueTypeTable* GetTable(Table table) const;
    int GetFoundTableCount() const { return m_foundCount; }

    uint16_t m_unitsPerEm = 0;
    int16_t m_xMin = 0;
    int16_t m_yMin = 0;
    int16_t m_xMax = 0;
    int16_t m_yMax = 0;
    uint16_t m_macStyle = 0;
    int16_t m_indexToLocFormat = 0;

private:
    void Reset();
    void ReadHead(const KVTrueTypeTable& head);
    void ReadNames(const KVTrueTypeTable& name, int namePlatform);

    uint32_t m_sfntVersion = 0;
    uint16_t m_numTables = 0;
    uint16_t m_searchRange = 0;
    uint16_t m_entrySelector = 0;
    uint16_t m_rangeShift = 0;
    std::vector<KVTrueTypeTable> m_tables;
    int m_found[kTableCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_foundCount = 0;
    KVString m_names[kNameCount];
    uint32_t m_flags = 0;
};
