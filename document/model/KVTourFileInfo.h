// What the start page reads from a tour file without opening it as a document: the stored
// snapshot with its background colour and the theme record the tour was made with.
#pragma once

#include <cstdint>

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"
#include "document/settings/KVThemeInfoRecord.h"

class KVArchive;

class KVTourFileInfo {
public:
    // Stored snapshot bytes and the bitmap they inflate to; a first-stop picture is far smaller.
    static constexpr uint32_t kMaxSnapshotBlob = 16u << 20;
    static constexpr uint32_t kMaxSnapshotImage = 64u << 20;

    enum class Result {
        kRead,        // every record read
        kCannotOpen,  // not a storage file
        kDamaged,     // a storage file whose snapshot or theme record is missing or broken
    };

    // Reads the snapshot and theme records. Each read starts from an empty state, so nothing of
    // an earlier file survives into this one, whatever the result.
    Result Read(const KVString& path);

    // The theme record's version (0 when the tour has none the reader knows).
    uint32_t GetThemeRecordVersion() const { return m_themeVersion; }
    const KVThemeInfoRecord& GetTheme() const { return m_theme; }
    // "major.minor.build" as "%d.%0.2d.%0.3d".
    KVString GetVersionText() const;
    // The same rule as the installed-theme catalogue: record version 1, or the listed flag.
    bool IsListed() const;

    const KVMemoryDIB& GetSnapshot() const { return m_snapshot; }
    uint32_t GetBackgroundColor() const { return m_backgroundColor; }

    // The snapshot record: u32 version 1, u32 length, the bitmap blob (length 0: no picture).
    // Throws the archive's exceptions; a length or bitmap above the caps, or a blob that does not
    // decode, is a bad-schema archive exception.
    static void ReadSnapshot(KVArchive& ar, KVMemoryDIB& snapshot);

    // Back to the state of a file not read.
    void Clear();

private:

    KVMemoryDIB m_snapshot;
    uint32_t m_backgroundColor = 0;
    KVThemeInfoRecord m_theme;
    uint32_t m_themeVersion = 0;
};
