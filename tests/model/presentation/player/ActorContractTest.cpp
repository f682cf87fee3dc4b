// The theme contract as the player keeps it: tween callbacks and their records on the clip, the
// analysis marker, script numbers stored as integers, the named-clip walk, the host tick, init
// actions of embedded movies, loadMovie outside undo and the actor class template.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/player/KVActorClassTemplate.h"
#include "presentation/player/KVActorScript.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/model/presentation/player/PlayerHarness.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

double Property(KVRenderActionMovieClip& clip, int32_t index)
{
    KVRenderActionObject value;
    clip.GetPropertyByIndex(index, value);
    return value.AsNumber(8);
}

KVRenderActionObject Member(KVRenderActionObject& object, const char16_t* name)
{
    KVRenderActionObject value;
    object.GetMember(KVString(name), value);
    const KVRenderActionObject* target = value.Dereference();
    return target && target->IsPrimitive() ? *target : value;
}

// What the theme's tween callbacks saw, in order (repeats folded); natives cannot capture.
struct CallbackLog {
    std::vector<std::string> calls;
    std::function<void(KVRenderActionContext&)> onStart;
    void Add(const std::string& call)
    {
        if (calls.empty() || calls.back() != call)
            calls.push_back(call);
    }
};
CallbackLog* g_log = nullptr;

void OnStart(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    g_log->Add("start");
    if (g_log->onStart)
        g_log->onStart(context);
}

void OnInterval(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    g_log->Add("interval");
}

void OnStop(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    g_log->Add("stop");
}

struct TweenStage {
    PlayerHarness h;
    CallbackLog log;
    KVRenderActionMovieClip* clip = nullptr;

    TweenStage()
    {
        g_log = &log;
        clip = h.player->CreateActorInstance(KVString(u"SamplePoint"), 7, nullptr, false, true);
        h.player->SetSequenceObserver(
            [this](KVRenderActionMovieClip*, const KVRenderActionObject&) { log.Add("sequence"); });
    }
    ~TweenStage() { g_log = nullptr; }

    void Define(const char16_t* name, KVActionNative native)
    {
        KVActionRef function = h.player->GetRuntime().NewNativeFunction(native);
        clip->SetMember(KVString(name), KVRenderActionObject::Reference(function.get()));
    }

    // "KVTransformActor" called by script on the clip.
    void Transform(const char16_t* name, double x, double seconds, bool jump)
    {
        KVActionRef vars = h.player->GetRuntime().NewObject();
        vars->SetMember(KVString(u"KVTransformName"), KVRenderActionObject(name));
        vars->SetMember(KVString(u"KVTransformX"), KVRenderActionObject(x));
        vars->SetMember(KVString(u"KVTransformDuration"), KVRenderActionObject(seconds));
        KVRenderActionObject ignored;
        h.player->GetRuntime().CallMethodByName(
            *clip, KVString(u"KVTransformActor"),
            {KVRenderActionObject::Reference(vars.get()), KVRenderActionObject(jump)}, &ignored);
    }
};

TEST(ActorTransformCallbacks, TheThemeHearsTheTweenAndThePresentationItsEnd)
{
    struct Case {
        const char* what;
        bool defineStop;
        bool jump;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"eased with the theme's stop", true, false, {"start", "interval", "stop"}},
        {"without OnTransformStop the presentation hears the end", false, false, {"start", "interval", "sequence"}},
        {"a jump skips start and steps", true, true, {"stop"}},
    };
    for (const Case& c : cases) {
        TweenStage s;
        ASSERT_TRUE(s.h.loaded && s.clip);
        s.Define(u"OnTransformStart", OnStart);
        s.Define(u"OnTransformInterval", OnInterval);
        if (c.defineStop)
            s.Define(u"OnTransformStop", OnStop);
        s.Transform(u"mMove", 240.0, 0.2, c.jump);
        // While it runs the tween shows on the clip under its name; scripts read null there.
        KVRenderActionObject record;
        EXPECT_EQ(s.clip->GetMember(KVString(u"mMove"), record) && record.IsNull(), !c.jump) << c.what;
        s.h.Run(400);
        EXPECT_EQ(s.log.calls, c.calls) << c.what;
        EXPECT_FALSE(s.clip->HasMember(KVString(u"mMove"))) << c.what;
        EXPECT_DOUBLE_EQ(Property(*s.clip, 0), 240.0) << c.what;
    }
}

// The start callback may end or restart its own tween: the start goes on only with the record it
// made, and exactly one interval steps what runs.
TEST(ActorTransformCallbacks, AStartCallbackThatEndsOrRestartsItsTween)
{
    struct Case {
        const char* what;
        bool restart;
        double endX;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"stopped from its start callback", false, 240.0, {"start", "stop"}},
        {"restarted from its start callback", true, 60.0, {"start", "stop", "start", "interval", "stop"}},
    };
    for (const Case& c : cases) {
        TweenStage s;
        ASSERT_TRUE(s.h.loaded && s.clip);
        int starts = 0;
        s.log.onStart = [&](KVRenderActionContext& context) {
            if (++starts > 1)
                return;
            if (c.restart) {
                s.Transform(u"", 60.0, 0.2, false);
                return;
            }
            KVRenderActionObject ignored;
            context.GetRuntime().CallMethodByName(*s.clip, KVString(u"KVTransformActorStop"), {}, &ignored);
        };
        s.Define(u"OnTransformStart", OnStart);
        s.Define(u"OnTransformInterval", OnInterval);
        s.Define(u"OnTransformStop", OnStop);
        const size_t before = s.h.player->GetIntervalCount();
        s.Transform(u"", 240.0, 0.2, false);
        EXPECT_EQ(s.h.player->GetIntervalCount(), before + (c.restart ? 1 : 0)) << c.what;
        s.h.Run(400);
        EXPECT_EQ(s.log.calls, c.calls) << c.what;
        EXPECT_DOUBLE_EQ(Property(*s.clip, 0), c.endX) << c.what;
        EXPECT_EQ(s.h.player->GetIntervalCount(), before) << c.what;
    }
}

// A tween whose member script deleted goes on firing without effect and reports nothing.
TEST(ActorTransformCallbacks, DeletingTheMemberLeavesTheTweenWithoutEffect)
{
    TweenStage s;
    ASSERT_TRUE(s.h.loaded && s.clip);
    s.Define(u"OnTransformStop", OnStop);
    const double startX = Property(*s.clip, 0);
    s.Transform(u"mMove", startX + 500.0, 1.0, false);
    s.h.Run(100);
    const double partway = Property(*s.clip, 0);
    EXPECT_GT(partway, startX);
    s.clip->DeleteMember(KVString(u"mMove"));
    s.h.Run(1500);
    EXPECT_DOUBLE_EQ(Property(*s.clip, 0), partway);
    EXPECT_TRUE(s.log.calls.empty());
    EXPECT_FALSE(s.h.player->GetTransforms().IsRunning(*s.clip, KVString(u"mMove")));
}

// Script numbers stored as integers: truncated toward zero, and anything outside 32 bits (NaN and
// the infinities too) stored as -2147483648, as a direct attach at that depth shows.
TEST(ActorNatives, ScriptNumbersBecomeIntegersByOneRule)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVActionRuntime& runtime = h.player->GetRuntime();
    KVRenderActionMovieClip* stage = h.player->GetPresentationClip();
    ASSERT_NE(stage, nullptr);
    auto depthOf = [](const KVRenderActionObject& made) {
        KVRenderActionMovieClip* clip = KVActorScript::AsMovieClip(made);
        return clip ? std::to_string(clip->GetDepth()) : std::string("none");
    };
    KVRenderActionObject direct;
    runtime.CallMethodByName(*stage, KVString(u"attachMovie"),
                             {KVRenderActionObject(u"SamplePoint"), KVRenderActionObject(u"direct"),
                              KVRenderActionObject(std::numeric_limits<int32_t>::min())},
                             &direct);
    const std::string outside = depthOf(direct);
    h.player->ResetStage();

    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double depth;
        std::string expected;
    } cases[] = {{12.9, "12"}, {-7.9, "-7"}, {std::nan(""), outside}, {1e20, outside}, {-inf, outside},
                 {4294967296.0 + 5, outside}};
    int number = 20;
    for (const auto& c : cases) {
        KVRenderActionObject made;
        runtime.CallMethodByName(*stage, KVString(u"KVCreateActorInstance"),
                                 {KVRenderActionObject(u"SamplePoint"), KVRenderActionObject::Reference(stage),
                                  KVRenderActionObject(++number), KVRenderActionObject(c.depth),
                                  KVRenderActionObject(10.0), KVRenderActionObject(10.0), KVRenderActionObject(0.0),
                                  KVRenderActionObject(100.0), KVRenderActionObject(100.0),
                                  KVRenderActionObject(100)},
                                 &made);
        EXPECT_EQ(depthOf(made), c.expected) << c.depth;
        h.player->ResetStage();
    }

    // An interval id far outside 32 bits cancels nothing; the member is cleared all the same.
    KVRenderActionMovieClip* actor = h.player->CreateActorInstance(KVString(u"SamplePoint"), 3, nullptr, false, true);
    ASSERT_NE(actor, nullptr);
    KVRenderActionObject id;
    KVActorScript::SetMethodInterval(runtime, *actor, u"toString", 1000, {}, id);
    const size_t intervals = h.player->GetIntervalCount();
    for (double given : {1e20, std::nan(""), inf}) {
        actor->SetMember(KVString(u"mSequenceIntervalID"), KVRenderActionObject(given));
        KVRenderActionObject ignored;
        runtime.CallMethodByName(*actor, KVString(u"KVAddActorInterval"), {}, &ignored);
        EXPECT_EQ(h.player->GetIntervalCount(), intervals) << given;
        EXPECT_EQ(Member(*actor, u"mSequenceIntervalID").AsInteger(8), -1) << given;
    }
}

// The marker a new actor's preview gets: a String object that equals "__KVAnalyzing__" and names
// its action.
TEST(AnalysisMarker, ANewActorsPreviewSeesTheMarkerText)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVActionRuntime& runtime = h.player->GetRuntime();
    for (const char16_t* action : {u"KVPreview", u"KVRemoveContent"}) {
        const KVRenderActionObject marker = KVActorScript::MakeAnalysisMarker(runtime, KVString(action));
        KVRenderActionObject* object = const_cast<KVRenderActionObject*>(marker.Dereference());
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsHeap()) << "an object, so that it can carry members";
        EXPECT_EQ(object->ToString(8), u"__KVAnalyzing__");
        EXPECT_EQ(Member(*object, u"mActionID").AsInteger(8), -1);
        EXPECT_EQ(Member(*object, u"__KVActionName__").ToString(8), KVString(action));
    }
    // The sample actor's own test (aVariables == "__KVAnalyzing__") holds for it: its preview
    // keeps the marker as its variables and fills no container from it.
    KVRenderActionMovieClip* actor = h.player->CreateActorInstance(KVString(u"SamplePicture"), 4, nullptr, false, true);
    ASSERT_NE(actor, nullptr);
    KVRenderActionObject kept = Member(*actor, u"mSequenceActionVariables");
    ASSERT_NE(kept.Dereference(), nullptr);
    EXPECT_EQ(Member(*kept.Dereference(), u"__KVActionName__").ToString(8), u"KVPreview");
    KVRenderActionObject isAnalysis;
    KVRenderActionObject sampleClass = Member(*runtime.GetGlobal(), u"sample");
    ASSERT_NE(sampleClass.Dereference(), nullptr);
    KVRenderActionObject actorClass = Member(*sampleClass.Dereference(), u"SampleActor");
    ASSERT_NE(actorClass.Dereference(), nullptr);
    runtime.CallMethodByName(*actorClass.Dereference(), KVString(u"IsAnalysis"), {kept}, &isAnalysis);
    EXPECT_TRUE(isAnalysis.ToBoolean(8));
}

// The walk visits, in display order, the theme's named clips that hold no further named clip;
// clips the player named itself and clips without a class name are passed over.
TEST(NamedClipWalk, OnlyTheThemesOwnClipsCount)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVRenderActionMovieClip* actor = h.player->CreateActorInstance(KVString(u"SamplePicture"), 4, nullptr, false, true);
    ASSERT_NE(actor, nullptr);
    KVActionRuntime& runtime = h.player->GetRuntime();
    KVRenderActionObject ignored;
    // A clip made by script has no class name; one attached without a name is auto-named.
    runtime.CallMethodByName(*actor, KVString(u"createEmptyMovieClip"),
                             {KVRenderActionObject(u"mScratch"), KVRenderActionObject(40)}, &ignored);
    KVRenderActionObject unnamed;
    runtime.CallMethodByName(*actor, KVString(u"attachMovie"),
                             {KVRenderActionObject(u"SampleTextBox"), KVRenderActionObject(u""), KVRenderActionObject(41)},
                             &unnamed);
    if (KVRenderActionMovieClip* clip = KVActorScript::AsMovieClip(unnamed))
        clip->SetDisplayFlag(KVRenderActionDisplayObject::kAutoNamed, true);
    runtime.CallMethodByName(*actor, KVString(u"attachMovie"),
                             {KVRenderActionObject(u"SampleTextBox"), KVRenderActionObject(u"mLate"),
                              KVRenderActionObject(42)},
                             &ignored);
    std::vector<std::string> visited;
    for (KVRenderActionMovieClip* clip = KVActorScript::GetFirstNamedClip(*actor); clip;
         clip = KVActorScript::GetNextNamedClip(*actor, clip))
        visited.push_back(clip->GetName().ToUtf8());
    EXPECT_EQ(visited, (std::vector<std::string>{"mContent", "mCaption", "mLate"}));
    // A clip without named clips is its own first and has no next.
    KVRenderActionMovieClip* leaf = KVActorScript::GetFirstNamedClip(*actor);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(KVActorScript::GetFirstNamedClip(*leaf), leaf);
    EXPECT_EQ(KVActorScript::GetNextNamedClip(*leaf, leaf), nullptr);
}

// Hosts tick at half a frame of the theme's rate, also after the stage was rebuilt.
TEST(PresentationPlayerTick, HalfAFramePeriod)
{
    const struct {
        uint32_t rate;
        uint32_t interval;
    } cases[] = {{30 * 256, 16}, {12 * 256, 41}, {120 * 256, 4}};
    for (const auto& c : cases) {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        ASSERT_NE(h.player->LoadThemeMovie(h.theme.get(), c.rate), nullptr);
        EXPECT_EQ(h.player->GetTickInterval(), c.interval) << c.rate;
        h.player->RecreatePresentationClip();
        EXPECT_EQ(h.player->GetTickInterval(), c.interval) << c.rate;
    }
}

// A one-frame movie whose init action for its symbol sets "initRan" on the timeline it runs on.
std::vector<uint8_t> MovieWithInitAction()
{
    KVRef<KVRenderDictionary> movie(new KVRenderDictionary());
    movie->EnableUndo();
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, movie.get());
    root->EnableUndo();
    movie->SetAt(KVRenderDictionary::kRootId, root);
    auto* symbol = new KVRenderSpriteDef(1, 1, movie.get());
    symbol->EnableUndo();
    movie->SetAt(1, symbol);
    movie->SetName(KVString(u"Symbol"), 1);
    // Push "initRan", "yes"; SetVariable; End.
    const std::string push = std::string("\0initRan\0\0yes\0", 14);
    const std::string bytes = std::string{'\x96', static_cast<char>(push.size()), '\0'} + push + std::string("\x1D\0", 2);
    auto* init = new KVRenderDoInitAction(1);
    init->EnableUndo();
    init->SetActionBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    root->GetFrame(0)->AddTag(init);
    KVMemoryFile file(4096);
    {
        KVArchive ar(&file, KVArchive::modeSWF, false, 4096);
        KVRenderSWFFilter filter;
        filter.WriteDictionary(ar, movie.get(), 0xFFFFFFFF, KVRect(0, 0, 2000, 2000), 30 * 256, false, false);
        ar.Close();
    }
    std::vector<uint8_t> out(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    file.Read(out.data(), out.size());
    return out;
}

// After a stage reset an embedded movie plays in a fresh instance whose init actions run again.
TEST(PresentationPlayerStage, EmbeddedMoviesRunTheirInitActionsAgainAfterAReset)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    const std::vector<uint8_t> bytes = MovieWithInitAction();
    const int32_t id = h.theme->FindFreeId();
    auto* movie = new KVRenderSWFDef(id, h.theme.get(), bytes.data(), static_cast<int32_t>(bytes.size()));
    movie->EnableUndo();
    h.theme->SetAt(id, movie);
    h.theme->SetName(KVString(u"Init.swf"), id);
    for (int round = 0; round < 2; ++round) {
        KVRenderActionMovieClip* clip = h.player->PlaceSWF(movie, false, nullptr);
        ASSERT_NE(clip, nullptr);
        h.Run(100);
        EXPECT_EQ(Member(*clip, u"initRan").ToString(8), u"yes") << "round " << round;
        h.player->ResetStage();
    }
}

// Whatever a movie loaded for a script builds stays out of the user's undo history.
TEST(PresentationPlayerStage, LoadingAMovieRecordsNoUndo)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    struct Loader {
        KVRef<KVRenderDictionary> movie;
        bool suppressed = false;
    } loader;
    h.player->GetHostCallbacks().context = &loader;
    h.player->GetHostCallbacks().loadDictionary = [](void* context, const KVString&) -> KVRenderDictionary* {
        auto* self = static_cast<Loader*>(context);
        self->suppressed = GetUndoManager().suppressionCount > 0;
        self->movie.reset(new KVRenderDictionary());
        self->movie->EnableUndo();
        auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, self->movie.get());
        root->EnableUndo();
        self->movie->SetAt(KVRenderDictionary::kRootId, root);
        return self->movie.get();
    };
    KVRenderActionObject target;
    KVRenderActionObject ignored;
    h.player->GetRuntime().CallMethodByName(*h.player->GetPresentationClip(), KVString(u"createEmptyMovieClip"),
                                            {KVRenderActionObject(u"target"), KVRenderActionObject(5)}, &target);
    ASSERT_NE(target.Dereference(), nullptr);
    h.player->GetRuntime().CallMethodByName(*target.Dereference(), KVString(u"loadMovie"),
                                            {KVRenderActionObject(u"other.swf")}, &ignored);
    h.Run(50);
    ASSERT_TRUE(loader.movie);
    EXPECT_TRUE(loader.suppressed);
    EXPECT_EQ(GetUndoManager().suppressionCount, 0);
}

// An empty text container shows "<empty>" at half opacity while the tour is edited; a playing tour
// leaves it empty.
TEST(EmptyTextPlaceholder, ShownWhileEditingNotWhilePlaying)
{
    const struct {
        const char* what;
        bool playing;
        const char* text;
        double alpha;
        const char* golden;
    } cases[] = {
        {"editing", false, "<empty>", 50, "empty-text-editing.png"},
        {"playing", true, "", 100, nullptr},
    };
    for (const auto& c : cases) {
        PlayerHarness h;
        ASSERT_TRUE(h.loaded);
        SampleTour tour = MakeSampleTour(-1);
        KVPresentation& p = *tour.presentation;
        KVPresentationPlaybackPoint* root = p.GetPlaybackRoot();
        KVPresentationPointAction* title = root->GetPoint()->FindActionBySequence(tour.title, KVString(u"KVAddActor"));
        ASSERT_NE(title, nullptr);
        {
            KVUndoSuppressor quiet;
            auto* data = dynamic_cast<KVActionTextFieldData*>(title->FindActionData(KVString(u"mTitle")));
            ASSERT_NE(data, nullptr);
            KVRenderActionTextFormatBlockList empty(data->GetText());
            empty.m_text = KVString();
            for (KVRenderActionTextFormatBlock& run : empty.GetRuns())
                run.m_end = 0;
            data->SetText(empty);
        }
        h.player->SetPresentation(&p);
        KVPresentationPlayback playback(p, *h.player);
        if (c.playing) {
            playback.StartPlaying(true);
        } else {
            p.SetCurrentPlaybackPoint(root);
            playback.BuildScene(true);
        }
        h.Run(c.playing ? 300 : 100);
        KVRenderActionMovieClip* actor = h.player->FindClipByInstanceID(tour.title);
        ASSERT_NE(actor, nullptr) << c.what;
        KVRenderActionObject box = Member(*actor, u"mTitle");
        ASSERT_NE(box.Dereference(), nullptr) << c.what;
        KVRenderActionObject field = Member(*box.Dereference(), u"mText");
        ASSERT_NE(field.Dereference(), nullptr) << c.what;
        EXPECT_EQ(Member(*field.Dereference(), u"text").ToString(8).ToUtf8(), c.text) << c.what;
        EXPECT_DOUBLE_EQ(Member(*field.Dereference(), u"_alpha").AsNumber(8), c.alpha) << c.what;
        if (c.golden) {
            h.player->RedrawAll();
            ExpectMatchesGolden(h.player->GetRasterizer().GetOutput(), OW_PLAYER_THUMBNAIL_DIR, c.golden);
        }
    }
}

// The template a theme author starts an actor class from, filled with the class name.
TEST(ActorClassTemplate, FilledWithTheClassName)
{
    const std::string text = LoadActorClassTemplate(KVString(u"HarbourActor"));
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.find("##class_name##"), std::string::npos);
    for (const char* line : {"\r\nclass HarbourActor extends __KVActor\r\n", "\t// KVO_VARIABLES HarbourActor\r\n",
                             "\t// KVO_PROPERTY_METHODS HarbourActor\r\n", "function HarbourActor()",
                             "trace(\"HarbourActor constructor called.\");"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // A name that contains the placeholder itself is put in once, not again and again.
    const std::string odd = LoadActorClassTemplate(KVString(u"A##class_name##B"));
    EXPECT_NE(odd.find("class A##class_name##B extends __KVActor"), std::string::npos);
}

} // namespace
} // namespace kvtest
