// Theme information records and theme files laid out byte by byte, for the catalogue tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "tests/core/file/ArchiveTestSupport.h"

namespace kvtest {

// A stored unique id: version 1, the 16 node bytes (all `node`), the low and high sequence words.
inline Bytes IdBytes(uint8_t node, uint32_t low, uint32_t high)
{
    return Concat({U32(1), Bytes(16, node), U32(low), U32(high)});
}

// A text in the archive's wide form.
inline Bytes TextBytes(const std::u16string& text)
{
    return Concat({{0xFF, 0xFE, 0xFF, static_cast<uint8_t>(text.size())}, Utf16Bytes(text)});
}

struct RecordFields {
    Bytes id = IdBytes(0xA1, 0x10101010, 0x10101010);
    uint32_t major = 2, minor = 5, build = 402;
    Bytes secondId = IdBytes(0xB2, 7, 0);
    std::u16string name = u"Harbour", designer = u"Ana", company = u"Korvent", contact = u"ana@example.org",
                   notes = u"";
    uint32_t flags = 2;
};

// The record in the layout of version 1, 2 or 3 (any other version word is written alone).
inline Bytes RecordBytes(uint32_t version, const RecordFields& f = {})
{
    const Bytes texts = Concat({TextBytes(f.name), TextBytes(f.designer), TextBytes(f.company),
                                TextBytes(f.contact), TextBytes(f.notes)});
    if (version == 1)
        return Concat({U32(1), f.id, f.secondId, texts, U32(f.major), U32(f.minor), U32(f.build)});
    if (version == 2 || version == 3)
        return Concat({U32(version), f.id, U32(f.major), U32(f.minor), U32(f.build), f.secondId, texts,
                       version == 3 ? U32(f.flags) : Bytes()});
    return U32(version);
}

// A storage file with one stream of these bytes (no stream when `streamName` is empty).
inline void WriteThemeFile(const std::filesystem::path& path, const Bytes& bytes, const std::u16string& streamName = u"THIN")
{
    std::filesystem::create_directories(path.parent_path());
    KVStorage storage;
    ASSERT_TRUE(storage.Open(KVString::FromUtf8(path.string()), KVFile::modeCreate | KVFile::modeReadWrite));
    if (!streamName.empty()) {
        KVStreamFile stream;
        ASSERT_TRUE(stream.OpenStream(&storage, streamName.c_str(), KVFile::modeCreate | KVFile::modeReadWrite));
        stream.Write(bytes.data(), bytes.size());
        stream.Close();
    }
    storage.Close();
}

} // namespace kvtest
