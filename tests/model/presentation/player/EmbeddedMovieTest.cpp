// Embedded movies in the presentation player: loadMovie of an embedded movie's name waits for the
// end of the tick, unloads what the clip showed (its onUnload runs, its handlers stop), and the
// clips answer getBytesLoaded and getBytesTotal so that a theme's preloader goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionVariable.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"
#include "tools/support/MovieBytes.h"

namespace kvtest {
namespace {

std::vector<uint8_t> Compile(const char* source)
{
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(kvtools::As2Compiler({}).CompileSource("test.as", source, script, error)) << error;
    return script.frameActions;
}

KVRenderSpriteDef* AddSprite(KVRenderDictionary& dictionary, const char16_t* exportName, const char* script)
{
    const int32_t id = dictionary.GetMaxId() + 1;
    auto* sprite = new KVRenderSpriteDef(id, 1, &dictionary);
    sprite->EnableUndo();
    dictionary.SetAt(id, sprite);
    sprite->SetExportName(exportName);
    dictionary.SetName(exportName, id);
    if (script) {
        const std::vector<uint8_t> bytes = Compile(script);
        auto* block = new KVRenderDoAction();
        block->EnableUndo();
        block->SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        sprite->GetFrame(0)->AddTag(block);
    }
    return sprite;
}

KVRef<KVRenderDictionary> BuildMovie(const char* rootScript)
{
    kvtools::As2CompiledScript root;
    root.frameActions = Compile(rootScript);
    kvtools::As2MovieOptions options;
    options.fps = 20;
    std::string error;
    KVRef<KVRenderDictionary> movie = kvtools::As2BuildMovie(root, options, error);
    EXPECT_TRUE(movie) << error;
    return movie;
}

// The embedded movie: its frame reports its byte counts and makes a clip with an onUnload, which
// it keeps where a stage rebuild does not reach (a member of the clips' prototype).
constexpr const char* kChildScript = R"(
_global.log.push("child " + this.getBytesLoaded() + "/" + this.getBytesTotal());
var inner = this.createEmptyMovieClip("inner", 1);
inner.onUnload = function() { _global.log.push("inner unload"); };
MovieClip.prototype.keptClip = inner;
)";

// The theme's first frame, run again when the stage is rebuilt: a kept clip whose unload still
// waits is reachable, and attachMovie looks the symbol up in its movie's dictionary.
constexpr const char* kThemeScript = R"(
_global.log = [];
var kept = MovieClip.prototype.keptClip;
if (kept != undefined) {
    delete MovieClip.prototype.keptClip;
    var dot = kept.attachMovie("Dot", "dot", 5);
    _global.log.push("kept " + typeof dot);
    kept = null;
}
)";

// Attached by the test: a clip made by script gets handlers and then loads the embedded movie.
constexpr const char* kDriverScript = R"(
var target = this.createEmptyMovieClip("target", 1);
target.onUnload = function() { _global.log.push("unload"); };
target.onEnterFrame = function() { _global.log.push("enter"); };
target.loadMovie("Child.swf");
_global.log.push(typeof target.onEnterFrame);
)";

class EmbeddedMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(kvtools::WriteMovieBytes(
            [](std::string&) {
                KVRef<KVRenderDictionary> child = BuildMovie(kChildScript);
                if (child)
                    AddSprite(*child, u"Dot", nullptr);
                return child;
            },
            {}, childBytes, error))
            << error;
        theme = BuildMovie(kThemeScript);
        ASSERT_TRUE(theme);
        AddSprite(*theme, u"Driver", kDriverScript);
        const int32_t id = theme->GetMaxId() + 1;
        embedded = new KVRenderSWFDef(id, theme.get(), childBytes.data(), static_cast<int32_t>(childBytes.size()));
        embedded->EnableUndo();
        theme->SetAt(id, embedded);
        theme->SetName(KVString(u"Child.swf"), id);
        player.SetViewRect(KVRect(0, 0, 400, 300));
        ASSERT_NE(player.LoadThemeMovie(theme.get(), 20 << 8), nullptr);
    }

    void Run(uint64_t ms)
    {
        for (uint64_t end = now + ms; now < end;) {
            now += 10;
            player.Tick(now, false);
        }
    }

    std::vector<std::string> Log()
    {
        std::vector<std::string> out;
        KVRenderActionObject log;
        if (!player.GetRuntime().GetGlobal()->GetMember(KVString(u"log"), log) || !log.Dereference())
            return {"(no log)"};
        KVRenderActionObject length;
        log.Dereference()->GetMember(KVString(u"length"), length);
        for (int i = 0; i < length.AsInteger(8); ++i) {
            KVRenderActionObject entry;
            KVString index;
            index.Format(u"%d", i);
            log.Dereference()->GetMember(index, entry);
            out.push_back(entry.ToString(8).ToUtf8());
        }
        return out;
    }

    int32_t Bytes(KVRenderActionMovieClip& clip, const char16_t* method)
    {
        KVRenderActionObject result;
        player.GetRuntime().CallMethodByName(clip, KVString(method), {}, &result);
        return result.AsInteger(8);
    }

    std::vector<uint8_t> childBytes;
    KVRef<KVRenderDictionary> theme;
    KVRenderSWFDef* embedded = nullptr;
    KVPresentationRenderer player{1000};
    uint64_t now = 1000;
};

TEST_F(EmbeddedMovieTest, LoadingWaitsForTheEndOfTheTickAndUnloadsTheOldMovie)
{
    KVRenderActionMovieClip* driver = player.AttachMovie(KVString(u"Driver"), KVString(u"driver"), 1);
    ASSERT_NE(driver, nullptr);
    Run(200);
    KVRenderActionDisplayObject* found = driver->FindChildByName(KVString(u"target"));
    KVRenderActionMovieClip* target = found ? found->AsMovieClip() : nullptr;
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->GetDictionary(), theme.get()) << "the clip plays an instance of the embedded movie";
    EXPECT_EQ(target->GetDefinition(), target->GetDictionary()->Lookup(KVRenderDictionary::kRootId));
    // Right after the call the clip still had its handlers; the load unloaded it at the end of the
    // tick: its onUnload ran once and its onEnterFrame ran no more.
    const std::string bytes = std::to_string(childBytes.size());
    const std::vector<std::string> expected{"function", "unload", "child " + bytes + "/" + bytes};
    std::vector<std::string> log = Log();
    std::erase(log, "enter");
    EXPECT_EQ(log, expected);
    const std::vector<std::string> whole = Log();
    const auto unload = std::find(whole.begin(), whole.end(), "unload");
    EXPECT_EQ(std::find(unload, whole.end(), "enter"), whole.end()) << "the old onEnterFrame stopped";
}

TEST_F(EmbeddedMovieTest, LoadMovieFromTheHostWaitsForTheTick)
{
    KVRenderActionObject made;
    player.GetRuntime().CallMethodByName(*player.GetPresentationClip(), KVString(u"createEmptyMovieClip"),
                                         {KVRenderActionObject(u"target"), KVRenderActionObject(5)}, &made);
    auto* target = dynamic_cast<KVRenderActionMovieClip*>(made.Dereference());
    ASSERT_NE(target, nullptr);
    KVRenderActionObject ignored;
    player.GetRuntime().CallMethodByName(*target, KVString(u"loadMovie"), {KVRenderActionObject(u"Child.swf")},
                                         &ignored);
    EXPECT_EQ(target->GetDictionary(), theme.get()) << "nothing loads inside the calling script";
    EXPECT_EQ(embedded->GetParsedDictionary() ? embedded->GetParsedDictionary()->GetInstanceCount() : 0, 0);
    Run(100);
    EXPECT_NE(target->GetDictionary(), theme.get());
    EXPECT_EQ(embedded->GetParsedDictionary()->GetInstanceCount(), 1);
    // A url that names no embedded movie is the plain player's: an unreadable file empties the clip.
    KVRenderDictionary* shown = target->GetDictionary();
    player.GetRuntime().CallMethodByName(*target, KVString(u"loadMovie"), {KVRenderActionObject(u"Missing.swf")},
                                         &ignored);
    EXPECT_EQ(target->GetDictionary(), shown) << "nothing unloads inside the calling script";
    Run(100);
    EXPECT_NE(target->GetDictionary(), shown);
}

// Every clip of the presentation player answers 100, whatever made it; a clip that plays an
// embedded movie answers that movie's length.
TEST_F(EmbeddedMovieTest, ByteCountsOfEveryKindOfClip)
{
    KVRenderActionMovieClip* stage = player.GetPresentationClip();
    ASSERT_NE(stage, nullptr);
    KVRenderActionObject made;
    player.GetRuntime().CallMethodByName(*stage, KVString(u"createEmptyMovieClip"),
                                         {KVRenderActionObject(u"empty"), KVRenderActionObject(7)}, &made);
    auto* empty = dynamic_cast<KVRenderActionMovieClip*>(made.Dereference());
    ASSERT_NE(empty, nullptr);
    KVRenderActionMovieClip* attached = player.AttachMovie(KVString(u"Driver"), KVString(u"attached"), 8);
    ASSERT_NE(attached, nullptr);
    KVRenderActionMovieClip* movie = player.PlaceSWF(embedded, false, nullptr);
    ASSERT_NE(movie, nullptr);
    const auto size = static_cast<int32_t>(childBytes.size());
    const struct {
        const char* what;
        KVRenderActionMovieClip* clip;
        int32_t bytes;
    } cases[] = {
        {"the root clip", player.GetLevelClip(0), 100},
        {"the presentation clip", stage, 100},
        {"a clip made by script", empty, 100},
        {"an attached symbol", attached, 100},
        {"a placed embedded movie", movie, size},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(Bytes(*c.clip, u"getBytesLoaded"), c.bytes);
        EXPECT_EQ(Bytes(*c.clip, u"getBytesTotal"), c.bytes);
    }
    // Inside the embedded movie, a clip made by script is again one of the player's.
    Run(100);
    player.GetRuntime().CallMethodByName(*movie, KVString(u"createEmptyMovieClip"),
                                         {KVRenderActionObject(u"inner"), KVRenderActionObject(9)}, &made);
    auto* inner = dynamic_cast<KVRenderActionMovieClip*>(made.Dereference());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetDictionary(), movie->GetDictionary());
    EXPECT_EQ(Bytes(*inner, u"getBytesTotal"), 100);
    EXPECT_EQ(Bytes(*movie, u"getBytesTotal"), size);
}

// Rebuilding the stage lets go of the embedded movies' instances: a clip of one removed just
// before, its unload still queued and kept by script, must not reach its movie's dictionary when
// the theme's first frame runs again (under the address checker, a use after free would show).
TEST_F(EmbeddedMovieTest, RecreatingTheStageWhileAnEmbeddedClipsUnloadWaits)
{
    KVRenderActionMovieClip* movie = player.PlaceSWF(embedded, false, nullptr);
    ASSERT_NE(movie, nullptr);
    Run(100);
    const std::string bytes = std::to_string(childBytes.size());
    ASSERT_EQ(Log(), std::vector<std::string>{"child " + bytes + "/" + bytes});
    KVRenderActionDisplayObject* inner = movie->FindChildByName(KVString(u"inner"));
    ASSERT_NE(inner, nullptr);
    KVRenderActionObject ignored;
    player.GetRuntime().CallMethodByName(*inner, KVString(u"removeMovieClip"), {}, &ignored);
    player.RecreatePresentationClip();
    Run(100);
    EXPECT_EQ(Log(), std::vector<std::string>{"kept undefined"});
    EXPECT_NE(player.GetPresentationClip(), nullptr);
    EXPECT_EQ(embedded->GetParsedDictionary()->GetInstanceCount(), 0) << "the instance is let go";
}

// A clip of the embedded movie replaced at its depth just before the rebuild: its unload was
// queued, the rebuild drops the queue, and script still reaches the clip through the kept member;
// its movie's instance must still be there.
TEST_F(EmbeddedMovieTest, RecreatingTheStageRightAfterAnEmbeddedClipWasReplaced)
{
    KVRenderActionMovieClip* movie = player.PlaceSWF(embedded, false, nullptr);
    ASSERT_NE(movie, nullptr);
    Run(100);
    ASSERT_NE(movie->FindChildByName(KVString(u"inner")), nullptr);
    player.GetRuntime().CallMethodByName(*movie, KVString(u"createEmptyMovieClip"),
                                         {KVRenderActionObject(u"other"), KVRenderActionObject(1)}, nullptr);
    player.RecreatePresentationClip();
    EXPECT_EQ(embedded->GetParsedDictionary()->GetInstanceCount(), 0);
    Run(100);
    EXPECT_EQ(Log(), std::vector<std::string>{"kept undefined"});
}

// The player keeps an embedded movie's instance only while something of it is left: removed clips
// stay with the player until its next frame, and a later reset finds none of them.
TEST_F(EmbeddedMovieTest, AnInstanceGoesWithTheLastOfItsClips)
{
    KVRenderActionMovieClip* movie = player.PlaceSWF(embedded, false, nullptr);
    ASSERT_NE(movie, nullptr);
    Run(100);
    KVRef<KVRenderDictionary> instance(movie->GetDictionary());
    KVRenderActionObject clipClass, prototype;
    ASSERT_TRUE(player.GetRuntime().GetGlobal()->GetMember(KVString(u"MovieClip"), clipClass));
    ASSERT_TRUE(clipClass.Dereference()->GetMember(KVString(u"prototype"), prototype));
    prototype.Dereference()->RemoveMember(KVString(u"keptClip"));
    player.ResetStage();
    Run(100);
    player.ResetStage();
    EXPECT_EQ(instance->GetRefCount(), 1u);
}

} // namespace
} // namespace kvtest
