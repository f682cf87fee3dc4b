// Tour files for the start-page reader's tests.
#include "tests/views/TourFileBuilder.h"

#include <zlib.h>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVRef.h"
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"

namespace kvtest {

namespace {

Bytes Archived(const std::function<void(KVArchive&)>& write)
{
    KVMemoryFile file(4096);
    {
        KVArchive ar(&file, KVArchive::modeStore | KVArchive::modeNoClose | KVArchive::modeUser2);
        write(ar);
        ar.Close();
    }
    const size_t length = static_cast<size_t>(file.GetLength());
    uint8_t* raw = file.Detach();
    Bytes bytes(raw, raw + length);
    std::free(raw);
    return bytes;
}

} // namespace

void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void WriteTourStreams(const std::filesystem::path& path, const std::map<std::u16string, Bytes>& streams)
{
    KVStorage storage;
    ASSERT_TRUE(storage.Open(KVString::FromUtf8(path.string()), KVFile::modeCreate | KVFile::modeReadWrite));
    for (const auto& [name, bytes] : streams) {
        KVStreamFile stream;
        ASSERT_TRUE(stream.OpenStream(&storage, KVString(name.c_str()), KVFile::modeCreate | KVFile::modeReadWrite));
        if (!bytes.empty())
            stream.Write(bytes.data(), bytes.size());
        stream.Close();
    }
    storage.Close();
}

Bytes SnapshotStream(int width, int height, uint32_t pixel, uint32_t background)
{
    return Archived([&](KVArchive& ar) {
        KVMemoryDIB picture;
        if (width > 0 && height > 0) {
            picture.Create(width, height, 32);
            picture.Fill(pixel);
        }
        picture.Serialize(ar);
        ar.WriteDWord(background);
    });
}

Bytes ThemeStream(const KVThemeInfoRecord& record, uint32_t version)
{
    return Archived([&](KVArchive& ar) { record.Write(ar, version); });
}

Bytes PreviewStream(const Bytes& payload, bool compress)
{
    Bytes stored = payload;
    if (compress) {
        uLongf length = compressBound(static_cast<uLong>(payload.size()));
        stored.resize(length);
        EXPECT_EQ(compress2(stored.data(), &length, payload.data(), static_cast<uLong>(payload.size()), 9), Z_OK);
        stored.resize(length);
    }
    Bytes out;
    PutU32(out, 1);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU32(out, static_cast<uint32_t>(stored.size()));
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

Bytes PlaybackPayload(uint32_t background, uint32_t frameRate)
{
    return Archived([&](KVArchive& ar) {
        KVRef<KVRenderDictionary> dictionary(new KVRenderDictionary);
        dictionary->EnableUndo();
        ar.SetContext(dictionary.get());
        dictionary->Serialize(ar);
        ar.SetContext(nullptr);
        ar.WriteDWord(background);
        ar.WriteDWord(frameRate);
        KVRef<KVPresentation> presentation(new KVPresentation);
        presentation->EnableUndo();
        presentation->SerializePlayback(ar, true, nullptr);
    });
}

} // namespace kvtest
