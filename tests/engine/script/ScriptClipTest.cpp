// Target paths and timeline actions through the clip interface the player implements.
#include <gtest/gtest.h>

#include "script/interpreter/KVActionClip.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace kvtest {
namespace {

// A timeline with frames, a parent and its own scope; records what the actions asked of it.
class TestClip : public KVRenderActionObject, public KVActionClip {
public:
    TestClip() { SetType(kActionMovieClip); }

    void Attach(KVActionRuntime& runtime, TestClip* parent, const char* name)
    {
        m_parent = parent;
        m_name = KVString::FromUtf8(name);
        m_scope = runtime.NewClipScope(this);
        if (parent)
            parent->SetMember(m_name, Reference(this), 0);
    }
    void Clear() override
    {
        m_scope = nullptr;
        KVRenderActionObject::Clear();
    }

    KVActionClip* AsClip() override { return this; }
    KVString ToString(int) const override { return const_cast<TestClip*>(this)->GetTargetPath(); }
    KVRenderActionObject* GetParentClip() override { return m_parent; }
    KVRenderActionObject* GetRootClip() override { return m_parent ? m_parent->GetRootClip() : this; }
    KVVariableScope* GetClipScope() override { return m_scope.get(); }
    KVString GetTargetPath() override
    {
        return m_parent ? m_parent->GetTargetPath() + KVString(u".") + m_name : KVString(u"_level0");
    }
    int32_t GetCurrentFrame() override { return frame; }
    void GotoFrame(int32_t target, bool play) override
    {
        frame = target;
        playing = play;
    }
    bool GotoLabel(const KVString& label, bool play) override
    {
        if (label != KVString(u"end"))
            return false;
        GotoFrame(9, play);
        return true;
    }
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    void CallFrame(int32_t target) override { calledFrame = target; }
    void CallFrameByLabel(const KVString&) override {}
    bool GetPropertyValue(int32_t index, KVRenderActionObject& result) override
    {
        if (index != 13)
            return false;
        result.SetString(m_name);
        return true;
    }
    void SetPropertyValue(int32_t, const KVRenderActionObject&) override {}
    void Duplicate(const KVString&, int32_t) override {}
    void Remove() override {}
    bool IsClipRemoved() override { return removed; }
    void StartDrag(bool, int32_t, int32_t, int32_t, int32_t) override {}

    int32_t frame = 0;
    bool playing = true;
    int32_t calledFrame = -1;
    bool removed = false;

private:
    TestClip* m_parent = nullptr;
    KVString m_name;
    KVScopeRef m_scope;
};

class LevelHost : public TraceHost {
public:
    KVRenderActionObject* GetLevel(int32_t level) override { return level == 0 ? root : nullptr; }
    KVRenderActionObject* root = nullptr;
};

class ScriptClipTest : public testing::Test {
protected:
    ScriptClipTest() : runtime(&host, 8)
    {
        root = runtime.Create<TestClip>();
        root->Attach(runtime, nullptr, "_level0");
        child = runtime.Create<TestClip>();
        child->Attach(runtime, root.get(), "child");
        host.root = root.get();
    }

    bool RunOn(TestClip& clip, const ActionAssembler& program)
    {
        std::vector<uint8_t> bytes = program.Bytes();
        auto code = std::make_shared<const KVActionCode>(bytes.data(), static_cast<uint32_t>(bytes.size()), 8);
        runtime.BeginTick();
        return runtime.Execute(code, &clip, clip.GetClipScope());
    }

    LevelHost host;
    KVActionRuntime runtime;
    KVRef<TestClip> root;
    KVRef<TestClip> child;
};

TEST_F(ScriptClipTest, PathsInEverySyntaxReachTheSameClip)
{
    ActionAssembler program;
    program.Push({Str("child")}).Op("GetVariable").Push({Str("v"), Str("set")}).Op("SetMember");
    for (const char* path : {"child.v", "/child:v", "_level0.child.v", "this.child.v", "child:v"})
        program.TraceVariable(path);
    program.Push({Str("/child:w"), Str("slash")}).Op("SetVariable");
    program.Push({Str("child")}).Op("GetVariable").Push({Str("w")}).Op("GetMember").Op("Trace");
    EXPECT_TRUE(RunOn(*root, program));
    EXPECT_EQ(host.traces, (std::vector<std::string>{"set", "set", "set", "set", "set", "slash"}));
}

TEST_F(ScriptClipTest, ParentSegmentsAndTargetPath)
{
    ActionAssembler program;
    program.Push({Str("top"), Str("root var")}).Op("SetVariable");
    EXPECT_TRUE(RunOn(*root, program));
    ActionAssembler fromChild;
    fromChild.TraceVariable("../:top").TraceVariable("_level0.top");
    fromChild.Push({Str("this")}).Op("GetVariable").Op("TargetPath").Op("Trace");
    fromChild.Push({Str("this")}).Op("GetVariable").Op("Trace");
    fromChild.Push({Str("this")}).Op("GetVariable").Op("TypeOf").Op("Trace");
    EXPECT_TRUE(RunOn(*child, fromChild));
    EXPECT_EQ(host.traces, (std::vector<std::string>{"root var", "root var", "_level0.child", "_level0.child",
                                                     "movieclip"}));
}

TEST_F(ScriptClipTest, TimelineActionsFollowTheTarget)
{
    ActionAssembler program;
    program.Op("Stop");
    program.Raw("SetTarget", {'c', 'h', 'i', 'l', 'd', 0}).Raw("GotoFrame", {4, 0}).Op("Stop");
    program.Raw("SetTarget", {0});
    program.Push({Str("child:end")}).Raw("GotoFrame2", {1});
    program.Push({Str("child"), Int(13)}).Op("GetProperty").Op("Trace");
    program.Raw("SetTarget", {'n', 'o', 'n', 'e', 0}).Op("Play").Raw("SetTarget", {0});
    EXPECT_TRUE(RunOn(*root, program));
    EXPECT_FALSE(root->playing);
    EXPECT_EQ(child->frame, 9);
    EXPECT_TRUE(child->playing);
    EXPECT_EQ(host.traces, std::vector<std::string>{"child"});
}

TEST_F(ScriptClipTest, FunctionsKeepTheirTimelineAfterTheClipIsGone)
{
    ActionAssembler body;
    body.Push({Str("seen"), Str("here")}).Op("SetVariable").TraceVariable("seen");
    ActionAssembler program;
    program.Push({Str("_global")}).Op("GetVariable").Push({Str("later")}).DefineFunction("", {}, body).Op("SetMember");
    EXPECT_TRUE(RunOn(*child, program));
    root->RemoveMember(KVString(u"child"));
    child->Clear();
    child = nullptr; // the player unloads the clip; the function still holds it
    KVRenderActionObject later;
    ASSERT_TRUE(runtime.GetGlobal()->GetMember(KVString(u"later"), later));
    EXPECT_TRUE(runtime.CallFunction(later, nullptr, {}, nullptr));
    EXPECT_EQ(host.traces, std::vector<std::string>{"here"});
}

TEST_F(ScriptClipTest, AClipGoneFromTheStageConvertsAsNothing)
{
    // A reference kept to a removed clip still says movieclip, but with nothing at its path it
    // joins texts as the empty text and is no object for instanceof, Object() or TargetPath.
    ActionAssembler keep;
    keep.Push({Str("held"), Str("child")}).Op("GetVariable").Op("SetVariable");
    EXPECT_TRUE(RunOn(*root, keep));
    child->removed = true;
    root->RemoveMember(KVString(u"child"));
    ActionAssembler program;
    program.Push({Str("held")}).Op("GetVariable").Op("TypeOf").Op("Trace");
    program.Push({Str("held")}).Op("GetVariable").Push({Int(1)}).Op("Add2").Op("Trace");
    program.Push({Str("held")}).Op("GetVariable").Push({Str("Object")}).Op("GetVariable").Op("InstanceOf").Op("Trace");
    program.Push({Str("held")}).Op("GetVariable").Push({Int(1), Str("Object")}).Op("NewObject").Op("TypeOf").Op("Trace");
    program.Push({Str("held")}).Op("GetVariable").Op("TargetPath").Op("Trace");
    EXPECT_TRUE(RunOn(*root, program));
    EXPECT_EQ(host.traces, (std::vector<std::string>{"movieclip", "1", "false", "object", "undefined"}));
}

TEST_F(ScriptClipTest, GetVariableOfAnEmptyNameReadsNothing)
{
    // Separators alone name nothing, ".." included; a path reaches the timeline.
    ActionAssembler program;
    for (const char* name : {"", ":", ".", "..", "/"})
        program.Push({Str(name)}).Op("GetVariable").Op("Trace");
    EXPECT_TRUE(RunOn(*child, program));
    EXPECT_EQ(host.traces, (std::vector<std::string>{"undefined", "undefined", "undefined", "undefined", "_level0"}));
}

} // namespace
} // namespace kvtest
