// The published page with the web player beside it: its folder, republishing over it, and the page
// playing the tour in a real browser.
#include "core/pixels/KVMemoryDIB.h"
#include "document/publish/KVPublisher.h"
#include "document/publish/KVWebPlayer.h"
#include "tests/document/PublishTestSupport.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ReadText(const fs::path& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command; its exit status, or -1 when it did not end normally.
int RunCommand(const std::string& command)
{
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A picture as mean colours of a grid of cells, so that anti-aliasing and a pixel's shift between
// two players do not count, while a missing title or stop does.
constexpr int kColumns = 40;
constexpr int kRows = 30;
using Cells = std::vector<std::array<double, 3>>;

Cells CellColours(const KVMemoryDIB& picture)
{
    Cells cells(kColumns * kRows, {0, 0, 0});
    std::vector<int> counts(cells.size(), 0);
    const int bytes = picture.GetBitCount() / 8;
    for (int32_t y = 0; y < picture.GetHeight(); ++y) {
        const uint8_t* row = picture.GetScanLine(y);
        const int cellRow = y * kRows / picture.GetHeight();
        for (int32_t x = 0; x < picture.GetWidth(); ++x) {
            const size_t cell = static_cast<size_t>(cellRow * kColumns + x * kColumns / picture.GetWidth());
            for (int c = 0; c < 3; ++c)
                cells[cell][c] += row[x * bytes + 2 - c];
            ++counts[cell];
        }
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (double& channel : cells[i])
            channel /= std::max(counts[i], 1);
    return cells;
}

// The share of cells whose mean colour differs by more than a faint shade in any channel.
double DifferingShare(const Cells& a, const Cells& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        double most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(a[i][c] - b[i][c]));
        differing += most > 24 ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

// The number of pixels far from the colour `background` (0xRRGGBBAA): text strokes, pictures.
int InkPixels(const KVMemoryDIB& picture, uint32_t background)
{
    const int bytes = picture.GetBitCount() / 8;
    const int want[3] = {int(background >> 24) & 0xFF, int(background >> 16) & 0xFF, int(background >> 8) & 0xFF};
    int ink = 0;
    for (int32_t y = 0; y < picture.GetHeight(); ++y) {
        const uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < picture.GetWidth(); ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(row[x * bytes + 2 - c] - want[c]));
            ink += most > 96 ? 1 : 0;
        }
    }
    return ink;
}

Cells FlatCells(uint8_t red, uint8_t green, uint8_t blue)
{
    return Cells(kColumns * kRows, {double(red), double(green), double(blue)});
}

bool LoadPicture(const fs::path& path, KVMemoryDIB& picture)
{
    const std::vector<uint8_t> png = ReadFileBytes(path);
    return !png.empty() && picture.LoadFromMemory(png.data(), png.size(), nullptr, nullptr, nullptr) &&
           picture.GetBitCount() >= 24;
}

// A stand-in for the installed player: what publishing copies does not depend on the files.
fs::path MakePlayerFolder(const fs::path& at, const std::string& version)
{
    fs::create_directories(at);
    WriteText(at / kWebPlayerScriptName, "// player " + version + "\n");
    WriteText(at / ("core." + version + ".js"), "// core " + version + "\n");
    WriteText(at / "LICENSE_MIT", "MIT\n");
    return at;
}

using WebPagePublishTest = PublishTest;

TEST(WebPlayerFolder, RepublishingSwapsThePlayerWholeAndLeavesOtherFilesAlone)
{
    TempDir dir;
    const fs::path site = dir / "site";
    fs::create_directories(site);
    WriteText(site / "notes.txt", "mine");
    KVString reason;

    ASSERT_TRUE(PublishWebPlayer(MakePlayerFolder(dir / "v1", "v1"), site, reason)) << reason.ToUtf8();
    EXPECT_EQ(FileNames(site / kWebPlayerFolderName), (std::set<std::string>{"LICENSE_MIT", "core.v1.js", "ruffle.js"}));
    EXPECT_EQ(fs::status(site / kWebPlayerFolderName).permissions() & fs::perms::others_read, fs::perms::others_read)
        << "a web server must read the folder";

    // A newer player: its files only, none of the old ones left behind, nothing else touched.
    ASSERT_TRUE(PublishWebPlayer(MakePlayerFolder(dir / "v2", "v2"), site, reason)) << reason.ToUtf8();
    EXPECT_EQ(FileNames(site / kWebPlayerFolderName), (std::set<std::string>{"LICENSE_MIT", "core.v2.js", "ruffle.js"}));
    EXPECT_EQ(ReadText(site / kWebPlayerFolderName / "ruffle.js"), "// player v2\n");
    EXPECT_EQ(FileNames(site), (std::set<std::string>{"notes.txt", "webplayer"})) << "no temporary folder remains";
    EXPECT_EQ(ReadText(site / "notes.txt"), "mine");

    // A file of the user's under the folder's name stays, and the publish says why it failed.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    WriteText(other / kWebPlayerFolderName, "not a folder");
    EXPECT_FALSE(PublishWebPlayer(dir / "v2", other, reason));
    EXPECT_FALSE(reason.IsEmpty());
    EXPECT_EQ(ReadText(other / kWebPlayerFolderName), "not a folder");
    EXPECT_EQ(FileNames(other), (std::set<std::string>{"webplayer"}));

    // A folder that cannot be written: a reason, and the player already there is kept.
    if (::geteuid() != 0) {
        fs::permissions(site, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(PublishWebPlayer(dir / "v1", site, reason));
        fs::permissions(site, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadText(site / kWebPlayerFolderName / "ruffle.js"), "// player v2\n");
    }
}

TEST_F(WebPagePublishTest, PageLoadsThePlayerBesideItAndStandsWithoutIt)
{
    TempDir dir;
    KVPublishSource source = Source();
    source.webPlayer = MakePlayerFolder(dir / "installed", "v1");
    const fs::path site = dir / "site";
    fs::create_directories(site);
    ASSERT_TRUE(KVPublisher(source, host).WriteHTMLPage(KVString::FromUtf8((site / "Tour.swf").string())));
    EXPECT_EQ(FileNames(site), (std::set<std::string>{"Tour.html", "webplayer"}));
    // The player's files, and the program's device faces for the page's texts.
    std::set<std::string> published = FileNames(dir / "installed");
    published.insert(kWebPlayerFontsName);
    EXPECT_EQ(FileNames(site / kWebPlayerFolderName), published);
    EXPECT_NE(ReadText(site / "Tour.html").find("<script type=\"text/javascript\" src=\"./webplayer/ruffle.js\"></script>"),
              std::string::npos);

    // An installation without the player: the same page, no folder.
    source.webPlayer = dir / "missing";
    const fs::path bare = dir / "bare";
    fs::create_directories(bare);
    ASSERT_TRUE(KVPublisher(source, host).WriteHTMLPage(KVString::FromUtf8((bare / "Tour.swf").string())));
    EXPECT_EQ(FileNames(bare), (std::set<std::string>{"Tour.html"}));
    EXPECT_EQ(ReadText(bare / "Tour.html"), ReadText(site / "Tour.html"));

    // The player's folder in the way as a file: the page is there, the failure names the folder.
    const fs::path blocked = dir / "blocked";
    fs::create_directories(blocked);
    WriteText(blocked / kWebPlayerFolderName, "a file");
    source.webPlayer = dir / "installed";
    KVPublisher publisher(source, host);
    EXPECT_FALSE(publisher.WriteHTMLPage(KVString::FromUtf8((blocked / "Tour.swf").string())));
    EXPECT_NE(publisher.GetLastError().ToUtf8().find((blocked / kWebPlayerFolderName).string()), std::string::npos)
        << publisher.GetLastError().ToUtf8();
    EXPECT_TRUE(fs::exists(blocked / "Tour.html"));
    EXPECT_EQ(ReadText(blocked / kWebPlayerFolderName), "a file");
}

TEST_F(WebPagePublishTest, PublishedPagePlaysTheTourInABrowser)
{
    // The tour waits at its first stop for the viewer, so both players hold the same picture.
    renderer->SetPresentation(nullptr);
    tour = MakeSampleTour(-1);
    renderer->SetPresentation(tour.presentation.get());
    renderer->Tick(1000, false);

    TempDir dir;
    KVPublishSource source = Source();
    source.webPlayer = OW_WEB_PLAYER_DIR;
    KVPublisher publisher(source, host);
    // The stage player shows the tour's background, as the document's does; the page takes it.
    renderer->SetBackgroundColor(publisher.GetStageBackground(), true);
    const fs::path site = dir / "site";
    fs::create_directories(site);
    ASSERT_TRUE(HasWebPlayer(source.webPlayer)) << "the build places the web player in " << OW_WEB_PLAYER_DIR
                                                << " (scripts/setup fetches it)";
    const fs::path movie = site / "Harbour walk.swf";
    ASSERT_TRUE(publisher.WriteFlashMovie(KVString::FromUtf8(movie.string()))) << publisher.GetLastError().ToUtf8();
    for (const char* name : {"ruffle.js", "LICENSE_MIT", "LICENSE_APACHE"})
        EXPECT_TRUE(fs::is_regular_file(site / kWebPlayerFolderName / name)) << name;

    // This program's own picture of the stop the tour waits at.
    const fs::path expected = dir / "expected.png";
    ASSERT_EQ(RunCommand(Quoted(OW_SWFPLAY_EXECUTABLE) + " " + Quoted(movie.string()) + " --frames 120 --png " +
                  Quoted(expected.string()) + " >" + Quoted((dir / "swfplay.txt").string()) + " 2>&1"),
              0)
        << ReadText(dir / "swfplay.txt");

    // The folder served on loopback as any web server would; the server ends when its input closes.
    ClearProxyEnvironment();
    const std::string serve = Quoted(OW_PYTHON) + " -u -m http.server 0 --bind 127.0.0.1 --directory " + Quoted(site.string()) +
                              " 2>/dev/null & server=$!; read ignored; kill $server";
    ServerProcess server("/bin/sh", {"sh", "-c", serve}, "the page's web server");
    const std::string& line = server.FirstLine();
    const size_t port = line.find("port ");
    ASSERT_NE(port, std::string::npos) << line;
    const std::string url = "http://127.0.0.1:" + std::to_string(std::atoi(line.c_str() + port + 5)) + "/Harbour%20walk.html";

    const fs::path shot = dir / "browser.png";
    const fs::path log = dir / "browser.txt";
    const int status = RunCommand(Quoted(OW_PYTHON) + " " + Quoted(OW_WEB_PAGE_SHOT) + " " + Quoted(url) + " " +
                           Quoted(shot.string()) + " --size 816x616 --timeout 60 --renderer canvas >" + Quoted(log.string()) + " 2>&1");
    if (status == 77)
        GTEST_SKIP() << ReadText(log);
    if (const char* keep = std::getenv("OW_KEEP_BROWSER_SHOT")) {
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
        fs::copy_file(expected, std::string(keep) + ".expected.png", fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(status, 0) << ReadText(log);

    KVMemoryDIB browser;
    KVMemoryDIB own;
    ASSERT_TRUE(LoadPicture(shot, browser));
    ASSERT_TRUE(LoadPicture(expected, own));
    const Cells ownCells = CellColours(own);
    // The tolerance has to tell the tour from an empty page: the stage's background alone, or the
    // light grey a browser shows in place of a missing plug-in, differs from the stop in many cells.
    const uint32_t background = publisher.GetStageBackground();
    const double againstBlank =
        DifferingShare(ownCells, FlatCells(uint8_t(background >> 24), uint8_t(background >> 16), uint8_t(background >> 8)));
    const double againstGrey = DifferingShare(ownCells, FlatCells(0xF7, 0xF7, 0xF7));
    ASSERT_GT(againstBlank, 0.2);
    ASSERT_GT(againstGrey, 0.2);
    const double share = DifferingShare(CellColours(browser), ownCells);
    EXPECT_LT(share, 0.05) << "the browser's picture differs from this program's in " << share * 100
                           << "% of its cells (a blank stage would in " << againstBlank * 100 << "%)";
    // The stop's texts are bold: drawn in a regular face they would leave a good part of their
    // strokes out.
    const double ink = double(InkPixels(browser, background)) / std::max(InkPixels(own, background), 1);
    EXPECT_GT(ink, 0.92) << "the browser draws " << ink * 100 << "% of this program's text and picture strokes";
    EXPECT_LT(ink, 1.08) << "the browser draws " << ink * 100 << "% of this program's text and picture strokes";
}

TEST_F(WebPagePublishTest, PageOpenedAsAFileSaysHowToWatchIt)
{
    // A person double-clicks the page: no web player can read the movie from a file, and the page
    // says so in its own words, naming its files.
    TempDir dir;
    KVPublishSource source = Source();
    source.webPlayer = OW_WEB_PLAYER_DIR;
    KVPublisher publisher(source, host);
    ASSERT_TRUE(HasWebPlayer(source.webPlayer)) << "the build places the web player in " << OW_WEB_PLAYER_DIR;
    const fs::path movie = dir / "Harbour walk.swf";
    ASSERT_TRUE(publisher.WriteFlashMovie(KVString::FromUtf8(movie.string()))) << publisher.GetLastError().ToUtf8();
    EXPECT_TRUE(fs::is_regular_file(dir / kWebPlayerFolderName / kWebPlayerFontsName))
        << "the page hands the web player the program's device faces";

    const fs::path words = dir / "page.txt";
    const fs::path log = dir / "browser.txt";
    const std::string url = "file://" + (dir / "Harbour%20walk.html").string();
    const int status = RunCommand(Quoted(OW_PYTHON) + " " + Quoted(OW_WEB_PAGE_SHOT) + " " + Quoted(url) + " " +
                                  Quoted(words.string()) + " --text --timeout 30 >" + Quoted(log.string()) + " 2>&1");
    if (status == 77)
        GTEST_SKIP() << ReadText(log);
    ASSERT_EQ(status, 0) << ReadText(log);
    const std::string text = ReadText(words);
    for (const char* said : {"web server", "python3 -m http.server 8000", "http://localhost:8000/Harbour%20walk.html",
                             "Harbour walk.swf", "webplayer"})
        EXPECT_NE(text.find(said), std::string::npos) << said << " in: " << text;
}

} // namespace
} // namespace kvtest
