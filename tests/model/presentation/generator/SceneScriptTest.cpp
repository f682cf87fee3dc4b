// The scene code generator: the classes it adds to a published movie and the stop graph they build
// when they run in our interpreter.
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tests/model/presentation/ScriptRun.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tools/as2c/As2Compiler.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

const char16_t* kDefinitionSprite = u"__Packages.__KVPresentationDefinition";

// A dictionary as the publisher merges it: a root timeline with one frame and the shell's
// definition sprite with its placeholder init action.
struct PublishDictionary {
    KVRef<KVRenderDictionary> dictionary;
    KVRenderSpriteDef* root = nullptr;

    PublishDictionary(bool withShellSprite = true) : dictionary(new KVRenderDictionary())
    {
        dictionary->EnableUndo();
        root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, dictionary.get());
        root->EnableUndo();
        dictionary->SetAt(KVRenderDictionary::kRootId, root);
        if (!withShellSprite)
            return;
        auto* sprite = new KVRenderSpriteDef(1, 1, dictionary.get());
        sprite->EnableUndo();
        dictionary->SetAt(1, sprite);
        dictionary->SetName(KVString(kDefinitionSprite), 1);
        auto* init = new KVRenderDoInitAction(1);
        init->EnableUndo();
        const uint8_t placeholder[] = {0};
        init->SetActionBytes(placeholder, 1);
        sprite->SetInitAction(init);
        root->GetFrame(0)->AddTag(init);
    }

    Bytes Block(const KVString& exportName) const
    {
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(exportName));
        KVRenderDoInitAction* init = sprite ? sprite->FindInitAction() : nullptr;
        if (!init || init->GetLength() == 0)
            return {};
        return Bytes(init->GetActionBytes(), init->GetActionBytes() + init->GetLength());
    }
};

// Appends a block without its End action.
void Append(Bytes& program, const Bytes& block)
{
    if (!block.empty())
        program.insert(program.end(), block.begin(), block.end() - 1);
}

// The shell's stop classes, the generated blocks, then a walk along the stops that traces them.
std::vector<std::string> RunPublished(const PublishDictionary& movie, const std::vector<KVString>& scenes)
{
    kvtools::As2CompileOptions options;
    options.classPath = {OW_PUBLISH_SOURCES_DIR};
    kvtools::As2Compiler compiler(options);
    std::vector<kvtools::As2ClassBlock> classes;
    std::string error;
    EXPECT_TRUE(compiler.CompileClasses({"__KVPresentationPoint", "__KVPresentationPointAction"}, classes, error))
        << error;
    kvtools::As2CompiledScript walk;
    EXPECT_TRUE(compiler.CompileSource("walk.as", R"(
        function Walk(s, depth) {
            var n = 0;
            for (; s != null && n < 20; s = s.mNext) {
                ++n;
                var line = depth + s.mPointID + " delay " + s.mAutoPlayDelay + " actors [" + s.mActorState.join(",") +
                           "] prev " + (s.mPrev == null ? "null" : s.mPrev.mPointID) + " layouts " + s.mLayoutList.length;
                trace(line);
                for (var i = 0; i < s.mActionList.length; ++i) {
                    var a = s.mActionList[i];
                    trace(depth + "  " + i + " " + a.mSequenceActionName + " " + a.mActorTarget + " " + a.mActorName +
                          " id " + a.mActionVariables.mActionID);
                }
                for (var k = 1; k < s.mLayoutList.length; ++k)
                    Walk(s.mLayoutList[k], depth + "    ");
            }
        }
        var definition = new __KVPresentationDefinition();
        trace("interactive " + definition.mInteractive + " controls " + definition.mPlayerControls + " click " +
              definition.mClickToAdvance);
        Walk(definition.GetPresentationLayout(), "");
    )", walk, error)) << error;
    Bytes program;
    for (const auto& block : classes)
        Append(program, block.actions);
    Append(program, movie.Block(KVString(kDefinitionSprite)));
    for (const KVString& scene : scenes)
        Append(program, movie.Block(KVString(u"__Packages.") + scene));
    program.insert(program.end(), walk.frameActions.begin(), walk.frameActions.end());
    return RunActions(program);
}

void CollectScenes(KVPresentationPlaybackPoint* stop, std::vector<KVString>& out)
{
    for (; stop; stop = stop->GetNext()) {
        out.push_back(stop->GetSceneName());
        for (KVPresentationPlaybackPoint* child : stop->GetChildren().GetStops())
            CollectScenes(child, out);
    }
}

std::string Id(KVPresentationPlaybackPoint* stop)
{
    return stop->GetIDText().ToUtf8();
}

TEST(SceneScript, ThreeActTourRebuildsItsStopsInTheInterpreter)
{
    SampleTour tour = MakeSampleTour(0);
    KVPresentation& p = *tour.presentation;
    PublishDictionary movie;
    EXPECT_EQ(p.GenerateSceneScript(movie.dictionary.get()), 7);
    std::vector<KVString> scenes;
    CollectScenes(p.GetPlaybackRoot(), scenes);
    ASSERT_EQ(scenes.size(), 7u);
    for (const KVString& scene : scenes) {
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(KVString(u"__Packages.") + scene));
        ASSERT_NE(sprite, nullptr) << scene.ToUtf8();
        EXPECT_EQ(sprite->GetFrameCount(), 0);
        ASSERT_NE(sprite->GetInitAction(), nullptr);
        EXPECT_EQ(sprite->GetInitAction()->GetDefinedClassName(), scene);
        EXPECT_EQ(sprite->GetInitAction()->GetDependencyName(), KVString(u"__KVPresentationPoint"));
    }

    std::vector<KVPresentationPlaybackPoint*> stops;
    for (KVPresentationPlaybackPoint* s = p.GetPlaybackRoot(); s; s = s->GetNext())
        stops.push_back(s);
    ASSERT_EQ(stops.size(), 7u);
    const std::string t = std::to_string(tour.title), m = std::to_string(tour.title + 1),
                      pic = std::to_string(tour.picture), pt = std::to_string(tour.point);
    // The state lists actors by descending number and the array takes them in reverse; a single
    // actor gets -1 in front of it.
    std::vector<std::string> lines = RunPublished(movie, scenes);
    ASSERT_GE(lines.size(), 9u);
    // Constructors run as each stop is created from the one before it.
    EXPECT_EQ(lines[0], "__KVPresentationDefinition constructor called.");
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(lines[1 + i], stops[i]->GetSceneName().ToUtf8() + " constructor called.");
    std::vector<std::string> walk(lines.begin() + 8, lines.end());
    const std::vector<std::string> graph = {
        "interactive false controls true click true",
        Id(stops[0]) + " delay 0 actors [" + t + "," + m + "] prev null layouts 0",
        "  0 KVAddActor KVA" + t + " SampleTitle id 1",
        "  1 KVAddSound KVSA" + m + " KVSoundActor id 2",
        Id(stops[1]) + " delay 0 actors [" + t + "," + m + "," + pic + "] prev " + Id(stops[0]) + " layouts 0",
        "  0 KVAddActor KVA" + pic + " SamplePicture id 3",
        Id(stops[2]) + " delay 0 actors [" + t + "," + m + "," + pic + "," + pt + "] prev " + Id(stops[1]) + " layouts 0",
        "  0 KVAddActor KVA" + pt + " SamplePoint id 4",
        Id(stops[3]) + " delay 0 actors [" + t + "," + m + "," + pt + "] prev " + Id(stops[2]) + " layouts 0",
        "  0 KVRemoveActor KVA" + pic + " SamplePicture id 5",
        Id(stops[4]) + " delay 0 actors [" + t + "," + m + "," + pt + "] prev " + Id(stops[3]) + " layouts 0",
        "  0 KVTransformActor KVA" + pt + " SamplePoint id 6",
        Id(stops[5]) + " delay 0 actors [" + t + "," + m + "] prev " + Id(stops[4]) + " layouts 0",
        "  0 KVRemoveActor KVA" + pt + " SamplePoint id 7",
        Id(stops[6]) + " delay 0 actors [-1," + m + "] prev " + Id(stops[5]) + " layouts 0",
        "  0 KVRemoveActor KVA" + t + " SampleTitle id 8",
    };
    EXPECT_EQ(walk, graph);
}

TEST(SceneScript, NestedStopsAndMissingShellSprite)
{
    Tour tour = MakeTour();
    KVPresentation& p = *tour.presentation;
    KVPresentationSection* side = p.CreateSection();
    tour.layout->CreateNestedLayout(tour.points[0], side);
    KVPresentationSection* other = p.CreateSection();
    tour.layout->CreateNestedLayout(tour.points[0], other);
    p.RebuildPlayback(nullptr, nullptr, 0);
    KVPresentationPlaybackPoint* parent = p.GetPlaybackRoot()->GetNext();
    ASSERT_EQ(parent->GetChildren().GetCount(), 2);

    // Without the shell's sprite the definition is left out; the scenes are still made.
    PublishDictionary bare(false);
    EXPECT_GT(p.GenerateSceneScript(bare.dictionary.get()), 0);
    EXPECT_TRUE(bare.Block(KVString(kDefinitionSprite)).empty());

    PublishDictionary movie;
    const int written = p.GenerateSceneScript(movie.dictionary.get());
    std::vector<KVString> scenes;
    CollectScenes(p.GetPlaybackRoot(), scenes);
    EXPECT_EQ(written, static_cast<int>(scenes.size()));
    std::vector<std::string> lines = RunPublished(movie, scenes);
    const std::string parentLine = Id(parent) + " delay ";
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&](const std::string& l) { return l.rfind(parentLine, 0) == 0; });
    ASSERT_NE(found, lines.end());
    EXPECT_NE(found->find("layouts 3"), std::string::npos) << *found;
    // Each nested chain links back to the stop it hangs from.
    int children = 0;
    for (const std::string& line : lines)
        if (line.find("    ") == 0 && line.find(" prev " + Id(parent)) != std::string::npos)
            ++children;
    EXPECT_EQ(children, 2);
    // A stop left at its default delay.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("delay 4294967295") != std::string::npos; }),
              lines.end());
}

} // namespace
} // namespace kvtest
