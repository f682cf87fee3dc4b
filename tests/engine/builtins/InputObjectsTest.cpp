// Stage, Selection, Mouse, Key and System through the interpreter, with the player's services faked.
#include "script/library/KVActionFocusTarget.h"
#include "script/library/KVRenderActionKey.h"
#include "script/library/KVRenderActionMouse.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/library/KVRenderActionStage.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

void Traced(ActionAssembler& a, const char* variable, const char* method, std::initializer_list<PushEntry> arguments)
{
    CallOnVar(a, variable, method, arguments);
    a.Op("Trace");
}

void SetMember(ActionAssembler& a, const char* variable, const char* member, PushEntry value)
{
    a.Push({Str(variable)}).Op("GetVariable").Push({Str(member), std::move(value)}).Op("SetMember");
}

TEST(StageObject, AlignAndScaleModeTexts)
{
    ServicesRunner runner;
    ActionAssembler a;
    for (const char* text : {"tl", "bottom", "xyz", "Rb", "LR"}) {
        SetMember(a, "Stage", "align", Str(text));
        TraceMember(a, "Stage", "align");
    }
    SetMember(a, "Stage", "scaleMode", Str("NOSCALE"));
    TraceMember(a, "Stage", "scaleMode");
    TraceMember(a, "Stage", "width");
    TraceMember(a, "Stage", "height");
    SetMember(a, "Stage", "scaleMode", Str("whatever"));
    TraceMember(a, "Stage", "width");
    SetMember(a, "Stage", "width", Int(5));
    TraceMember(a, "Stage", "width");
    SetMember(a, "Stage", "showMenu", Int(0));
    TraceMember(a, "Stage", "showMenu");
    a.Push({Str("Stage")}).Op("GetVariable").Op("TypeOf").Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"LT", "TB", "", "RB", "LR", "noScale", "800", "600", "550",
                                                         "550", "false", "object"}));
    EXPECT_EQ(runner.services.refreshes, 7);
    KVRenderActionStage* stage = KVRenderActionStage::Find(runner.runtime);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetScaleMode(), 0);
    stage->SetScaleModeText(KVString(u"NOSCALE"));
    EXPECT_EQ(stage->GetScaleMode(), 3);
    stage->SetAlignText(KVString(u"RB"));
    EXPECT_EQ(stage->GetHorizontalAlign(), KVRenderActionStage::kAlignRight);
    EXPECT_EQ(stage->GetVerticalAlign(), KVRenderActionStage::kAlignBottom);
    stage->SetAlignText(KVString(u"lt"));
    EXPECT_EQ(stage->GetHorizontalAlign(), KVRenderActionStage::kAlignCenter);
    stage->SetScaleMode(1);
    EXPECT_EQ(stage->GetScaleModeText(), KVString(u"exactFit"));
    stage->SetScaleMode(9);
    EXPECT_EQ(stage->GetScaleModeText(), KVString(u"exactFit"));
}

TEST(StageObject, ResizeReachesListenersInNoScaleOnly)
{
    ServicesRunner runner;
    ActionAssembler a;
    a.Push({Str("l"), Int(0)}).Op("InitObject").Op("SetVariable");
    DefineTracer(a, "l", "onResize", "resized", 0);
    CallOnVar(a, "Stage", "addListener", {});
    a.Op("Pop");
    a.Push({Str("l")}).Op("GetVariable").Push({Int(1), Str("Stage")}).Op("GetVariable");
    a.Push({Str("addListener")}).Op("CallMethod").Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    KVRenderActionStage* stage = KVRenderActionStage::Find(runner.runtime);
    ASSERT_NE(stage, nullptr);
    stage->BroadcastResize();
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"true"}));
    stage->SetScaleMode(3);
    stage->BroadcastResize();
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"true", "resized"}));
}

TEST(KeyObject, CodesStateAndListeners)
{
    ServicesRunner runner;
    runner.services.downKey = 14;
    ActionAssembler a;
    Traced(a, "Key", "isDown", {Num(13.6)});
    Traced(a, "Key", "isDown", {Int(65536 + 65)});
    Traced(a, "Key", "isDown", {});
    Traced(a, "Key", "isToggled", {Int(45)});
    Traced(a, "Key", "isToggled", {Int(20)});
    Traced(a, "Key", "getCode", {});
    TraceMember(a, "Key", "ENTER");
    TraceMember(a, "Key", "DELETEKEY");
    a.Push({Str("l"), Int(0)}).Op("InitObject").Op("SetVariable");
    for (const char* method : {"addListener", "addListener", "removeListener", "removeListener"}) {
        a.Push({Str("l")}).Op("GetVariable").Push({Int(1), Str("Key")}).Op("GetVariable");
        a.Push({Str(method)}).Op("CallMethod").Op("Trace");
    }
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"true", "false", "false", "true", "false", "0", "13",
                                                         "46", "true", "true", "true", "false"}));
    // Without a code the key asked for is 0.
    EXPECT_EQ(runner.services.askedKeys, (std::vector<uint16_t>{14, 65, 0, 45, 20}));

    KVRenderActionKey* key = KVRenderActionKey::Find(runner.runtime);
    ASSERT_NE(key, nullptr);
    key->SetLastKey(37, u'\u9AD8');
    runner.services.toggledKeys = true;
    EXPECT_FALSE(key->IsToggled(45)); // Insert changed since start-up
    key->SetStartInsertState(true);
    EXPECT_TRUE(key->IsToggled(45));
    ActionAssembler b;
    Traced(b, "Key", "getCode", {});
    Traced(b, "Key", "getAscii", {});
    b.Push({Str("Key")}).Op("GetVariable").Push({Str("getCode")}).Op("GetMember").Op("TypeOf").Op("Trace");
    ASSERT_TRUE(runner.Run(b));
    EXPECT_EQ(runner.Traces().at(12), "37");
    EXPECT_EQ(runner.Traces().at(13), "39640");
}

TEST(KeyObject, BroadcastCallsListenersInOrder)
{
    ServicesRunner runner;
    ActionAssembler a;
    for (const char* name : {"first", "second"}) {
        a.Push({Str(name), Int(0)}).Op("InitObject").Op("SetVariable");
        DefineTracer(a, name, "onKeyDown", name, 0);
        a.Push({Str(name)}).Op("GetVariable").Push({Int(1), Str("Key")}).Op("GetVariable");
        a.Push({Str("addListener")}).Op("CallMethod").Op("Pop");
    }
    ASSERT_TRUE(runner.Run(a));
    KVRenderActionKey* key = KVRenderActionKey::Find(runner.runtime);
    key->BroadcastEvent(6);
    key->BroadcastEvent(7);
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"first", "second"}));
    KVRenderActionObject first = runner.root->GetMemberValue(KVString(u"first"));
    EXPECT_TRUE(key->RemoveListener(first));
    key->BroadcastEvent(6);
    EXPECT_EQ(runner.Traces().back(), "second");
    key->ClearListeners();
    key->BroadcastEvent(6);
    EXPECT_EQ(runner.Traces().size(), 3u);
}

// hide and show answer 1 when the pointer was hidden before the call, with or without a host.
TEST(MouseObject, HideShowAndEvents)
{
    {
        ScriptRunner quiet;
        ActionAssembler a;
        for (const char* method : {"hide", "hide", "show", "show"})
            Traced(a, "Mouse", method, {});
        ASSERT_TRUE(quiet.Run(a));
        EXPECT_EQ(quiet.host.traces, (std::vector<std::string>{"0", "1", "1", "0"}));
    }
    ServicesRunner runner;
    ActionAssembler a;
    Traced(a, "Mouse", "hide", {});
    Traced(a, "Mouse", "show", {});
    a.Push({Str("l"), Int(0)}).Op("InitObject").Op("SetVariable");
    DefineTracer(a, "l", "onMouseDown", "down", 0);
    a.Push({Str("l")}).Op("GetVariable").Push({Int(1), Str("Mouse")}).Op("GetVariable");
    a.Push({Str("addListener")}).Op("CallMethod").Op("Pop");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.services.pointerCalls, (std::vector<bool>{false, true}));
    KVRenderActionMouse* mouse = KVRenderActionMouse::Find(runner.runtime);
    mouse->BroadcastEvent(3);
    mouse->BroadcastEvent(4);
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"0", "1", "down"}));
}

// A text field or clip as far as the Selection sees one.
class FocusObject : public KVRenderActionObject, public KVActionFocusTarget {
public:
    FocusObject(uint32_t type, const char16_t* path) : m_path(path)
    {
        SetObject();
        SetType(type);
    }
    void OnKillFocus() override { focused = false; }
    void OnSetFocus() override { focused = true; }
    void OnFocusKey(int eventKind) override { keys.push_back(eventKind); }
    bool SetCaretVisible(bool visible) override
    {
        caret = visible;
        return GetType() == kActionTextField;
    }
    KVString GetFocusTargetPath() override { return m_path; }
    KVString ToString(int version) const override { return m_path; }
    bool GetTextSelection(int32_t& begin, int32_t& end, int32_t& caretIndex) override
    {
        if (GetType() != kActionTextField)
            return false;
        begin = selectionBegin;
        end = selectionEnd;
        caretIndex = selectionEnd;
        return true;
    }
    void SetTextSelection(int32_t begin, int32_t end) override
    {
        selectionBegin = begin;
        selectionEnd = end;
    }

    bool focused = false;
    bool caret = false;
    std::vector<int> keys;
    int32_t selectionBegin = 0;
    int32_t selectionEnd = 0;

private:
    KVString m_path;
};

TEST(SelectionObject, FocusMovesWithNotifications)
{
    ServicesRunner runner;
    auto text = runner.runtime.Create<FocusObject>(kActionTextField, u"_level0.text");
    auto clip = runner.runtime.Create<FocusObject>(kActionMovieClip, u"_level0.clip");
    runner.root->SetMember(KVString(u"text"), KVRenderActionObject::Reference(text.get()));
    runner.root->SetMember(KVString(u"clip"), KVRenderActionObject::Reference(clip.get()));
    ActionAssembler a;
    a.Push({Str("clip")}).Op("GetVariable").Push({Str("focusEnabled"), Bool(true)}).Op("SetMember");
    DefineTracer(a, "text", "onSetFocus", "text.onSetFocus", 1);
    DefineTracer(a, "text", "onKillFocus", "text.onKillFocus", 1);
    DefineTracer(a, "clip", "onSetFocus", "clip.onSetFocus", 1);
    a.Push({Str("l"), Int(0)}).Op("InitObject").Op("SetVariable");
    DefineTracer(a, "l", "onSetFocus", "Selection.onSetFocus", 2);
    a.Push({Str("l")}).Op("GetVariable").Push({Int(1), Str("Selection")}).Op("GetVariable");
    a.Push({Str("addListener")}).Op("CallMethod").Op("Pop");
    Traced(a, "Selection", "getBeginIndex", {});
    Traced(a, "Selection", "getFocus", {});
    a.Push({Str("text")}).Op("GetVariable").Push({Int(1), Str("Selection")}).Op("GetVariable");
    a.Push({Str("setFocus")}).Op("CallMethod").Op("Trace");
    Traced(a, "Selection", "getFocus", {});
    Traced(a, "Selection", "setSelection", {Int(2), Num(4.7)});
    Traced(a, "Selection", "getBeginIndex", {});
    Traced(a, "Selection", "getEndIndex", {});
    Traced(a, "Selection", "getCaretIndex", {});
    Traced(a, "Selection", "setFocus", {Str("nosuch.clip")});
    Traced(a, "Selection", "setFocus", {Str("l")});
    Traced(a, "Selection", "setFocus", {Str("clip")});
    Traced(a, "Selection", "getBeginIndex", {});
    Traced(a, "Selection", "setFocus", {Null()});
    Traced(a, "Selection", "getFocus", {});
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{
                                   "-1", "null",
                                   "text.onSetFocus: null", "Selection.onSetFocus: null -> _level0.text", "true",
                                   "_level0.text", "undefined", "2", "4", "4", "false", // a path to nothing is refused
                                   "false", // and so is an object that cannot hold the focus
                                   "text.onKillFocus: _level0.clip", "clip.onSetFocus: _level0.text",
                                   "Selection.onSetFocus: _level0.text -> _level0.clip", "true", "-1",
                                   "Selection.onSetFocus: _level0.clip -> null", "true", "null"}));
    EXPECT_FALSE(text->focused);
    EXPECT_FALSE(clip->focused);
}

// Listeners compare by value (null and numbers too) and scripts read the list as _listeners.
TEST(MouseObject, ListenersAreAScriptVisibleList)
{
    ServicesRunner runner;
    ActionAssembler a;
    a.Push({Str("o"), Int(0)}).Op("InitObject").Op("SetVariable");
    auto call = [&](const char* method, PushEntry argument) {
        a.Push({std::move(argument), Int(1), Str("Mouse")}).Op("GetVariable").Push({Str(method)});
        a.Op("CallMethod").Op("Trace");
    };
    auto traceList = [&] {
        a.Push({Str("Mouse")}).Op("GetVariable").Push({Str("_listeners")}).Op("GetMember").Op("Trace");
    };
    traceList();
    a.Push({Str("o")}).Op("GetVariable").Push({Int(1), Str("Mouse")}).Op("GetVariable");
    a.Push({Str("addListener")}).Op("CallMethod").Op("Trace");
    call("addListener", Null());
    call("addListener", Int(1));
    call("addListener", Int(1));
    traceList();
    call("removeListener", Null());
    call("removeListener", Null());
    traceList();
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"", "true", "true", "true", "true",
                                                         "[object Object],null,1", "true", "false",
                                                         "[object Object],1"}));
}

// A movie clip takes the focus only when focusEnabled is true or it has a button handler; it then
// gets its script notifications and is named by its path. Refused, the focus stays where it was.
TEST(SelectionObject, MovieClipsTakeTheFocusWhenEnabled)
{
    TestMovie movie(2);
    movie.NewSprite(50, 1);
    TestMovie::Place(movie.root, 0, 50, 1, "c");
    ActionAssembler a;
    auto setMember = [&](const char* member, PushEntry value) {
        a.Push({Str("c")}).Op("GetVariable").Push({Str(member), std::move(value)}).Op("SetMember");
    };
    auto tryFocus = [&](PushEntry target) {
        Traced(a, "Selection", "setFocus", {std::move(target)});
        Traced(a, "Selection", "getFocus", {});
    };
    DefineTracer(a, "c", "onSetFocus", "c set", 1);
    DefineTracer(a, "c", "onKillFocus", "c kill", 1);
    tryFocus(Str("c")); // plain clip: refused
    setMember("focusEnabled", Str("yes"));
    tryFocus(Str("c"));
    tryFocus(Null());
    setMember("focusEnabled", Bool(false));
    tryFocus(Str("c")); // disabled again: refused
    setMember("onRelease", Int(0));
    tryFocus(Str("c")); // not a function: still refused
    a.Push({Str("c")}).Op("GetVariable").Push({Str("onRelease")}).DefineFunction("", {}, ActionAssembler());
    a.Op("SetMember");
    tryFocus(Str("c")); // a button handler makes it focusable
    TestMovie::Script(movie.root, 0, a);
    RecordingPlayer rp;
    rp.Load(movie);
    rp.Frames(1);
    EXPECT_EQ(rp.Take(), (std::vector<std::string>{"false", "null", "c set: null", "true", "_level0.c",
                                                   "c kill: null", "true", "null", "false", "null", "false",
                                                   "null", "c set: null", "true", "_level0.c"}));
}

TEST(SelectionObject, CaretAndKeysGoToTheFocus)
{
    ServicesRunner runner;
    auto text = runner.runtime.Create<FocusObject>(kActionTextField, u"_level0.t");
    KVRenderActionSelection* selection = KVRenderActionSelection::Find(runner.runtime);
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->ToggleCaret());
    selection->DispatchKey(6);
    EXPECT_TRUE(selection->SetFocus(text.get()));
    EXPECT_TRUE(selection->SetFocus(text.get())); // the same object: no notifications
    EXPECT_TRUE(text->focused);
    EXPECT_TRUE(selection->ToggleCaret());
    EXPECT_FALSE(text->caret); // the first toggle showed it, this one hides it
    selection->DispatchKey(6);
    selection->DispatchKey(7);
    EXPECT_EQ(text->keys, (std::vector<int>{6, 7}));
    EXPECT_TRUE(selection->SetFocus(runner.root.get()));
    EXPECT_FALSE(text->focused);
    EXPECT_EQ(selection->GetFocus(), runner.root.get());
}

TEST(SystemObject, CapabilitiesAreFixed)
{
    ServicesRunner runner;
    ActionAssembler a;
    a.Push({Str("cap"), Str("System")}).Op("GetVariable").Push({Str("capabilities")}).Op("GetMember");
    a.Op("SetVariable");
    for (const char* member : {"os", "version", "screenDPI", "pixelAspectRatio", "hasAudio", "hasMP3",
                               "hasAudioEncoder", "language", "screenColor"})
        TraceMember(a, "cap", member);
    // A script cannot change the description.
    a.Push({Str("cap")}).Op("GetVariable").Push({Str("os"), Str("LNX")}).Op("SetMember");
    TraceMember(a, "cap", "os");
    a.Push({Str("cap")}).Op("GetVariable").Push({Str("screenResolution")}).Op("GetMember").Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"WIN", "WIN 8,00,00,00", "96", "1", "true", "true", "false",
                                                         "en", "color", "WIN", "undefined"}));
}

} // namespace
} // namespace kvtest
