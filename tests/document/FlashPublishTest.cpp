// Publishing to Flash: the merged publish movie, the SWF file and its HTML page.
#include "document/publish/KVHTMLPage.h"
#include "document/publish/KVPublisher.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tests/document/PublishTestSupport.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace kvtest {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(OW_FIXTURES_DIR) / "publish";

std::string ReadText(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Stop ids differ from run to run: each becomes "stop N" by its place along the root chain.
std::string Normalise(std::string text, KVPresentation& presentation)
{
    int n = 0;
    for (KVPresentationPlaybackPoint* s = presentation.GetPlaybackRoot(); s; s = s->GetNext(), ++n) {
        for (const auto& [from, to] : {std::pair{s->GetIDText().ToUtf8(), "stop " + std::to_string(n)},
                                       std::pair{s->GetSceneName().ToUtf8(), "Scene " + std::to_string(n)}})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
    }
    return text;
}

using FlashPublishTest = PublishTest;

TEST_F(FlashPublishTest, PublishDictionaryMergesShellSceneSnapshotsAndUsedThemeCharacters)
{
    KVPublisher publisher(Source(), host);
    const KVRect view = renderer->GetViewRect();
    const int undoRecords = m_undoStack.GetCount();
    KVRef<KVRenderDictionary> movie = publisher.BuildPublishDictionary(true, false);
    ASSERT_TRUE(movie) << publisher.GetLastError().ToUtf8();

    EXPECT_NE(movie->GetFlags() & KVRenderDictionary::kLockText, 0u);
    ASSERT_NE(movie->GetRoot(), nullptr);
    EXPECT_NE(movie->GetRoot()->GetWriterOptions() & KVRenderSpriteDef::kWriteClassAware, 0u);
    // The shell's runtime and the generated classes.
    for (const char16_t* name : {u"__Packages.__KVPresentationDefinition", u"__Packages.__KVPublishPlayer"})
        EXPECT_NE(movie->LookupName(KVString(name)), nullptr) << KVString(name).ToUtf8();
    // Only the theme characters the tour uses come along.
    for (const char16_t* name : {u"SampleTitle", u"SamplePicture", u"SamplePoint"})
        EXPECT_NE(movie->LookupName(KVString(name)), nullptr) << KVString(name).ToUtf8();
    EXPECT_EQ(movie->LookupName(KVString(u"KVPresentationPointPicker")), nullptr);
    // One snapshot sprite per stop, at the thumbnail size, kept in the stops when asked.
    const KVPoint thumbnail = tour.presentation->GetThumbnailSize();
    for (KVPresentationPlaybackPoint* stop : Stops()) {
        EXPECT_NE(movie->LookupName(stop->GetSnapshotSpriteName()), nullptr) << stop->GetIDText().ToUtf8();
        EXPECT_EQ(stop->GetSnapshot().GetWidth(), thumbnail.x);
        EXPECT_EQ(stop->GetSnapshot().GetHeight(), thumbnail.y);
    }
    // Every definition sits under its own id.
    movie->ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        EXPECT_EQ(definition->GetCharacterId(), id);
    });

    EXPECT_EQ(renderer->GetViewRect(), view) << "the stage keeps its view";
    EXPECT_EQ(m_undoStack.GetCount(), undoRecords) << "publishing is no edit of the tour";
    bool marked = false;
    theme->GetDictionary()->ForEachDefinition([&](int32_t, KVRenderDefinition* d) { marked |= d->IsMarked(); });
    EXPECT_FALSE(marked) << "the theme is left without marks";
    EXPECT_EQ(host.progress, (std::vector<std::string>{"show marquee", "Adding Snapshots...", "hide"}));
    EXPECT_EQ(host.pendingEdits, 1);
    EXPECT_EQ(host.stageRefreshes, 1);

    // Freeing the snapshots leaves none behind; without the shell the support actors come along.
    KVRef<KVRenderDictionary> playback = publisher.BuildPublishDictionary(false, true);
    ASSERT_TRUE(playback);
    for (KVPresentationPlaybackPoint* stop : Stops())
        EXPECT_FALSE(stop->GetSnapshot().IsValid());
    EXPECT_EQ(playback->LookupName(KVString(u"__Packages.__KVPublishPlayer")), nullptr);
    for (const char16_t* name : {u"KVSoundActor", u"KVPresentationPointPicker", u"SampleTitle"})
        EXPECT_NE(playback->LookupName(KVString(name)), nullptr) << KVString(name).ToUtf8();
}

TEST_F(FlashPublishTest, PublishedMoviePlaysAsInThePeerPlayer)
{
    TempDir dir;
    KVPublisher publisher(Source(), host);
    const std::filesystem::path movie = dir / "Harbour walk.swf";
    ASSERT_TRUE(publisher.WriteFlashMovie(KVString::FromUtf8(movie.string()))) << publisher.GetLastError().ToUtf8();

    const std::vector<uint8_t> bytes = ReadFileBytes(movie);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "CWS");
    EXPECT_EQ(bytes[3], 8);
    KVRenderSWFFilter reader;
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> read = CreateMovieDictionary(&root);
    ASSERT_TRUE(reader.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, read.get(), root, false));
    // A 4:3 stage of 16000 x 12000 twips, the layout's background, the theme's rate.
    EXPECT_EQ(reader.GetFrameRect(), KVRect(0, 0, 15999, 11999));
    EXPECT_EQ(reader.GetFrameRate(), theme->GetFrameRate());
    EXPECT_TRUE(std::filesystem::exists(dir / "Harbour walk.html"));

    // Recorded once from the peer player (node ruffle-run.mjs MOVIE --frames 240).
    if (const char* keep = std::getenv("OW_KEEP_PUBLISHED_FLASH"))
        std::filesystem::copy_file(movie, keep, std::filesystem::copy_options::overwrite_existing);
    const std::string command = std::string("'") + OW_SWFPLAY_EXECUTABLE + "' '" + movie.string() +
                                "' --frames 240 >'" + (dir / "trace.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadText(dir / "trace.txt");
    const std::vector<std::string> traces = Lines(Normalise(ReadText(dir / "trace.txt"), *tour.presentation));
    if (const char* keep = std::getenv("OW_KEEP_PUBLISHED_FLASH")) {
        std::ofstream ids(std::string(keep) + ".ids");
        for (KVPresentationPlaybackPoint* s = tour.presentation->GetPlaybackRoot(); s; s = s->GetNext())
            ids << s->GetIDText().ToUtf8() << "\t" << s->GetSceneName().ToUtf8() << "\n";
    }
    EXPECT_EQ(traces, Lines(ReadText(kFixtures / "flash-sample-tour.trace")));
}

TEST(HTMLPage, NamesOfThePageFollowTheMoviePath)
{
    struct Case {
        const char* swf;
        const char* page;
        const char* pageName;
        const char* movie;
    };
    const Case cases[] = {
        {"/out/Tour.swf", "/out/Tour.html", "Tour", "Tour.swf"},
        {"/out/Tour.SWF", "/out/Tour.SWF.html", "Tour.SWF", "Tour.SWF"},
        {"/out/Tour", "/out/Tour.html", "Tour", "Tour"},
        {"/out.d/Tour", "/out.d/Tour.html", "Tour", "Tour"},
        {"/out/My.Tour.swf", "/out/My.Tour.html", "My.Tour", "My.Tour.swf"},
        {"Tour.swf", "Tour.html", "Tour", "Tour.swf"},
    };
    for (const Case& c : cases) {
        const KVHTMLPageNames names = GetHTMLPageNames(KVString::FromUtf8(c.swf));
        EXPECT_EQ(names.pagePath.ToUtf8(), c.page) << c.swf;
        EXPECT_EQ(names.pageName.ToUtf8(), c.pageName) << c.swf;
        EXPECT_EQ(names.movieFileName.ToUtf8(), c.movie) << c.swf;
    }
    EXPECT_EQ(FormatHTMLColour(0x336699FF).ToUtf8(), "#336699");
    EXPECT_EQ(FormatHTMLColour(0x33669900).ToUtf8(), "#336699");
    EXPECT_EQ(FormatHTMLColour(0x0A0B0C0D).ToUtf8(), "#0a0b0c");
}

TEST(HTMLPage, PageIsTheTemplateLineByLine)
{
    const std::string page = BuildHTMLPage(u"Tour", u"Tour.swf", u"#336699");
    // Kept for looking at the page in a browser before it becomes the fixture.
    if (const char* keep = std::getenv("OW_KEEP_HTML_PAGE"))
        std::ofstream(keep, std::ios::binary) << page;
    EXPECT_EQ(page, ReadText(kFixtures / "Tour.html"));
    // Fifty-one lines ending CR LF, then "</html>", LF, CR and the writer's LF.
    ASSERT_GE(page.size(), 10u);
    EXPECT_EQ(page.substr(page.size() - 10), "</html>\n\r\n");
    const std::vector<std::string> lines = Lines(page);
    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[2], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r");
    EXPECT_EQ(lines[3], "<title>Tour</title>\r");
    // The web player beside the page, loaded by one script element before the plug-in markup,
    // set up first to start the tour by itself (muted where the browser holds sound back) and to
    // draw device text with the program's faces.
    EXPECT_EQ(lines[4], "<script type=\"text/javascript\">\r");
    for (const char* setting : {"\tconfig.autoplay = \"on\";\r", "\tconfig.unmuteOverlay = \"visible\";\r",
                                "\tconfig.splashScreen = false;\r", "\tconfig.fontSources = [\"./webplayer/devicefonts.swf\"];\r"})
        EXPECT_NE(std::find(lines.begin() + 5, lines.begin() + 13, setting), lines.begin() + 13) << setting;
    EXPECT_EQ(lines[14], "<script type=\"text/javascript\" src=\"./webplayer/ruffle.js\"></script>\r");
    EXPECT_EQ(lines[16], "<body bgcolor=\"#336699\">\r");
    // Opened as a file the page says how to watch it, in place of the player.
    EXPECT_NE(page.find("if (KVPlaysOnlyWhenServed())\r\n\t\t\tKVShowServeHint('Tour', 'Tour.swf');\r\nelse\r\nKVFLRunContent("),
              std::string::npos);
    EXPECT_NE(page.find("\t\t\t'src', './Tour',\r\n"), std::string::npos);
    EXPECT_NE(page.find("\t\t\t'movie', 'Tour',\r\n"), std::string::npos);
    EXPECT_NE(page.find("\t\t\t'salign', ''\r\n\t\t\t); //end AC code\r\n</script>\r\n"), std::string::npos);
    EXPECT_NE(page.find("\t<param name=\"movie\" value=\"./Tour.swf\" />\r\n"), std::string::npos);
    EXPECT_NE(page.find("\t<embed src=\"./Tour.swf\" base=\"./\""), std::string::npos);
    // Every line ends CR LF except the last, which ends LF CR and the extra LF.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), std::count(page.begin(), page.end(), '\r') + 1);
}

TEST(HTMLPage, EveryNameIsEscapedForWhereItLands)
{
    // Quotes, markup, an address's own characters and non-ASCII text in the name.
    const KVString name = KVString::FromUtf8("a\"b'c<d>&e#f%g?h Läufer\xE2\x80\xA8");
    const std::string page = BuildHTMLPage(name, name + u".swf", u"#000000");
    const std::string title = "<title>a\"b'c&lt;d&gt;&amp;e#f%g?h Läufer\xE2\x80\xA8</title>";
    EXPECT_NE(page.find(title), std::string::npos);
    // Script strings: hex escapes; the address part percent-escaped first.
    EXPECT_NE(page.find("'id', 'a\\x22b\\x27c\\x3Cd\\x3E\\x26e#f%g?h Läufer\\u2028',"), std::string::npos);
    EXPECT_NE(page.find("KVShowServeHint('a\\x22b\\x27c\\x3Cd\\x3E\\x26e#f%g?h Läufer\\u2028', "
                        "'a\\x22b\\x27c\\x3Cd\\x3E\\x26e#f%g?h Läufer\\u2028.swf');"),
              std::string::npos);
    EXPECT_NE(page.find("'src', './a\\x22b\\x27c\\x3Cd\\x3E\\x26e%23f%25g%3Fh%20Läufer\\u2028',"), std::string::npos);
    // Attributes: entities.
    EXPECT_NE(page.find("id=\"a&quot;b&#39;c&lt;d&gt;&amp;e#f%g?h Läufer\xE2\x80\xA8\""), std::string::npos);
    EXPECT_NE(page.find("<embed src=\"./a&quot;b&#39;c&lt;d&gt;&amp;e%23f%25g%3Fh%20Läufer\xE2\x80\xA8.swf\""),
              std::string::npos);
    // No raw quote or markup from the name anywhere outside the title.
    const std::string rest = page.substr(page.find("</title>"));
    EXPECT_EQ(rest.find("a\"b"), std::string::npos);
    EXPECT_EQ(rest.find("c<d"), std::string::npos);
}

TEST_F(FlashPublishTest, PageTakesTheStageColourAndAFailedMovieWritesNoPage)
{
    TempDir dir;
    renderer->SetBackgroundColor(0x33669942, true);
    KVPublisher publisher(Source(), host);
    ASSERT_TRUE(publisher.WriteHTMLPage(KVString::FromUtf8((dir / "Tour.swf").string())));
    const std::string page = ReadText(dir / "Tour.html");
    size_t count = 0;
    for (size_t at = page.find("#336699"); at != std::string::npos; at = page.find("#336699", at + 1))
        ++count;
    EXPECT_EQ(count, 4u);

    // A folder that does not exist: a clear failure naming the file, and nothing written anywhere.
    const std::filesystem::path missing = dir / "gone" / "Tour.swf";
    EXPECT_FALSE(publisher.WriteFlashMovie(KVString::FromUtf8(missing.string())));
    EXPECT_NE(publisher.GetLastError().ToUtf8().find(missing.string()), std::string::npos)
        << publisher.GetLastError().ToUtf8();
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "only the page above";
}

} // namespace
} // namespace kvtest
