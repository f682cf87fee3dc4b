// Actions and methods aimed at display objects: removing any of them, loading into a clip given as
// an object, the answer of registerClass, and hit tests of shapes with the non-zero fill rule.
#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

// Calls a method on a variable with the arguments as given (pushed last to first); traces the result.
ActionAssembler& TraceCall(ActionAssembler& program, const std::string& variable, const std::string& method,
                           std::vector<PushEntry> arguments)
{
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
        program.Push({*it});
    program.Push({Int(static_cast<int32_t>(arguments.size())), Str(variable)}).Op("GetVariable");
    return program.Push({Str(method)}).Op("CallMethod").Op("Trace");
}

Lines RunRootScript(TestMovie& movie, const ActionAssembler& program, int frames = 1)
{
    TestMovie::Script(movie.root, 0, program);
    RecordingPlayer host;
    host.Load(movie);
    host.Frames(frames);
    return host.Take();
}

TEST(PlayerScriptTargetsTest, RemoveSpriteRemovesTextFieldsAndClipsByNameOrObject)
{
    struct Case {
        const char* what;
        const char* method;
        std::vector<PushEntry> arguments;
        bool byObject;
    };
    const Case cases[] = {
        {"text field by name", "createTextField", {Str("x"), Int(1), Int(0), Int(0), Int(10), Int(10)}, false},
        {"text field as object", "createTextField", {Str("x"), Int(1), Int(0), Int(0), Int(10), Int(10)}, true},
        {"clip by name", "createEmptyMovieClip", {Str("x"), Int(1)}, false},
        {"clip as object", "createEmptyMovieClip", {Str("x"), Int(1)}, true},
    };
    for (const Case& c : cases) {
        TestMovie movie(1);
        ActionAssembler program;
        TraceCall(program, "_root", c.method, c.arguments);
        program.TraceVariable("x");
        program.Push({Str("x")});
        if (c.byObject)
            program.Op("GetVariable");
        program.Op("RemoveSprite").TraceVariable("x");
        const Lines traces = RunRootScript(movie, program);
        ASSERT_EQ(traces.size(), 3u) << c.what;
        EXPECT_EQ(traces[1], "_level0.x") << c.what;
        EXPECT_EQ(traces[2], "undefined") << c.what;
    }
}

TEST(PlayerScriptTargetsTest, LoadingIntoAClipGivenAsAnObjectReplacesThatClip)
{
    struct LoadingPlayer : RecordingPlayer {
        TestMovie* child = nullptr;
        std::vector<std::string> asked;
    };
    TestMovie child(1);
    TestMovie::Script(child.root, 0, ActionAssembler().TraceVariable("this"));
    TestMovie movie(1);
    movie.NewSprite(1, 1);
    TestMovie::Place(movie.root, 0, 1, 1, "holder");
    ActionAssembler program;
    program.Push({Str("child.swf"), Str("holder")}).Op("GetVariable").Raw("GetURL2", {0x40});
    TestMovie::Script(movie.root, 0, program);

    LoadingPlayer host;
    host.child = &child;
    host.player.GetHostCallbacks().loadDictionary = [](void* self, const KVString& url) {
        auto* player = static_cast<LoadingPlayer*>(static_cast<RecordingPlayer*>(self));
        player->asked.push_back(url.ToUtf8());
        return player->child->GetDictionary();
    };
    host.Load(movie);
    host.Frames(3);
    EXPECT_EQ(host.asked, (Lines{"child.swf"}));
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.Take(), (Lines{"_level0.holder"}));
}

TEST(PlayerScriptTargetsTest, RegisterClassAnswersWhetherTheClassIsAFunctionOrNull)
{
    TestMovie movie(1);
    ActionAssembler program;
    program.DefineFunction("Cls", {}, ActionAssembler());
    const std::vector<std::vector<PushEntry>> calls = {
        {},
        {Str("Symbol")},
        {Str("Symbol"), Str("Cls"), Int(1)},
        {Str("Symbol"), Null()},
        {Str("no such symbol"), Str("Cls")},
        {Str("Symbol"), Int(5)},
        {Str("Symbol"), Str("text")},
        {Str("Symbol"), Undef()},
    };
    for (const std::vector<PushEntry>& call : calls) {
        // Str("Cls") stands for the function itself.
        for (auto it = call.rbegin(); it != call.rend(); ++it) {
            program.Push({*it});
            if (it->kind == PushEntry::kString && it->text == "Cls")
                program.Op("GetVariable");
        }
        program.Push({Int(static_cast<int32_t>(call.size())), Str("Object")}).Op("GetVariable");
        program.Push({Str("registerClass")}).Op("CallMethod").Op("Trace");
    }
    EXPECT_EQ(RunRootScript(movie, program),
              (Lines{"false", "false", "true", "true", "true", "false", "false", "true"}));
}

TEST(PlayerScriptTargetsTest, ALoadedMovieRegistersClassesByNameForTheMoviesOfItsVersionGroup)
{
    struct LoadingPlayer : RecordingPlayer {
        TestMovie* child = nullptr;
    };
    // Both movies export a symbol of the same name; only the child's code registers a class. The
    // main movie's symbol gets it when both movies are of one version group (before 7, or 7 on).
    const struct {
        int childVersion;
        Lines expected;
    } cases[] = {{8, {"child class", "child class", "main attached"}}, {6, {"child class", "main attached"}}};
    for (const auto& c : cases) {
        TestMovie child(1);
        child.NewSprite(1, 1)->SetExportName(u"Symbol");
        child.GetDictionary()->SetName(u"Symbol", 1);
        ActionAssembler childProgram;
        childProgram.DefineFunction("Cls", {}, ActionAssembler().Trace(Str("child class")));
        childProgram.Push({Str("Cls")}).Op("GetVariable").Push({Str("Symbol"), Int(2), Str("Object")}).Op("GetVariable");
        childProgram.Push({Str("registerClass")}).Op("CallMethod").Op("Pop");
        childProgram.Push({Int(1), Str("a"), Str("Symbol"), Int(3), Str("this")}).Op("GetVariable");
        childProgram.Push({Str("attachMovie")}).Op("CallMethod").Op("Pop");
        TestMovie::Script(child.root, 0, childProgram);

        TestMovie movie(3);
        movie.NewSprite(1, 1)->SetExportName(u"Symbol");
        movie.GetDictionary()->SetName(u"Symbol", 1);
        movie.NewSprite(2, 1);
        TestMovie::Place(movie.root, 0, 1, 2, "holder");
        ActionAssembler load;
        load.Push({Str("child.swf"), Str("holder")}).Op("GetVariable").Raw("GetURL2", {0x40});
        TestMovie::Script(movie.root, 0, load);
        ActionAssembler attach;
        attach.Push({Int(5), Str("b"), Str("Symbol"), Int(3), Str("_root")}).Op("GetVariable");
        attach.Push({Str("attachMovie")}).Op("CallMethod").Op("Pop").Trace(Str("main attached"));
        TestMovie::Script(movie.root, 2, attach);

        LoadingPlayer host;
        host.child = &child;
        host.player.SetMovieVersion(child.GetDictionary(), c.childVersion);
        host.player.GetHostCallbacks().loadDictionary = [](void* self, const KVString&) {
            return static_cast<LoadingPlayer*>(static_cast<RecordingPlayer*>(self))->child->GetDictionary();
        };
        host.player.SetMovieVersion(movie.GetDictionary(), 8);
        host.Load(movie);
        host.Frames(3);
        EXPECT_EQ(host.Take(), c.expected) << "child version " << c.childVersion;
    }
}

TEST(PlayerScriptTargetsTest, ShapeHitTestFollowsTheFillWindingFlag)
{
    // Two squares drawn the same way round: the inner one is a hole under even-odd only.
    const uint8_t flags[] = {0x00, 0x04};
    for (uint8_t flag : flags) {
        TestMovie movie(1);
        auto* shape = new KVRenderShapeDef(1, KVRect(0, 0, 400, 400), movie.GetDictionary());
        shape->EnableUndo();
        shape->BeginFill(0xFF0000FF);
        for (int32_t inset : {0, 100}) {
            shape->MoveTo(KVPoint(inset, inset));
            shape->LineTo(KVPoint(400 - inset, inset));
            shape->LineTo(KVPoint(400 - inset, 400 - inset));
            shape->LineTo(KVPoint(inset, 400 - inset));
            shape->LineTo(KVPoint(inset, inset));
        }
        shape->RefreshStyleState();
        shape->SetShape4Flags(flag);
        movie.GetDictionary()->SetAt(1, shape);
        TestMovie::Place(movie.root, 0, 1, 1, "");
        ActionAssembler program;
        TraceCall(program, "_root", "hitTest", {Int(2), Int(2), Bool(true)});
        TraceCall(program, "_root", "hitTest", {Int(10), Int(10), Bool(true)});
        const std::string inner = flag ? "true" : "false";
        EXPECT_EQ(RunRootScript(movie, program), (Lines{"true", inner})) << int{flag};
    }
}

} // namespace
} // namespace kvtest
