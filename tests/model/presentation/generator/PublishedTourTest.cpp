// A tour of the sample theme generated into a movie with the publish shell plays stop by stop in
// our player with the traces recorded from the peer player.
#include "presentation/model/KVPresentation.h"
#include "tests/model/presentation/ScriptRun.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/support/TempDir.h"
#include "tools/themebuilder/ThemeMovieBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace kvtest {
namespace {

const std::filesystem::path kResources = OW_RESOURCE_SOURCES_DIR;

// The shell and the theme, the tour's classes added by the generator.
bool BuildPublishedMovie(KVPresentation& presentation, const std::filesystem::path& out, std::string& error)
{
    kvtools::ThemeMovieBuilder builder;
    for (const auto& path : {kResources / "publish" / "shell.manifest", kResources / "themes" / "sample" / "theme.manifest"}) {
        kvtools::ThemeManifest manifest;
        if (!kvtools::ReadThemeManifest(path, manifest, error) || !builder.Add(manifest, error))
            return false;
    }
    presentation.GenerateSceneScript(&builder.GetDictionary());
    std::vector<uint8_t> movie;
    if (!builder.Write(movie, error))
        return false;
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    return file.good();
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stop ids differ from run to run: each becomes "stop N" by its place along the chain.
std::vector<std::string> Normalise(const std::string& text, KVPresentation& presentation)
{
    std::vector<std::pair<std::string, std::string>> names;
    int n = 0;
    for (KVPresentationPlaybackPoint* s = presentation.GetPlaybackRoot(); s; s = s->GetNext(), ++n) {
        names.emplace_back(s->GetIDText().ToUtf8(), "stop " + std::to_string(n));
        names.emplace_back(s->GetSceneName().ToUtf8(), "Scene " + std::to_string(n));
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (const auto& [from, to] : names)
            for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
                line.replace(at, from.size(), to);
        lines.push_back(line);
    }
    return lines;
}

TEST(PublishedTour, PlaysStopByStopAsInThePeerPlayer)
{
    SampleTour tour = MakeSampleTour(0);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(BuildPublishedMovie(*tour.presentation, dir / "tour.swf", error)) << error;
    // Kept for recording the peer player's traces of the same movie.
    if (const char* keep = std::getenv("OW_KEEP_PUBLISHED_TOUR"))
        std::filesystem::copy_file(dir / "tour.swf", keep, std::filesystem::copy_options::overwrite_existing);
    const std::string command = std::string("'") + OW_SWFPLAY_EXECUTABLE + "' '" + (dir / "tour.swf").string() +
                                "' --frames 240 >'" + (dir / "trace.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadText(dir / "trace.txt");
    std::vector<std::string> lines = Normalise(ReadText(dir / "trace.txt"), *tour.presentation);
    if (const char* keep = std::getenv("OW_KEEP_PUBLISHED_TOUR")) {
        std::ofstream out(std::string(keep) + ".ours.txt");
        for (const auto& l : lines)
            out << l << "\n";
    }
    EXPECT_EQ(lines, ReadTraceFixture("published-sample-tour"));
}

} // namespace
} // namespace kvtest
