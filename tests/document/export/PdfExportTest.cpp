// The PDF export: page and picture sizes, the pages of the sample tour read back from the file,
// the quality setting, and every reason for writing nothing told to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/export/KVExportHost.h"
#include "document/export/KVPdfExport.h"
#include "document/export/KVPdfPageLayout.h"
#include "document/export/KVStopSnapshots.h"
#include "document/settings/KVAppSettings.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/document/export/ExportTour.h"
#include "tests/document/export/RecordingExportHost.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PdfPageLayout, PagesInPointsAndPicturesAtThreeTimesTheStage)
{
    struct Case {
        int32_t width, height;
        double pageWidth, pageHeight;
        uint32_t writtenWidth, writtenHeight;
        int32_t renderWidth, renderHeight;
    };
    const Case cases[] = {
        {800, 600, 576, 432, 576, 432, 2400, 1800},
        {1280, 720, 921.6, 518.4, 921, 518, 3200, 1800},   // width capped, ratio kept
        {720, 1280, 518.4, 921.6, 518, 921, 1800, 3200},   // height capped
        {1200, 1200, 864, 864, 864, 864, 3200, 3200},      // both capped
        {333, 101, 239.76, 72.72, 239, 72, 999, 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        KVPresentationAspect aspect;
        aspect.SetSizeInPixels(c.width, c.height);
        const KVPdfPageLayout layout = KVPdfPageLayout::ForAspect(aspect);
        EXPECT_DOUBLE_EQ(layout.pageWidth, c.pageWidth);
        EXPECT_DOUBLE_EQ(layout.pageHeight, c.pageHeight);
        EXPECT_EQ(static_cast<uint32_t>(layout.pageWidth), c.writtenWidth);
        EXPECT_EQ(static_cast<uint32_t>(layout.pageHeight), c.writtenHeight);
        EXPECT_EQ(layout.renderWidth, c.renderWidth);
        EXPECT_EQ(layout.renderHeight, c.renderHeight);
    }
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Mean difference of the colour channels of two pictures of one size; -1 when the sizes differ.
double MeanDifference(const KVMemoryDIB& a, const KVMemoryDIB& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    const int32_t aBytes = a.GetBitCount() / 8;
    const int32_t bBytes = b.GetBitCount() / 8;
    double sum = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            for (int32_t c = 0; c < 3; ++c)
                sum += std::abs(int(a.GetScanLine(y)[x * aBytes + c]) - int(b.GetScanLine(y)[x * bBytes + c]));
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

class PdfExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tour.IsLoaded());
        m_titleStop = m_tour.AddTitleStop();
        ASSERT_NE(m_titleStop, nullptr);
    }

    // The print stops the export should make pages of, in order.
    std::vector<KVPresentationPlaybackPoint*> PrintStops()
    {
        KVPresentationOrderPointList list;
        KVOPresentation& p = m_tour.Presentation();
        p.CollectPrintPoints(list, p.GetPlaybackRoot(), 0, KVString());
        std::vector<KVPresentationPlaybackPoint*> stops;
        for (const auto& point : list.GetPoints())
            stops.push_back(p.GetPlaybackRoot()->FindById(point->m_stopId));
        return stops;
    }

    kvtest::ExportTour m_tour{80, 60};
    KVPresentationPlaybackPoint* m_titleStop = nullptr;
    kvtest::RecordingExportHost m_host;
    kvtest::TempDir m_folder;
};

TEST_F(PdfExportTest, EveryPrintStopBecomesAJpegPageOfTheStageSize)
{
    const std::vector<KVPresentationPlaybackPoint*> stops = PrintStops();
    ASSERT_GE(stops.size(), 2u);
    ASSERT_NE(std::find(stops.begin(), stops.end(), m_titleStop), stops.end());
    const KVRect view = m_tour.Player().GetViewRect();
    KVPresentationPlaybackPoint* current = m_tour.Presentation().GetCurrentPlaybackPoint();

    const std::filesystem::path file = m_folder / "tour.pdf";
    KVPdfExport exporter(m_tour.Presentation(), m_tour.Player(), m_host);
    exporter.SetTitle(u"Harbour (Spring) Tour");
    ASSERT_TRUE(exporter.WritePdf(KVString::FromUtf8(file.string()), 100));
    EXPECT_TRUE(m_host.errors.empty());
    EXPECT_FALSE(m_host.progressShown) << "hidden again";
    std::vector<std::string> expectedTexts = {"Generating PDF Pages..."};
    for (size_t i = 1; i <= stops.size(); ++i)
        expectedTexts.push_back("Building PDF Page: " + std::to_string(i));
    expectedTexts.push_back("Saving PDF File...");
    EXPECT_EQ(m_host.progressTexts, expectedTexts);
    EXPECT_TRUE(m_tour.Player().GetViewRect() == view) << "the stage's view comes back";
    EXPECT_EQ(m_tour.Presentation().GetCurrentPlaybackPoint(), current);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1) << "no temporary file left";
    int kept = 0;
    for (KVPresentationPlaybackPoint* stop = m_tour.Presentation().GetPlaybackRoot(); stop; stop = stop->GetNext())
        kept += stop->GetSnapshot().IsValid();
    EXPECT_EQ(kept, 0) << "no full-size picture stays in memory";

    const std::string info = RunCommand("pdfinfo '" + file.string() + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(stops.size()) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Harbour (Spring) Tour\n"), std::string::npos) << "the tour's title\n" << info;
    // 57.6 x 43.2 points, whole points as written: the page is no larger than it says.
    double width = 0;
    double height = 0;
    const size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
    EXPECT_NEAR(width, 57, 0.01);
    EXPECT_NEAR(height, 43, 0.01);
    // One JPEG picture a page (the stage's alpha goes along as each page's soft mask).
    const std::string images = RunCommand("pdfimages -list '" + file.string() + "'");
    for (size_t page = 1; page <= stops.size(); ++page) {
        char line[64];
        std::snprintf(line, sizeof line, "%4zu %5zu image     240   180", page, 2 * (page - 1));
        const size_t at = images.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << images;
        EXPECT_NE(images.substr(at, images.find('\n', at) - at).find(" jpeg "), std::string::npos) << images;
    }

    // Each page shows its own stop, drawn at three times the stage size.
    ASSERT_EQ(RunCommand("pdfimages -j '" + file.string() + "' '" + (m_folder / "page").string() + "'"), "");
    KVStopSnapshots snapshots(m_tour.Presentation(), m_tour.Player());
    std::vector<double> ownDifference;
    std::vector<double> otherDifference;
    for (size_t i = 0; i < stops.size(); ++i) {
        KVMemoryDIB page;
        char name[32];
        std::snprintf(name, sizeof name, "page-%03zu.jpg", 2 * i);
        ASSERT_TRUE(page.LoadFromFile(KVString::FromUtf8((m_folder / name).string()), nullptr, nullptr, nullptr));
        KVMemoryDIB own;
        KVMemoryDIB other;
        ASSERT_TRUE(snapshots.TakeSnapshot(stops[i], 240, 180, own));
        ASSERT_TRUE(snapshots.TakeSnapshot(stops[(i + 1) % stops.size()], 240, 180, other));
        ownDifference.push_back(MeanDifference(page, own));
        otherDifference.push_back(MeanDifference(page, other));
    }
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_GE(ownDifference[i], 0);
        EXPECT_LT(ownDifference[i], 2.0) << "page " << i + 1;
    }
    const size_t title = size_t(std::find(stops.begin(), stops.end(), m_titleStop) - stops.begin());
    EXPECT_GT(otherDifference[title], 4.0) << "the title's stop differs from the next";
}

TEST_F(PdfExportTest, TheQualitySettingReachesThePages)
{
    KVAppSettings settings(m_folder / "profile.ini");
    EXPECT_EQ(KVPdfExport::ReadQuality(settings), 100u) << "without the setting";
    KVPdfExport::WriteQuality(settings, 40);
    EXPECT_EQ(KVPdfExport::ReadQuality(settings), 40u);
    EXPECT_EQ(settings.GetSettingsInt("PDF Quality", 0), 40u);
    KVPdfExport::WriteQuality(settings, 0);
    EXPECT_EQ(KVPdfExport::ReadQuality(settings), 1u) << "JPEG knows no quality 0";

    for (uint32_t quality : {100u, 40u}) {
        const std::filesystem::path file = m_folder / ("q" + std::to_string(quality) + ".pdf");
        ASSERT_TRUE(KVPdfExport(m_tour.Presentation(), m_tour.Player(), m_host)
                        .WritePdf(KVString::FromUtf8(file.string()), quality));
        const std::string prefix = (m_folder / ("q" + std::to_string(quality))).string();
        ASSERT_EQ(RunCommand("pdfimages -j -f 1 -l 1 '" + file.string() + "' '" + prefix + "'"), "");
        EXPECT_EQ(RunCommand("identify -format '%Q' '" + prefix + "-000.jpg'"), std::to_string(quality));
    }
}

TEST_F(PdfExportTest, WritingNothingIsAlwaysToldAndLeavesNoFile)
{
    // A folder that does not exist.
    const std::filesystem::path missing = m_folder / "gone" / "tour.pdf";
    EXPECT_FALSE(KVPdfExport(m_tour.Presentation(), m_tour.Player(), m_host)
                     .WritePdf(KVString::FromUtf8(missing.string()), 100));
    ASSERT_EQ(m_host.errors.size(), 1u);
    EXPECT_NE(m_host.errors[0].find(missing.string()), std::string::npos) << m_host.errors[0];
    EXPECT_FALSE(m_host.progressShown);

    // A file in the way is not replaced by half a file when the export fails.
    const std::filesystem::path kept = m_folder / "kept.pdf";
    {
        std::FILE* f = std::fopen(kept.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("old", f);
        std::fclose(f);
    }
    // Without the print option nothing is collected: no pages.
    m_tour.Presentation().SetPrintOptions(m_tour.Presentation().GetPrintOptions() & ~KVStopSnapshots::kCollectPrintPoints);
    EXPECT_FALSE(KVPdfExport(m_tour.Presentation(), m_tour.Player(), m_host)
                     .WritePdf(KVString::FromUtf8(kept.string()), 100));
    ASSERT_EQ(m_host.errors.size(), 2u);
    EXPECT_NE(m_host.errors[1].find("no scenes to print"), std::string::npos) << m_host.errors[1];
    EXPECT_EQ(std::filesystem::file_size(kept), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(PdfExportTest, TheUploadGetsThePdfAsBytes)
{
    const std::vector<uint8_t> bytes =
        KVPdfExport(m_tour.Presentation(), m_tour.Player(), m_host).BuildPdfBytes(KVPdfExport::kPrintQuality);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    EXPECT_TRUE(m_host.errors.empty());
}

} // namespace
