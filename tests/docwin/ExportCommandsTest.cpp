// The tour's export, sharing and upload commands driven on a tour of the sample theme: the files
// they write, the workspace they enter, and the upload against the service stand-in.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "app/ribbon/KVAppRibbonSlider.h"
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVRequestText.h"
#include "document/ui/KVAppThemeDocSharing.h"
#include "document/ui/KVAppThemeView.h"
#include "platform/ui/CommandUI.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVJPEGEncoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/document/SharingServiceProcess.h"

namespace kvtest {
namespace {

constexpr uint32_t kPublishPDF = 33773;
constexpr uint32_t kExportSharingSnapshot = 33734;
constexpr uint32_t kPublishForSharing = 33721;
constexpr uint32_t kSharingDone = 33725;
constexpr uint32_t kUploadTour = 33766;

std::string RunCommand(const std::string& command)
{
    std::string output;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

// The theme's asset imported under the name.
KVOAsset* Imported(KVOAssetTheme& theme, const KVString& name)
{
    KVUndoObject* known = nullptr;
    return theme.GetNameMap().Lookup(name, known) ? dynamic_cast<KVOAsset*>(known) : nullptr;
}

bool LoadPicture(KVMemoryDIB& picture, const std::filesystem::path& path)
{
    return picture.LoadFromFile(KVString::FromUtf8(path.string()), nullptr, nullptr, nullptr);
}

// Answers every dialog: a save dialog with the path (or Cancel without one), a message box by
// keeping its text and pressing `answer`.
// The quantization segments of a JPEG stream: what tells the quality it was written at.
std::vector<uint8_t> QuantizationTables(const uint8_t* jpeg, size_t length)
{
    std::vector<uint8_t> tables;
    size_t at = 2;
    while (at + 4 <= length && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const size_t size = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDB)
            tables.insert(tables.end(), jpeg + at, jpeg + std::min(length, at + 2 + size));
        at += 2 + size;
    }
    return tables;
}

// A stand-in for the program's window, over which the optional questions are asked.
struct MainWindowScope {
    explicit MainWindowScope(KVOstrandApp& app) : app(app) { app.SetMainWindow(&window); }
    ~MainWindowScope() { app.SetMainWindow(nullptr); }
    KVOstrandApp& app;
    QWidget window;
};

class Answers {
public:
    explicit Answers(std::filesystem::path path = {}, int answer = kvp::kIdOk)
        : m_answerer([this, path, answer](QDialog& dialog) {
              if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                  if (path.empty())
                      return int(QDialog::Rejected);
                  files->setDirectory(QString::fromStdString(path.parent_path().string()));
                  if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                      name->setText(QString::fromStdString(path.filename().string()));
                  QMetaObject::invokeMethod(files, "accept");
                  return int(QDialog::Accepted);
              }
              if (auto* box = dynamic_cast<KVAppMessageBox*>(&dialog))
                  messages.push_back(box->GetTextControl()->toPlainText().toStdString());
              return answer;
          })
    {
    }

    std::vector<std::string> messages;

private:
    kvp::ModalAnswerer m_answerer;
};

class ExportCommandsTest : public DocWindowsTest {
protected:
    void SetUp() override
    {
        DocWindowsTest::SetUp();
        m_tour = SampleTour();
        ASSERT_NE(m_tour, nullptr);
        ASSERT_NE(m_tour->GetDocument().GetPresentation(), nullptr);
        // A small stage keeps the pages, drawn at three times its size, quick.
        ASSERT_TRUE(m_tour->CustomizeAspect(QStringLiteral("Small"), 100, 75));
    }

    KVAppThemeDoc* m_tour = nullptr;
};

TEST_F(ExportCommandsTest, PdfCommandWritesOnePageAStopAtTheStagesPointSizeWithTheToursTitle)
{
    const std::filesystem::path file = m_folder / "out" / "tour.pdf";
    std::filesystem::create_directories(file.parent_path());
    {
        Answers cancel;
        EXPECT_TRUE(m_tour->RouteCommand(kPublishPDF));
        EXPECT_FALSE(std::filesystem::exists(file)) << "a cancelled prompt writes nothing";
    }
    Answers answers(file);
    EXPECT_TRUE(m_tour->RouteCommand(kPublishPDF));
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(answers.messages.size(), 1u) << "one word that the file was written";
    EXPECT_NE(answers.messages.front().find(file.string()), std::string::npos) << answers.messages.front();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no scratch file left";

    const std::string info = RunCommand("pdfinfo '" + file.string() + "'");
    int pages = 0;
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Pages: %d", &pages), 1);
    EXPECT_GE(pages, 1);
    // 100 x 75 pixels: 72 x 54 points.
    EXPECT_NE(info.find("Page size:       72 x 54 pts"), std::string::npos) << info;
    // An untitled tour's document is titled after the file.
    ASSERT_TRUE(m_tour->GetDocument().GetTitle().IsEmpty());
    EXPECT_NE(info.find("Title:           tour\n"), std::string::npos) << info;
}

TEST_F(ExportCommandsTest, SnapshotCommandWritesTheSmallSharingPicture)
{
    const std::filesystem::path file = m_folder / "fan.png";
    Answers answers(file);
    EXPECT_TRUE(m_tour->RouteCommand(kExportSharingSnapshot));
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
    KVMemoryDIB picture;
    ASSERT_TRUE(LoadPicture(picture, file));
    // 4:3 is not wider than 1.5 : 1, so the height is the one fixed.
    EXPECT_EQ(picture.GetHeight(), 74);
    EXPECT_EQ(picture.GetWidth(), 99);
}

TEST_F(ExportCommandsTest, QRCodeIsOneUndoableImportIntoTheTheme)
{
    KVOAssetTheme* theme = m_tour->GetDocument().GetTheme();
    ASSERT_TRUE(m_tour->GenerateQRCode(u"Front Door", u"https://tours.example.test/Tour.aspx?tour=HARBOUR"));
    KVOAsset* asset = Imported(*theme, u"Front Door");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetDataKey(), u"https://tours.example.test/Tour.aspx?tour=HARBOUR");
    ASSERT_TRUE(m_tour->GetDocument().CanUndo());
    m_tour->GetDocument().OnEditUndo();
    EXPECT_EQ(Imported(*theme, u"Front Door"), nullptr) << "one group takes the whole import back";
    EXPECT_FALSE(m_tour->GenerateQRCode(u"", u"text")) << "a title is needed";
}

TEST_F(ExportCommandsTest, SharingWorkspaceIsEnteredAndLeftThroughItsCommands)
{
    KVAppThemeView* tabs = m_tour->GetTabView();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(m_tour->RouteCommand(kPublishForSharing));
    EXPECT_EQ(tabs->GetActiveTab(), KVAppThemeView::kSharingTab);
    KVSharingWorkspace& workspace = m_tour->GetSharing().Workspace();
    KVString presentationId;
    m_tour->GetDocument().GetPresentation()->GetID().Format(&presentationId);
    EXPECT_EQ(workspace.GetSharingId(), presentationId);
    EXPECT_FALSE(workspace.GetRequestText().IsEmpty());

    EXPECT_TRUE(m_tour->RouteCommand(kSharingDone));
    EXPECT_EQ(tabs->GetActiveTab(), KVAppThemeView::kStageTab);
    EXPECT_TRUE(workspace.GetSharingId().IsEmpty());
}

bool Enabled(kvp::CommandTarget& target, uint32_t id)
{
    kvp::CommandUI state;
    state.id = id;
    target.RouteUpdate(state);
    return state.enabled.value_or(false);
}

class ExportRibbonTest : public MainFrameTourTest {};

TEST_F(ExportRibbonTest, TheRibbonsQualitySliderAndQRCodeEditsReachTheTour)
{
    KVAppMainFrame* main = m_main;
    KVAppThemeDoc* tour = m_tour;
    KVAppRibbonBar* ribbon = main->GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);

    auto* slider = ribbon->FindElement<KVAppRibbonSlider>(33775, KVAppRibbonElement::Kind::Slider);
    ASSERT_NE(slider, nullptr);
    slider->SetPos(40);
    EXPECT_TRUE(main->RouteCommand(33775));
    EXPECT_EQ(m_app.GetSettingsInt("PDF Quality", 100), 40u) << "the next export uses it";

    auto* title = ribbon->FindElement<KVAppRibbonEdit>(25030, KVAppRibbonElement::Kind::Edit);
    auto* text = ribbon->FindElement<KVAppRibbonEdit>(25031, KVAppRibbonElement::Kind::Edit);
    ASSERT_TRUE(title && text);
    title->SetEditText(QStringLiteral("Front Door"));
    EXPECT_FALSE(Enabled(*main, 25032)) << "both texts are needed";
    text->SetEditText(QStringLiteral("https://tours.example.test/Tour.aspx?tour=HARBOUR"));
    ASSERT_TRUE(Enabled(*main, 25032));
    EXPECT_TRUE(main->RouteCommand(25032));
    KVOAsset* code = Imported(*tour->GetDocument().GetTheme(), u"Front Door");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetDataKey(), u"https://tours.example.test/Tour.aspx?tour=HARBOUR");
    EXPECT_TRUE(title->GetEditText().isEmpty() && text->GetEditText().isEmpty()) << "emptied for the next code";

    EXPECT_FALSE(Enabled(*main, KVAppIds::kCancelOperation)) << "nothing to cancel";
    EXPECT_FALSE(Enabled(*main, 33766)) << "uploads start from the sharing page";
    tour->GetDocument().SetModifiedFlag(false);
}

class UploadCommandTest : public ExportCommandsTest {
protected:
    void UseService(const SharingServiceProcess& service)
    {
        Profile().WriteString("Sharing", "WebHost", service.WebHost());
        Profile().WriteString("Sharing", "TourHost", "tours.test");
        Profile().WriteString("Sharing", "SupportAddress", "help@support.test");
        Profile().WriteString("Sharing", "CAFile", service.CaFile());
        for (const char* kind : {"1", "2", "3"})
            Profile().WriteString("Sharing", std::string("Account") + kind, std::string("user") + kind);
        Profile().WriteInt("Sharing", "TimeoutSeconds", 5);
        ASSERT_TRUE(m_tour->RouteCommand(kPublishForSharing));
    }
};

TEST_F(UploadCommandTest, UploadsTheToursMoviePreviewAndCodeAndEndsIdle)
{
    SharingServiceProcess service("ok");
    UseService(service);
    Answers answers;
    EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();

    const std::string key = SharingServiceProcess::kTourKey;
    EXPECT_EQ(service.FtpFiles(), (std::vector<std::string>{key + ".pdf", key + ".png", key + ".swf"}));
    const std::vector<uint8_t> swf = service.FtpFile(key + ".swf");
    ASSERT_GT(swf.size(), 8u);
    EXPECT_EQ(std::string(swf.begin(), swf.begin() + 3), "CWS");
    EXPECT_EQ(swf[3], 8);
    KVMemoryDIB preview;
    const std::filesystem::path png = m_folder / "preview.png";
    {
        const std::vector<uint8_t> bytes = service.FtpFile(key + ".png");
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    ASSERT_TRUE(LoadPicture(preview, png));
    EXPECT_EQ(preview.GetHeight(), 150);

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    KVString id;
    m_tour->GetDocument().GetPresentation()->GetID().Format(&id);
    EXPECT_EQ(requests[0].record.substr(0, requests[0].record.find(':', 6)), "user1:" + id.ToUtf8());
    EXPECT_NE(requests[0].record.find(":100:75:"), std::string::npos) << requests[0].record;
    EXPECT_EQ(requests[1].record, "user3:" + id.ToUtf8() + ":::0:0:0:0:0") << "not done before the files";
    EXPECT_EQ(requests[2].record, "user2:" + id.ToUtf8() + ":::0:0:0:0:0") << "completion reported last";

    KVOAsset* code = Imported(*m_tour->GetDocument().GetTheme(), u"KVQRCode");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetName(), KVString::FromUtf8("Virtual Tour URL: \"http://tours.test/Tour.aspx?tour=" + key + "\""));
    EXPECT_FALSE(m_tour->GetDocument().IsUploadRunning());
    EXPECT_EQ(m_tour->GetSharing().Workspace().GetRequestText(), EncodeRequestText(KVString::FromUtf8(requests[2].record)));
}

TEST_F(UploadCommandTest, CancelWhileTransferringDeletesTheFilesAndTheTourCannotCloseMeanwhile)
{
    SharingServiceProcess service("ok");
    UseService(service);
    bool running = false;
    bool closable = true;
    bool sharingEnabled = true;
    // Pressed from the event loop the transfer pumps, as the status bar's Cancel button is, once
    // the button is enabled.
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        kvp::CommandUI state;
        state.id = KVAppIds::kCancelOperation;
        m_tour->RouteUpdate(state);
        if (!state.enabled.value_or(false))
            return;
        cancel.stop();
        running = m_tour->GetDocument().IsUploadRunning();
        sharingEnabled = Enabled(*m_tour, kExportSharingSnapshot) || Enabled(*m_tour, kUploadTour);
        closable = m_tour->GetDocument().CanClose() != KVPresentationDocument::CloseDecision::KeepOpen;
        m_tour->RouteCommand(KVAppIds::kCancelOperation);
    });
    cancel.start();
    Answers answers;
    EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
    EXPECT_TRUE(running);
    EXPECT_FALSE(sharingEnabled) << "the sharing commands wait for the upload";
    EXPECT_FALSE(closable) << "a tour does not close under its upload";
    EXPECT_EQ(answers.messages.size(), 1u) << "the user is told why";
    EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{}) << "the partial files are deleted";
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].record.substr(0, 6), "user3:") << "reported as not done, never as done";
    EXPECT_FALSE(m_tour->GetDocument().IsUploadRunning());
    EXPECT_NE(m_tour->GetDocument().CanClose(), KVPresentationDocument::CloseDecision::KeepOpen);
    EXPECT_TRUE(m_tour->GetSharing().sharingState.IsEmpty()) << "a cancelled upload shares nothing";
}

TEST_F(UploadCommandTest, TheServicesRefusalReachesTheUser)
{
    SharingServiceProcess service("errors");
    UseService(service);
    Answers answers;
    EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find("The account is closed."), std::string::npos) << answers.messages[0];
    EXPECT_EQ(service.FtpFiles(), std::vector<std::string>{});
    EXPECT_FALSE(m_tour->GetDocument().IsUploadRunning());
    EXPECT_TRUE(m_tour->GetSharing().sharingState.IsEmpty());
}

TEST_F(UploadCommandTest, ASharedTourAsksBeforeItsNextUploadOverwritesIt)
{
    SharingServiceProcess service("ok");
    UseService(service);
    // The optional questions are asked over the program's window; the terms were accepted before.
    const MainWindowScope window(*m_app);
    *m_app->GetWarningFlags() &= ~KVWarningFlags::kTermsOfUse;
    {
        Answers answers;
        EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
        EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
    }
    EXPECT_EQ(m_tour->GetSharing().sharingState, u"active");
    {
        Answers no({}, kvp::kIdNo);
        EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
        ASSERT_EQ(no.messages.size(), 1u);
        EXPECT_NE(no.messages[0].find("overwrite the version"), std::string::npos) << no.messages[0];
        EXPECT_EQ(no.messages[0].find("%s"), std::string::npos) << "the question names the tour's file";
        EXPECT_NE(no.messages[0].find(m_tour->GetDocument().GetTitle().ToUtf8()), std::string::npos) << no.messages[0];
        EXPECT_EQ(service.Requests().size(), 3u) << "No sends nothing";
    }
    {
        Answers yes({}, kvp::kIdYes);
        EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
        EXPECT_EQ(yes.messages.size(), 1u);
        EXPECT_EQ(service.Requests().size(), 6u) << "Yes uploads again";
    }
    // Entering the sharing workspace again starts a new share, which asks nothing (as the first).
    ASSERT_TRUE(m_tour->RouteCommand(kPublishForSharing));
    EXPECT_TRUE(m_tour->GetSharing().sharingState.IsEmpty());
}

// A movie holding an embedded movie asks before it goes, as a warning, not an error; No sends
// nothing.
TEST_F(UploadCommandTest, AnEmbeddedMovieAsksAsAWarningAndNoSendsNothing)
{
    KVRenderDictionary* theme = m_tour->GetDocument().GetTheme()->GetDictionary();
    std::vector<uint8_t> bytes;
    {
        KVRenderSpriteDef* root = nullptr;
        KVRef<KVRenderDictionary> clip = CreateMovieDictionary(&root);
        const std::filesystem::path file = m_folder / "clip.swf";
        KVRenderSWFFilter writer;
        writer.SaveFile(KVString::FromUtf8(file.string()), clip.get(), 0xFFFFFFFF, KVRect(0, 0, 200, 200), 30 * 256,
                        false, false);
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(bytes.empty());
    const int32_t id = theme->FindFreeId();
    auto* movie = new KVRenderSWFDef(id, theme, bytes.data(), static_cast<int32_t>(bytes.size()));
    movie->EnableUndo();
    theme->SetAt(id, movie);
    theme->SetName(KVString(u"__Packages.test.Clip"), id);

    SharingServiceProcess service("ok");
    UseService(service);
    std::vector<std::pair<std::string, std::string>> boxes;
    kvp::ModalAnswerer answer([&](QDialog& dialog) {
        if (auto* box = dynamic_cast<KVAppMessageBox*>(&dialog))
            boxes.emplace_back(box->windowTitle().toStdString(), box->GetTextControl()->toPlainText().toStdString());
        return int(kvp::kIdNo);
    });
    EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Warning");
    EXPECT_NE(boxes[0].second.find("embedded"), std::string::npos) << boxes[0].second;
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(m_tour->GetDocument().IsUploadRunning());
}

TEST_F(UploadCommandTest, TheUploadedMoviesPhotosAreCompressedAgainAndTheThemeKeepsItsOwn)
{
    // A photo of the best quality that the theme puts in every published movie.
    KVRenderDictionary* theme = m_tour->GetDocument().GetTheme()->GetDictionary();
    KVMemoryDIB picture;
    picture.Create(64, 48, 32);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            uint8_t* p = picture.GetScanLine(y) + 4 * x;
            p[0] = uint8_t(2 * (x + y)), p[1] = uint8_t(5 * y), p[2] = uint8_t(4 * x), p[3] = 255;
        }
    const int32_t bitmapId = theme->FindFreeHighId();
    ASSERT_NE(theme->AddImageSprite(picture, u"__Packages.test.Photo"), nullptr);
    auto* photo = dynamic_cast<KVRenderBitmapDef*>(theme->Lookup(bitmapId));
    ASSERT_NE(photo, nullptr);
    KVRenderBitmap pixels(&picture, false, false, false);
    std::vector<uint8_t> best;
    ASSERT_TRUE(KVJPEGEncoder::Encode(pixels, 100, false, best));
    photo->SetKind(kTagDefineBitsJPEG2);
    photo->SetTagData(best.data(), uint32_t(best.size()));
    std::vector<uint8_t> quality80;
    ASSERT_TRUE(KVJPEGEncoder::Encode(pixels, 80, false, quality80));
    const std::vector<uint8_t> tables80 = QuantizationTables(quality80.data(), quality80.size());
    ASSERT_NE(QuantizationTables(best.data(), best.size()), tables80);

    SharingServiceProcess service("ok");
    UseService(service);
    Answers answers;
    EXPECT_TRUE(m_tour->RouteCommand(kUploadTour));
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();

    const std::vector<uint8_t> swf = service.FtpFile(std::string(SharingServiceProcess::kTourKey) + ".swf");
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> uploaded = CreateMovieDictionary(&root);
    KVRenderSWFFilter filter;
    ASSERT_TRUE(filter.LoadMemory(swf.data(), swf.size(), 0, nullptr, uploaded.get(), root, false));
    int jpegs = 0;
    uploaded->ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(definition);
        if (!bitmap || (bitmap->GetKind() != kTagDefineBitsJPEG2 && bitmap->GetKind() != kTagDefineBitsJPEG3 &&
                        bitmap->GetKind() != kTagDefineBits))
            return;
        ++jpegs;
        EXPECT_EQ(QuantizationTables(bitmap->GetTagData(), bitmap->GetJPEGLength()), tables80) << id;
        bitmap->AttachInstance();
        EXPECT_NE(bitmap->GetBitmap(), nullptr) << id;
        bitmap->DetachInstance();
    });
    // The photo and the stops' snapshots, which the program made as JPEG too.
    EXPECT_GT(jpegs, 1) << "the photo and the snapshots are in the movie";
    EXPECT_EQ(std::vector<uint8_t>(photo->GetTagData(), photo->GetTagData() + photo->GetTagLength()), best)
        << "the theme's own photo is not touched";
}

} // namespace
} // namespace kvtest
