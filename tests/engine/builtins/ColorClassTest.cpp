// The Color class on a stand-in clip: percents, offsets, clamping and the commit of each change.
#include "script/library/KVActionColorTarget.h"
#include "script/library/KVRenderActionColor.h"
#include "swf/model/KVRenderColorTransform.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"

namespace kvtest {
namespace {

// A movie clip as far as Color sees one.
class ColorClip : public KVRenderActionObject, public KVActionColorTarget {
public:
    ColorClip()
    {
        SetObject();
        SetType(kActionMovieClip);
    }
    KVRenderColorTransform& GetScriptColorTransform() override { return transform; }
    void CommitScriptColorTransform() override { ++commits; }

    KVRenderColorTransform transform;
    int commits = 0;
};

class ColorClassTest : public testing::Test {
protected:
    ColorClassTest()
    {
        clip = runner.runtime.Create<ColorClip>();
        runner.root->SetMember(KVString(u"clip"), KVRenderActionObject::Reference(clip.get()));
        a.Push({Str("c")});
        a.Push({Str("clip")}).Op("GetVariable").Push({Int(1), Str("Color")}).Op("NewObject").Op("SetVariable");
    }

    // c.setTransform({name: value}) then traces t = c.getTransform() members.
    void SetTransform(const char* name, PushEntry value)
    {
        a.Push({Str(name), std::move(value), Int(1)}).Op("InitObject");
        a.Push({Int(1), Str("c")}).Op("GetVariable").Push({Str("setTransform")}).Op("CallMethod").Op("Pop");
    }
    void TraceTransform(std::initializer_list<const char*> members)
    {
        a.Push({Str("t")});
        CallOnVar(a, "c", "getTransform", {});
        a.Op("SetVariable");
        for (const char* member : members)
            TraceMember(a, "t", member);
    }

    ServicesRunner runner;
    KVRef<ColorClip> clip;
    ActionAssembler a;
};

TEST_F(ColorClassTest, SetRGBReplacesOffsets)
{
    clip->transform.alphaMul = 128;
    CallOnVar(a, "c", "setRGB", {Int(0xFF8000)});
    a.Op("Pop");
    CallOnVar(a, "c", "getRGB", {});
    a.Op("Trace");
    TraceTransform({"ra", "rb", "ga", "gb", "ba", "bb", "aa", "ab"});
    CallOnVar(a, "c", "setRGB", {Num(-1)});
    a.Op("Pop");
    CallOnVar(a, "c", "getRGB", {});
    a.Op("Trace");
    // No value reads as 0: black.
    CallOnVar(a, "c", "setRGB", {});
    a.Op("Pop");
    CallOnVar(a, "c", "getRGB", {});
    a.Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"16744448", "0", "255", "0", "128", "0", "0", "50", "0",
                                                         "16777215", "0"}));
    EXPECT_EQ(clip->transform.alphaMul, 128);
    EXPECT_FALSE(clip->transform.IsIdentity());
    EXPECT_EQ(clip->commits, 3);
}

// Percents are kept as 8.8 steps (cut toward zero) and read back with their fraction; neither
// percents nor offsets stop at a limit.
TEST_F(ColorClassTest, SetTransformKeepsEightEightStepsUnclamped)
{
    SetTransform("ra", Int(50));
    TraceTransform({"ra"});
    SetTransform("ra", Int(33));
    TraceTransform({"ra"});
    SetTransform("ra", Int(150));
    TraceTransform({"ra"});
    SetTransform("rb", Int(-300));
    TraceTransform({"rb"});
    SetTransform("aa", Num(-250.7));
    TraceTransform({"aa", "ra"});
    SetTransform("gb", Str("12"));
    TraceTransform({"gb"});
    CallOnVar(a, "c", "setTransform", {});
    a.Op("Pop");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(),
              (std::vector<std::string>{"50", "32.8125", "150", "-300", "-250.390625", "150", "12"}));
    EXPECT_EQ(clip->transform.redMul, 384);
    EXPECT_EQ(clip->transform.alphaMul, -641);
    EXPECT_EQ(clip->commits, 7); // six transforms and the call without an object
}

TEST_F(ColorClassTest, PathToNothingGivesNoTarget)
{
    NewInto(a, "p", "Color", {Str("nothing")});
    CallOnVar(a, "p", "getRGB", {});
    a.Op("Trace");
    CallOnVar(a, "p", "getTransform", {});
    a.Op("Trace");
    CallOnVar(a, "p", "setRGB", {Int(0xFF)});
    a.Op("Trace");
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"undefined", "undefined", "undefined"}));
    EXPECT_EQ(clip->commits, 0);
}

TEST_F(ColorClassTest, OffsetColorForTheApplication)
{
    ASSERT_TRUE(runner.Run(a));
    auto* color = dynamic_cast<KVRenderActionColor*>(runner.root->GetMemberValue(KVString(u"c")).Dereference());
    ASSERT_NE(color, nullptr);
    clip->transform.redAdd = 0x112;
    clip->transform.greenAdd = 0x34;
    clip->transform.blueAdd = -1;
    EXPECT_EQ(color->GetOffsetColor(), (std::array<uint8_t, 4>{0, 0xFF, 0x34, 0x12}));
    KVRenderActionColor lone;
    EXPECT_EQ(lone.GetOffsetColor(), (std::array<uint8_t, 4>{255, 0, 0, 0}));
}

} // namespace
} // namespace kvtest
