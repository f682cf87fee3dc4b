// The theme-defined property controls' side of the stage, on a variable set of an actor's action
// in a tour: path walks, the indent and slider rules, undo group names and setting under undo.
#include <gtest/gtest.h>

#include "assets/product/KVOPresentation.h"
#include "editor/KVStageCustomProperty.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

using CP = KVStageCustomProperty;

class CustomPropertyTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        action = Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false);
        ASSERT_NE(action, nullptr);
        KVRenderActionObject& variables = action->GetVariables();
        if (!variables.Dereference() || variables.Dereference()->IsUndefined())
            variables.SetObject();
        // The design's stamps live on the stored values.
        KVRenderActionObject& visible = variables.AddMember(KVString(u"mVisible"), KVRenderActionObject(true), 0)->GetValue();
        visible.AddMember(KVString(u"KVTitle"), KVRenderActionObject(u"Visible"), 0);
        visible.AddMember(KVString(u"KVAffectsVisuals"), KVRenderActionObject(false), 0);
        format.SetObject();
        format.AddMember(KVString(u"KVTitle"), KVRenderActionObject(u"Caption"), 0);
        format.AddMember(KVString(u"align"), KVRenderActionObject(u"left"), 0);
        format.AddMember(KVString(u"blockIndent"), KVRenderActionObject(25), 0)
            ->GetValue()
            .AddMember(KVString(u"KVDescriptionTitle"), KVRenderActionObject(u"Indent"), 0);
        format.AddMember(KVString(u"leading"), KVRenderActionObject(2), 0);
        variables.AddMember(KVString(u"mCaption"), KVRenderActionObject::Reference(&format), 0);
    }

    KVPresentationPointAction* action = nullptr;
    KVRenderActionObject format;
};

TEST_F(CustomPropertyTest, PathWalksAndSplits)
{
    CP::Walk walk;
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mCaption.align"), walk));
    EXPECT_EQ(walk.container, &format);
    ASSERT_NE(walk.member, nullptr);
    EXPECT_EQ(walk.member->ToString(8), KVString(u"left"));
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mCaption.bullet"), walk));
    EXPECT_EQ(walk.member, nullptr);
    EXPECT_FALSE(CP::WalkPath(action->GetVariables(), KVString(u"mNone.align"), walk));
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mVisible"), walk));
    EXPECT_TRUE(walk.member->ToBoolean(8));

    struct Case {
        const char16_t *path, *variable, *sub;
    };
    const Case cases[] = {{u"mCaption.font", u"mCaption", u"font"},
                          {u"mVisible", u"mVisible", u""},
                          {u".font", u".font", u""},
                          {u"a.b.c", u"a", u"b.c"}};
    for (const Case& c : cases) {
        KVString variable, sub;
        CP::SplitPath(KVString(c.path), variable, sub);
        EXPECT_EQ(variable, KVString(c.variable)) << KVString(c.path).ToUtf8();
        EXPECT_EQ(sub, KVString(c.sub)) << KVString(c.path).ToUtf8();
    }
}

TEST_F(CustomPropertyTest, IndentSliderAndIntegerRules)
{
    struct Case {
        KVRenderActionObject current;
        bool increase;
        int32_t result;
    };
    const Case cases[] = {{KVRenderActionObject(), true, 25},      {KVRenderActionObject(25), true, 50},
                          {KVRenderActionObject(50), false, 25},   {KVRenderActionObject(10), false, 0},
                          {KVRenderActionObject(), false, 0},      {KVRenderActionObject(30.7), true, 55},
                          {KVRenderActionObject(-5), false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CP::BlockIndentValue(c.current, c.increase), c.result) << c.current.ToString(8).ToUtf8();

    // The first command opens; thumb moves remember; an unchanged position sets once.
    CP::SliderGesture slider;
    EXPECT_FALSE(slider.Command(10, true));
    EXPECT_FALSE(slider.Command(20, true));
    EXPECT_FALSE(slider.Command(30, true));
    EXPECT_EQ(slider.Command(30, true), 30);
    EXPECT_FALSE(slider.IsOpen());
    // Another part of the slider sets at once when a gesture is open.
    EXPECT_FALSE(slider.Command(5, false));
    EXPECT_EQ(slider.Command(6, false), 6);

    EXPECT_TRUE(CP::IsIntegerValue(KVRenderActionObject(3)));
    EXPECT_TRUE(CP::IsIntegerValue(KVRenderActionObject(4.0)));
    EXPECT_FALSE(CP::IsIntegerValue(KVRenderActionObject(4.5)));
    EXPECT_FALSE(CP::IsIntegerValue(KVRenderActionObject(u"4")));
}

TEST_F(CustomPropertyTest, UndoGroupsAreNamedByTitles)
{
    CP::Walk walk;
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mVisible"), walk));
    EXPECT_EQ(CP::UndoGroupName(walk.member, walk.container).ToUtf8(), "Change Visible");
    EXPECT_FALSE(CP::AffectsVisuals(*walk.member));
    // A check box flips the boolean on every click.
    for (bool expected : {false, true}) {
        const KVString name = CP::UndoGroupName(walk.member, walk.container);
        EXPECT_TRUE(CP::SetVariable(*action, KVString(u"mVisible"), KVRenderActionObject(!walk.member->ToBoolean(8)), name));
        ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mVisible"), walk));
        EXPECT_EQ(walk.member->ToBoolean(8), expected);
        EXPECT_EQ(UndoNames().front(), "Change Visible");
    }
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mCaption.blockIndent"), walk));
    EXPECT_EQ(CP::UndoGroupName(walk.member, walk.container).ToUtf8(), "Change Indent");
    ASSERT_TRUE(CP::WalkPath(action->GetVariables(), KVString(u"mCaption.leading"), walk));
    EXPECT_EQ(CP::UndoGroupName(walk.member, walk.container).ToUtf8(), "Change Caption");
    EXPECT_TRUE(CP::AffectsVisuals(*walk.member));
    EXPECT_EQ(CP::UndoGroupName(nullptr, nullptr).ToUtf8(), "Change Custom Property");
    // An unchanged value records nothing.
    const size_t before = UndoNames().size();
    EXPECT_FALSE(CP::SetVariable(*action, KVString(u"mCaption.leading"), KVRenderActionObject(2), KVString(u"x")));
    EXPECT_EQ(UndoNames().size(), before);
}

} // namespace
} // namespace kvtest
