// The theme information record: a theme file's "THIN" stream and a tour's theme reference.
#pragma once

#include <cstdint>

#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"

class KVArchive;

struct KVThemeInfoRecord {
    static constexpr uint32_t kLatestVersion = 3;
    // Flag that lists a theme of record version 2 or 3 in the catalogue.
    static constexpr uint32_t kFlagListed = 0x2;

    KVUniqueID themeId;
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
    uint32_t build = 0;
    uint32_t flags = 0;  // stored from version 3 on; 0 for older records
    KVUniqueID secondId;
    KVString name;
    KVString designerName;
    KVString designerCompany;
    KVString designerContact;
    KVString notes;

    // Reads the record version and the record, and returns the version. A version other than 1, 2
    // or 3 raises archive exception 8 with nothing after the version word read; data that ends
    // early raises archive exception 3. Either way the record keeps what it held before.
    uint32_t Read(KVArchive& ar);
    // Reads the record after its version word, in the layout of that version (1, 2 or 3).
    void ReadFields(KVArchive& ar, uint32_t version);
    static bool IsKnownVersion(uint32_t version) { return version >= 1 && version <= kLatestVersion; }
    // Writes the record in the given version's layout (1, 2 or 3).
    void Write(KVArchive& ar, uint32_t version = kLatestVersion) const;
};
