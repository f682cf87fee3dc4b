// The sharing snapshot: its size rule, the stop it shows, the PNG file and the failures told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/export/KVSharingSnapshot.h"
#include "document/export/KVStopSnapshots.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "tests/document/export/ExportTour.h"
#include "tests/document/export/RecordingExportHost.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SharingSnapshot, WidePicturesKeep111PixelsAndOthers74Rows)
{
    struct Case {
        int32_t width, height;
        int32_t sharedWidth, sharedHeight;
    };
    const Case cases[] = {
        {300, 300, 74, 74},     // square
        {320, 180, 111, 62},    // 16:9
        {150, 100, 111, 74},    // exactly 1.5: by height
        {151, 100, 111, 74},    // just wider
        {100, 400, 19, 74},     // tall
        {800, 600, 99, 74},     // 4:3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        KVMemoryDIB picture;
        ASSERT_TRUE(picture.Create(c.width, c.height, 32));
        picture.Fill(0xFF336699);
        const auto shared = KVSharingSnapshot::ScaleForSharing(picture);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->GetWidth(), c.sharedWidth);
        EXPECT_EQ(shared->GetHeight(), c.sharedHeight);
        EXPECT_EQ(shared->GetBitCount(), 24);
    }
    EXPECT_EQ(KVSharingSnapshot::ScaleForSharing(KVMemoryDIB()), nullptr);
}

class SharingSnapshotExportTest : public ::testing::Test {
protected:
    kvtest::ExportTour m_tour{160, 90};
    kvtest::RecordingExportHost m_host;
    kvtest::TempDir m_folder;
};

TEST_F(SharingSnapshotExportTest, TheStopAfterTheRootIsWrittenAsAnOpaquePng)
{
    ASSERT_TRUE(m_tour.IsLoaded());
    KVOPresentation& p = m_tour.Presentation();
    ASSERT_FALSE(p.PlaybackShowsLayoutPoint());
    KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
    ASSERT_NE(root->GetNext(), nullptr);
    ASSERT_TRUE(m_tour.AddTitleActor(root->GetNext()));
    ASSERT_NE(m_tour.AddTitleStop(), nullptr);
    // Adding a point builds the stops anew.
    root = p.GetPlaybackRoot();
    EXPECT_EQ(KVSharingSnapshot::SnapshotStop(p), root->GetNext());
    p.SetCurrentPlaybackPoint(root);
    const KVRect view = m_tour.Player().GetViewRect();
    KVPresentationPlaybackPoint* current = p.GetCurrentPlaybackPoint();

    const std::filesystem::path file = m_folder / "share.png";
    ASSERT_TRUE(KVSharingSnapshot::Export(p, m_tour.Player(), m_host, KVString::FromUtf8(file.string())));
    EXPECT_TRUE(m_host.errors.empty());
    EXPECT_TRUE(m_tour.Player().GetViewRect() == view);
    EXPECT_EQ(p.GetCurrentPlaybackPoint(), current);

    KVMemoryDIB written;
    int status = 0;
    ASSERT_TRUE(written.LoadFromFile(KVString::FromUtf8(file.string()), &status, nullptr, nullptr));
    EXPECT_EQ(written.GetWidth(), 111) << "16:9 is wider than 1.5";
    EXPECT_EQ(written.GetHeight(), 62);
    // The same stop drawn and scaled here gives the same picture.
    KVMemoryDIB drawn;
    ASSERT_TRUE(KVStopSnapshots(p, m_tour.Player()).TakeSnapshot(root->GetNext(), 160, 90, drawn));
    const auto expected = KVSharingSnapshot::ScaleForSharing(drawn);
    ASSERT_NE(expected, nullptr);
    int differing = 0;
    for (int32_t y = 0; y < 62; ++y)
        for (int32_t x = 0; x < 111; ++x)
            for (int32_t c = 0; c < 3; ++c)
                differing += written.GetScanLine(y)[x * (written.GetBitCount() / 8) + c] != expected->GetScanLine(y)[x * 3 + c];
    EXPECT_EQ(differing, 0);
    int dark = 0;
    for (int32_t y = 0; y < 62; ++y)
        for (int32_t x = 0; x < 111; ++x)
            dark += expected->GetScanLine(y)[x * 3 + 1] < 0x80;
    EXPECT_GT(dark, 111 * 62 / 10) << "the title's banner shows";
    // Opaque: colour type 2 (RGB) or 3 (palette) in the header and no transparency chunk.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_TRUE(bytes[25] == 2 || bytes[25] == 3) << int(bytes[25]);
    EXPECT_EQ(bytes.find("tRNS"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1) << "no temporary file left";
}

TEST_F(SharingSnapshotExportTest, ALayoutShowingItsOwnStopIsPicturedThere)
{
    ASSERT_TRUE(m_tour.IsLoaded());
    KVOPresentation& p = m_tour.Presentation();
    ASSERT_TRUE(m_tour.AddLayoutTitle());
    ASSERT_TRUE(p.PlaybackShowsLayoutPoint());
    EXPECT_EQ(KVSharingSnapshot::SnapshotStop(p), p.GetPlaybackRoot());
    const std::filesystem::path file = m_folder / "layout.png";
    ASSERT_TRUE(KVSharingSnapshot::Export(p, m_tour.Player(), m_host, KVString::FromUtf8(file.string())));
    KVMemoryDIB written;
    ASSERT_TRUE(written.LoadFromFile(KVString::FromUtf8(file.string()), nullptr, nullptr, nullptr));
    EXPECT_EQ(written.GetWidth(), 111);
    int dark = 0;
    for (int32_t y = 0; y < written.GetHeight(); ++y)
        for (int32_t x = 0; x < written.GetWidth(); ++x)
            dark += written.GetScanLine(y)[x * (written.GetBitCount() / 8) + 1] < 0x80;
    EXPECT_GT(dark, 111 * 62 / 10) << "the title's banner shows";
}

TEST_F(SharingSnapshotExportTest, NothingWrittenIsAlwaysTold)
{
    ASSERT_TRUE(m_tour.IsLoaded());
    KVOPresentation& p = m_tour.Presentation();
    const std::filesystem::path missing = m_folder / "gone" / "share.png";
    EXPECT_FALSE(KVSharingSnapshot::Export(p, m_tour.Player(), m_host, KVString::FromUtf8(missing.string())));
    ASSERT_EQ(m_host.errors.size(), 1u);
    EXPECT_NE(m_host.errors[0].find(missing.string()), std::string::npos) << m_host.errors[0];

    // A tour whose root stop is alone has nothing to show.
    KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
    ASSERT_NE(root, nullptr);
    while (root->GetNext() && root->GetNext()->GetPoint() && root->GetNext()->GetLayout()) {
        p.SetCurrentPlaybackPoint(root->GetNext());
        KVPresentationPoint* point = root->GetNext()->GetPoint();
        p.RemovePointFromCurrentLayout(point);
        p.RebuildPlayback(nullptr, nullptr, 0);
        root = p.GetPlaybackRoot();
    }
    ASSERT_EQ(root->GetNext(), nullptr);
    EXPECT_EQ(KVSharingSnapshot::SnapshotStop(p), nullptr);
    EXPECT_FALSE(KVSharingSnapshot::Export(p, m_tour.Player(), m_host, KVString::FromUtf8((m_folder / "a.png").string())));
    ASSERT_EQ(m_host.errors.size(), 2u);
    EXPECT_NE(m_host.errors[1].find("no scene"), std::string::npos) << m_host.errors[1];
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

} // namespace
