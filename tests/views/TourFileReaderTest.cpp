// The start page's reading of tour files: snapshot and theme records, damaged files, the caps on
// sizes read from a file, and the stored preview presentation.
#include <gtest/gtest.h>

#include <fstream>

#include "document/model/KVTourFileInfo.h"
#include "document/model/KVTourPreview.h"
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/support/TempDir.h"
#include "tests/views/TourFileBuilder.h"

using namespace kvtest;

namespace {

KVThemeInfoRecord Theme(const char16_t* name, uint32_t flags)
{
    KVThemeInfoRecord record;
    record.name = KVString(name);
    record.versionMajor = 2;
    record.versionMinor = 5;
    record.build = 17;
    record.flags = flags;
    return record;
}

std::map<std::u16string, Bytes> GoodStreams()
{
    return {{u"KVPreviewSnapshot", SnapshotStream(8, 4, 0xFF336699, 0x112233FF)},
            {u"KVPresentationTheme", ThemeStream(Theme(u"Harbour", KVThemeInfoRecord::kFlagListed), 3)}};
}

KVString PathOf(const std::filesystem::path& path)
{
    return KVString::FromUtf8(path.string());
}

} // namespace

TEST(TourFileInfo, ReadsSnapshotColourAndTheme)
{
    TempDir dir;
    WriteTourStreams(dir / "a.kvos", GoodStreams());
    KVTourFileInfo info;
    ASSERT_EQ(info.Read(PathOf(dir / "a.kvos")), KVTourFileInfo::Result::kRead);
    EXPECT_EQ(info.GetSnapshot().GetWidth(), 8);
    EXPECT_EQ(info.GetSnapshot().GetHeight(), 4);
    EXPECT_EQ(info.GetBackgroundColor(), 0x112233FFu);
    EXPECT_EQ(info.GetTheme().name, KVString(u"Harbour"));
    EXPECT_EQ(info.GetVersionText(), KVString(u"2.05.017"));
    EXPECT_TRUE(info.IsListed());
}

TEST(TourFileInfo, ThemeRecordVersionsAndTheOlderStream)
{
    struct Case {
        const char16_t* stream;
        uint32_t version;
        uint32_t flags;
        bool listed;
    };
    const Case cases[] = {
        {u"KVPresentationTheme", 3, KVThemeInfoRecord::kFlagListed, true},
        {u"KVPresentationTheme", 3, 0, false},
        {u"KVPresentationTheme", 2, KVThemeInfoRecord::kFlagListed, false},  // no flags word stored
        {u"KVPresentationTheme", 1, 0, true},
        {u"KVThemeInfo", 3, KVThemeInfoRecord::kFlagListed, true},
        {u"KVThemeInfo", 1, 0, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        auto streams = GoodStreams();
        streams.erase(u"KVPresentationTheme");
        streams[c.stream] = ThemeStream(Theme(u"Older", c.flags), c.version);
        WriteTourStreams(dir / "t.kvos", streams);
        KVTourFileInfo info;
        ASSERT_EQ(info.Read(PathOf(dir / "t.kvos")), KVTourFileInfo::Result::kRead) << c.version;
        EXPECT_EQ(info.GetTheme().name, KVString(u"Older"));
        EXPECT_EQ(info.GetVersionText(), KVString(u"2.05.017"));
        EXPECT_EQ(info.IsListed(), c.listed) << c.version << " " << c.flags;
    }
}

TEST(TourFileInfo, DamagedFilesAreUnreadableAndKeepNothingOfTheFileBefore)
{
    auto without = [](const char16_t* name) {
        auto streams = GoodStreams();
        streams.erase(name);
        return streams;
    };
    auto cut = [](const char16_t* name, size_t keep) {
        auto streams = GoodStreams();
        streams[name].resize(keep);
        return streams;
    };
    auto snapshotBlob = [](uint32_t length, const Bytes& blob) {
        auto streams = GoodStreams();
        Bytes bytes;
        PutU32(bytes, 1);
        PutU32(bytes, length);
        bytes.insert(bytes.end(), blob.begin(), blob.end());
        PutU32(bytes, 0);
        streams[u"KVPreviewSnapshot"] = bytes;
        return streams;
    };
    // "BM", an inflated size far above the cap, then a few bytes of anything.
    const Bytes hugeImage = {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 54, 0, 0, 0, 0x78, 0x9C, 1, 2};
    const Bytes garbage(40, 0xAB);
    const struct {
        const char* what;
        std::map<std::u16string, Bytes> streams;
    } cases[] = {
        {"no snapshot", without(u"KVPreviewSnapshot")},
        {"no theme record", without(u"KVPresentationTheme")},
        {"snapshot cut inside the blob", cut(u"KVPreviewSnapshot", 20)},
        {"snapshot without colour", cut(u"KVPreviewSnapshot", GoodStreams()[u"KVPreviewSnapshot"].size() - 2)},
        {"theme record cut", cut(u"KVPresentationTheme", 10)},
        {"blob length above the cap", snapshotBlob(KVTourFileInfo::kMaxSnapshotBlob + 1, garbage)},
        {"blob inflating above the cap", snapshotBlob(static_cast<uint32_t>(hugeImage.size()), hugeImage)},
        {"blob that does not decode", snapshotBlob(static_cast<uint32_t>(garbage.size()), garbage)},
    };
    TempDir dir;
    WriteTourStreams(dir / "good.kvos", GoodStreams());
    for (const auto& c : cases) {
        WriteTourStreams(dir / "bad.kvos", c.streams);
        KVTourFileInfo info;
        ASSERT_EQ(info.Read(PathOf(dir / "good.kvos")), KVTourFileInfo::Result::kRead);
        ASSERT_TRUE(info.IsListed());
        EXPECT_EQ(info.Read(PathOf(dir / "bad.kvos")), KVTourFileInfo::Result::kDamaged) << c.what;
        EXPECT_FALSE(info.IsListed()) << c.what;
        EXPECT_TRUE(info.GetTheme().name.IsEmpty()) << c.what;
        EXPECT_EQ(info.GetSnapshot().GetWidth(), 0) << c.what;
    }
}

TEST(TourFileInfo, AFileThatIsNoStorageCannotBeOpened)
{
    TempDir dir;
    std::ofstream(dir / "text.kvos") << "not a tour";
    KVTourFileInfo info;
    EXPECT_EQ(info.Read(PathOf(dir / "text.kvos")), KVTourFileInfo::Result::kCannotOpen);
    EXPECT_EQ(info.Read(PathOf(dir / "missing.kvos")), KVTourFileInfo::Result::kCannotOpen);
}

TEST(TourPreview, PayloadSizesAreCheckedBeforeAllocating)
{
    const Bytes payload = PlaybackPayload(0x445566FF, 0x1E00);
    auto header = [](uint32_t version, uint32_t raw, uint32_t stored, size_t body) {
        Bytes out;
        PutU32(out, version);
        PutU32(out, raw);
        PutU32(out, stored);
        out.resize(out.size() + body, 0x5A);
        return out;
    };
    const struct {
        const char* what;
        Bytes record;
    } refused[] = {
        {"version 2", header(2, 100, 100, 100)},
        {"stored size past the stream", header(1, 200, 200, 100)},
        {"inflated size above the cap", header(1, KVTourPreview::kMaxPayload + 1, 1000, 1000)},
        {"ratio beyond what zlib reaches", header(1, 50u << 20, 100, 100)},
        {"bytes that do not inflate", header(1, 500, 100, 100)},
        {"empty", header(1, 0, 0, 0)},
        {"shorter than its header", Bytes{1, 0, 0}},
    };
    for (const auto& c : refused)
        EXPECT_TRUE(KVTourPreview::ReadPayload(c.record.data(), c.record.size()).empty()) << c.what;

    for (bool compress : {true, false}) {
        const Bytes record = PreviewStream(payload, compress);
        EXPECT_EQ(KVTourPreview::ReadPayload(record.data(), record.size()), payload) << compress;
    }
    // A compressed record whose declared size is one short of what its bytes inflate to.
    Bytes wrong = PreviewStream(payload, true);
    wrong[4] = static_cast<uint8_t>(wrong[4] - 1);
    EXPECT_TRUE(KVTourPreview::ReadPayload(wrong.data(), wrong.size()).empty());
}

TEST(TourPreview, LoadsTheStoredPresentationAndRefusesDamagedOnes)
{
    TempDir dir;
    auto streams = GoodStreams();
    const Bytes payload = PlaybackPayload(0x445566FF, 0x1E00);
    streams[u"KVPreviewPresentation"] = PreviewStream(payload, true);
    WriteTourStreams(dir / "p.kvos", streams);
    KVTourPreview preview;
    ASSERT_TRUE(preview.Load(PathOf(dir / "p.kvos")));
    EXPECT_NE(preview.GetPresentation(), nullptr);
    EXPECT_NE(preview.GetDictionary(), nullptr);
    EXPECT_EQ(preview.GetBackgroundColor(), 0x445566FFu);
    EXPECT_EQ(preview.GetFrameRate(), 0x1E00u);

    // Every cut of the payload is refused and leaves nothing behind.
    for (size_t keep = 0; keep < payload.size(); keep += 7) {
        const Bytes cut(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(preview.LoadPayload(cut)) << keep;
        EXPECT_EQ(preview.GetPresentation(), nullptr);
        EXPECT_EQ(preview.GetDictionary(), nullptr);
    }
    WriteTourStreams(dir / "none.kvos", GoodStreams());
    EXPECT_FALSE(preview.Load(PathOf(dir / "none.kvos")));
}
