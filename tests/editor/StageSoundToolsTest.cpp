// The stage view's sound tools on a sound actor of the sample theme: volume and balance actions,
// loop and duration edits, and slider gestures that make one undo step each.
#include <gtest/gtest.h>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionSoundData.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageSoundToolsTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        m_sound = AddSoundActor(&m_soundName);
        ASSERT_NE(m_sound, -1);
        View().RefreshStage(false);
        ASSERT_NE(ActorClip(m_sound), nullptr);
        m_document->GetUndoStack().Destroy();
        m_stageHost.undoNames.clear();
    }
    KVActionData* SelectedSound()
    {
        KVActionData* data = nullptr;
        View().GetSelectedSoundData(data);
        return data;
    }

    int32_t m_sound = -1;
    std::string m_soundName;
};

TEST_F(StageSoundToolsTest, LoopEditsAndSwitchChangeTheSoundOrBeep)
{
    View().SelectActorByInstanceID(m_sound, true, true);
    KVActionData* data = SelectedSound();
    ASSERT_NE(data, nullptr);
    bool checked = false;
    EXPECT_TRUE(View().OnUpdateLoopInfinitely(checked));
    const bool looping = checked;
    View().OnLoopInfinitely();
    EXPECT_EQ(data->GetSoundLoopFlag() != 0, !looping);
    EXPECT_EQ(UndoNames().front(), "Modify Sound Loops: " + m_soundName);

    KVString shown;
    EXPECT_TRUE(View().OnLoopCount(KVString(u"1,000"), shown));
    EXPECT_EQ(data->GetSoundLoops(), 1000u);
    struct Case {
        const char16_t* text;
        const char* shown;
    };
    for (const Case c : {Case{u"0", "0"}, Case{u"abc", "0"}, Case{u"1000", "1000"}, Case{u"-3", "-3"}}) {
        EXPECT_FALSE(View().OnLoopCount(KVString(c.text), shown));
        EXPECT_EQ(shown.ToUtf8(), c.shown);
    }
    EXPECT_EQ(m_frame.beeps, 4);
    EXPECT_EQ(data->GetSoundLoops(), 1000u);
    m_document->OnEditUndo();
    EXPECT_NE(data->GetSoundLoops(), 1000u);
}

TEST_F(StageSoundToolsTest, DurationAndOneStepPerSliderGesture)
{
    View().SelectActorByInstanceID(m_sound, true, true);
    auto* sound = dynamic_cast<KVActionSoundData*>(SelectedSound());
    ASSERT_NE(sound, nullptr);
    // A clip that is neither a design element nor a sound offers no volume action.
    const size_t before = UndoNames().size();
    View().OnAddSoundVolumeAction();
    EXPECT_EQ(UndoNames().size(), before);

    KVString shown;
    EXPECT_TRUE(View().OnSoundVolumeDuration(KVString(u"2.5"), shown));
    EXPECT_EQ(sound->GetEffectDuration(), 2500u);
    EXPECT_EQ(UndoNames().front(), "Modify Sound Volume: " + m_soundName);
    EXPECT_TRUE(View().OnSoundBalanceDuration(KVString(u"2.01"), shown));
    EXPECT_EQ(sound->GetEffectDuration(), 2009u);
    for (const char16_t* refused : {u"-1", u"0", u"2.01"})
        EXPECT_FALSE(View().OnSoundVolumeDuration(KVString(refused), shown));
    EXPECT_EQ(shown.ToUtf8(), "2.01");
    EXPECT_EQ(m_frame.beeps, 3);

    const size_t steps = UndoNames().size();
    const int32_t volume = sound->GetSoundVolume();
    View().OnFinalSoundVolume(volume == 70 ? 80 : 70, true);
    View().OnFinalSoundVolume(55, true);
    View().OnFinalSoundVolume(40, false);
    EXPECT_EQ(sound->GetSoundVolume(), 40);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kVolumeGesture);
    ASSERT_EQ(UndoNames().size(), steps + 1) << "one step for the gesture";
    EXPECT_EQ(UndoNames().front(), "Modify Sound Volume: " + m_soundName);

    View().OnInitialSoundBalance(-30, true);
    View().OnInitialSoundBalance(-60, false);
    EXPECT_EQ(sound->GetSoundBalance(), -60);
    ASSERT_EQ(UndoNames().size(), steps + 2);
    EXPECT_EQ(UndoNames().front(), "Modify Sound Balance: " + m_soundName);
    m_document->OnEditUndo();
    m_document->OnEditUndo();
    EXPECT_EQ(sound->GetSoundVolume(), volume);
}

TEST_F(StageSoundToolsTest, ASoundActionWithoutSoundDataLeavesTheControlsOff)
{
    int32_t bare = -1;
    {
        KVUndoSuppressor quiet;
        KVOAsset* asset = m_document->GetTheme()->FindDescendantByName(u"KVSoundActor");
        bare = static_cast<int32_t>(Tour().TakeNextActorNumber());
        KVOPresentationPointAction* action = Tour().AddActorAction(bare, asset, KVString(u"KVAddSound"), nullptr, nullptr);
        ASSERT_NE(action, nullptr);
        KVString target;
        target.Format(u"KVSA%d", bare);
        action->SetActorTarget(target);
        ASSERT_EQ(action->FindActionData(KVString(u"KVSoundActor")), nullptr) << "the sample theme gives none";
    }
    View().RefreshStage(false);
    ASSERT_NE(ActorClip(bare), nullptr);
    View().SelectActorByInstanceID(bare, true, true);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kSoundTools) << "the category still shows";
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kSoundTools);
    bool checked = false;
    EXPECT_FALSE(View().OnUpdateLoopInfinitely(checked));
    EXPECT_FALSE(View().OnUpdateLoopCount());
}

TEST_F(StageSoundToolsTest, ASliderStillHeldWhenEditingEndsMakesItsStepThen)
{
    View().SelectActorByInstanceID(m_sound, true, true);
    KVActionData* data = SelectedSound();
    ASSERT_NE(data, nullptr);
    const int32_t volume = data->GetSoundVolume();
    const size_t steps = UndoNames().size();
    View().OnInitialSoundVolume(volume == 30 ? 35 : 30, true);
    ASSERT_TRUE(View().GetFlags() & KVAppThemeSampleView::kVolumeGesture);
    // The selection goes while the thumb is held: no release ever reaches the slider's handler.
    View().SelectActor(nullptr, false, true, true);
    EXPECT_FALSE(View().GetFlags() & (KVAppThemeSampleView::kVolumeGesture | KVAppThemeSampleView::kBalanceGesture));
    EXPECT_EQ(GetUndoManager().groupDepth, 0u);
    ASSERT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(UndoNames().front(), "Modify Sound Volume: " + m_soundName);

    // The next change is a step of its own, and undo takes back the gesture alone.
    View().SelectActorByInstanceID(m_sound, true, true);
    View().OnLoopInfinitely();
    ASSERT_EQ(UndoNames().size(), steps + 2);
    EXPECT_EQ(UndoNames().front(), "Modify Sound Loops: " + m_soundName);
    m_document->OnEditUndo();
    m_document->OnEditUndo();
    EXPECT_EQ(data->GetSoundVolume(), volume);
}

} // namespace
} // namespace kvtest
