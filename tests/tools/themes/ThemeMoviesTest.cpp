// The publish shell and the sample theme's design movie: what the publisher and the program look
// up in them, and how they play in our player (traces compared with recorded fixture files).
#include "tools/themebuilder/ThemeManifest.h"
#include "tools/themebuilder/ThemeMovieBuilder.h"

#include "resources/OstrandWalkResources.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "tests/support/TempDir.h"
#include "tests/tools/as2c/As2TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace kvtest {
namespace {

const std::filesystem::path kFixtures = OW_THEME_FIXTURES_DIR;
const std::filesystem::path kResources = OW_RESOURCE_SOURCES_DIR;

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KVRenderSpriteDef* Sprite(const As2ReadMovie& movie, const char16_t* name)
{
    return dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(KVString(name)));
}

TEST(PublishShell, EmbeddedMovieHoldsTheRuntimeClassesAndTheDefinitionSprite)
{
    const kvp::DataResource* resource = OstrandWalkResources().FindData("_______", 389);
    ASSERT_NE(resource, nullptr);
    ASSERT_GE(resource->bytes.size(), 8u);
    EXPECT_EQ(resource->bytes[0], 'C'); // the publisher loads it as a compressed movie
    As2ReadMovie movie(std::vector<uint8_t>(resource->bytes.begin(), resource->bytes.end()));
    ASSERT_TRUE(movie.ok);
    for (const char16_t* name : {u"__Packages.__KVPresentationDefinition", u"__Packages.__KVPresentationPoint",
                                 u"__Packages.__KVPresentationPointAction", u"__Packages.__KVTextFormat",
                                 u"__Packages.__KVActor", u"__Packages.__KVMovieClip", u"__Packages.__KVPublishPlayer"}) {
        KVRenderSpriteDef* sprite = Sprite(movie, name);
        ASSERT_NE(sprite, nullptr) << KVString(name).ToUtf8();
        // The publisher writes the generated definition into this init action.
        EXPECT_NE(sprite->FindInitAction(), nullptr) << KVString(name).ToUtf8();
    }
}

TEST(SampleTheme, ActorsCarryTheContractLabelsAndTheSupportSymbols)
{
    As2ReadMovie movie(std::vector<uint8_t>([] {
        std::ifstream in(OW_SAMPLE_THEME_MOVIE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }()));
    ASSERT_TRUE(movie.ok);
    for (const char16_t* actor : {u"SampleTitle", u"SamplePicture", u"SamplePoint"}) {
        KVRenderSpriteDef* sprite = Sprite(movie, actor);
        ASSERT_NE(sprite, nullptr) << KVString(actor).ToUtf8();
        EXPECT_NE(sprite->FindInitAction(), nullptr) << "the class is registered for the symbol";
        int frame = 1;
        for (const char16_t* label : {u"KVAdd", u"KVJump", u"KVRemove", u"KVRemoveStop"})
            EXPECT_EQ(sprite->FindFrameLabel(KVString(label)), frame++) << KVString(label).ToUtf8();
    }
    for (const char16_t* name : {u"KVSoundActor", u"KVPresentationPointPicker", u"KVDefaultContainer",
                                 u"SampleTextBox", u"__Packages.sample.SampleActor"})
        EXPECT_NE(Sprite(movie, name), nullptr) << KVString(name).ToUtf8();
    // The theme defines none of the program's own classes: the player and the shell do.
    EXPECT_EQ(Sprite(movie, u"__Packages.__KVActor"), nullptr);
}

TEST(ThemeBuilder, RefusesSymbolsItCannotBuild)
{
    struct Case {
        const char* manifest;
        const char* message;
    };
    const Case cases[] = {
        {"symbol A\n  place 1 Nowhere mX 1 0 0\nend\n", "places the unknown symbol 'Nowhere'"},
        {"symbol A\n  class a.B\nend\n", "has a class but is not exported"},
        {"symbol A\nend\nsymbol A\nend\n", "is defined twice"},
        {"symbol A\n  script 1 if (\nend\n", "error"},
        {"classes no.Such\n", "no.Such"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteTextFile(dir / "bad.manifest", c.manifest);
        kvtools::ThemeManifest manifest;
        std::string error;
        ASSERT_TRUE(kvtools::ReadThemeManifest(dir / "bad.manifest", manifest, error)) << error;
        kvtools::ThemeMovieBuilder builder;
        EXPECT_FALSE(builder.Add(manifest, error)) << c.manifest;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.manifest << " gave: " << error;
    }
}

// Builds the movie of the manifests with the theme builder command and plays it in swfplay.
std::string BuildAndPlay(const TempDir& dir, const std::vector<std::filesystem::path>& manifests, int frames)
{
    std::string command = std::string("'") + OW_THEMEBUILDER_EXECUTABLE + "'";
    for (const auto& manifest : manifests)
        command += " '" + manifest.string() + "'";
    const std::string movie = (dir / "movie.swf").string();
    command += " -o '" + movie + "' 2>'" + (dir / "build.txt").string() + "'";
    int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        return "build failed: " + ReadText(dir / "build.txt");
    const std::string out = (dir / "trace.txt").string();
    command = std::string("'") + OW_SWFPLAY_EXECUTABLE + "' '" + movie + "' --frames " + std::to_string(frames) +
              " >'" + out + "' 2>'" + (dir / "play.txt").string() + "'";
    raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
        return "play failed: " + ReadText(dir / "play.txt");
    return ReadText(out);
}

// Each movie is the shell's runtime, the theme and a fixture; the recorded traces are the same
// in the peer player.
struct PlayCase {
    const char* fixture;
    int frames;
};

// Shown in test listings and failures by its name.
void PrintTo(const PlayCase& c, std::ostream* out)
{
    *out << c.fixture;
}

class ThemeMovies : public testing::TestWithParam<PlayCase> {};

TEST_P(ThemeMovies, PlayAsRecorded)
{
    const PlayCase& c = GetParam();
    TempDir dir;
    const std::filesystem::path folder = kFixtures / c.fixture;
    std::string traces = BuildAndPlay(dir,
                                      {kResources / "publish" / "shell.manifest",
                                       kResources / "themes" / "sample" / "theme.manifest",
                                       folder / (std::string(c.fixture) + ".manifest")},
                                      c.frames);
    EXPECT_EQ(traces, ReadText(folder / "expected.txt"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ThemeMovies,
                         testing::Values(
                             // the theme's actors, sound actor and picker answer the contract
                             PlayCase{"contract", 45},
                             // the shell's script methods on the edge cases of their rules
                             PlayCase{"natives", 10},
                             // a presentation of four stops plays stop by stop, then the viewer goes back one
                             PlayCase{"published", 260},
                             // nested stops: chain lengths, Enter goes down, the stop picker leads back
                             PlayCase{"nested", 150}),
                         [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.fixture); });

} // namespace
} // namespace kvtest
