// The document's answers to change notifications: the end of a user's group marks the tour
// modified; undoing structure rebuilds the playback tree once and then takes the snapshots once;
// names changed during undo refresh what shows them; stop changes refresh the indicators.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationSection.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

// A host with a stage view that logs what the document asks of the windows.
class StageHost : public kvtest::RecordingHost {
public:
    bool HasStageView() const override { return true; }
    void RefreshStage() override { log.push_back("stage"); }
    void UpdateActIndicator() override { log.push_back("act indicator"); }
    void FillAspectLists() override { log.push_back("aspects"); }
    void FillVariationList() override { log.push_back("variations"); }
    void ResetStageZoom() override { log.push_back("zoom"); }
    void UpdateSceneNameEdit() override { log.push_back("scene name"); }
    void RebuildTimeline() override { log.push_back("timeline"); }
    void SetSceneIndicator(uint32_t index, const KVString& text) override
    {
        log.push_back("scene " + std::to_string(index) + " " + text.ToUtf8());
    }

    std::vector<std::string> log;
};

// Logs the presentation's playback rebuilds into the host's log.
class RebuildListener : public KVChangeListener {
public:
    explicit RebuildListener(std::vector<std::string>& log) : m_log(log) {}
    void OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg) override
    {
        if (code == kKVPresentationPlaybackRebuilt)
            m_log.push_back("playback");
    }

private:
    std::vector<std::string>& m_log;
};

class ChangeHandlingTest : public kvtest::DocumentTest {
protected:
    std::unique_ptr<KVPresentationDocument> StagedTour()
    {
        auto document = std::make_unique<KVPresentationDocument>(&m_stage);
        const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
        EXPECT_TRUE(document->LoadThemeFile(entry.filePath, entry.info.themeId, false, true));
        return document;
    }

    static int Count(const std::vector<std::string>& log, const std::string& entry)
    {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    StageHost m_stage;
};

TEST_F(ChangeHandlingTest, UndoingAddedPointsRebuildsThePlaybackOnceThenTakesTheSnapshotsOnce)
{
    std::unique_ptr<KVPresentationDocument> document = StagedTour();
    KVOPresentation* tour = document->GetPresentation();
    {
        KVUndoGroup group(u"Add Points");
        tour->AddPoint();
        tour->AddPoint();
        tour->AddPoint();
    }
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(m_stage.undoNames, std::vector<std::string>{"Add Points"});

    RebuildListener listener(m_stage.log);
    tour->AddListener(&listener);
    m_stage.log.clear();
    document->OnEditUndo();
    tour->RemoveListener(&listener);
    EXPECT_EQ(Count(m_stage.log, "playback"), 1) << testing::PrintToString(m_stage.log);
    ASSERT_EQ(Count(m_stage.log, "stage"), 1) << testing::PrintToString(m_stage.log);
    const auto playback = std::find(m_stage.log.begin(), m_stage.log.end(), "playback");
    const auto stage = std::find(m_stage.log.begin(), m_stage.log.end(), "stage");
    EXPECT_LT(playback, stage) << "the tree is rebuilt before the snapshots are taken";
    EXPECT_EQ(m_stage.redoNames, std::vector<std::string>{"Add Points"});
    EXPECT_TRUE(m_stage.undoNames.empty());
}

TEST_F(ChangeHandlingTest, ANameChangedByUndoRefreshesWhatShowsIt)
{
    std::unique_ptr<KVPresentationDocument> document = StagedTour();
    KVPresentationSection* act = document->GetPresentation()->GetCurrentLayout()->GetSection();
    {
        KVUndoGroup group(u"Rename Act");
        act->SetName(u"Quay");
    }
    m_stage.log.clear();
    document->OnEditUndo();
    EXPECT_EQ(Count(m_stage.log, "act indicator"), 1) << testing::PrintToString(m_stage.log);
    EXPECT_EQ(Count(m_stage.log, "aspects"), 0);
    EXPECT_NE(act->GetName(), u"Quay");

    m_stage.log.clear();
    document->OnEditRedo();
    EXPECT_EQ(act->GetName(), u"Quay");
    EXPECT_EQ(Count(m_stage.log, "act indicator"), 1) << testing::PrintToString(m_stage.log);
}

TEST_F(ChangeHandlingTest, AStopInAnotherVariationRefreshesTheIndicatorsOutsideUndoToo)
{
    std::unique_ptr<KVPresentationDocument> document = StagedTour();
    m_stage.log.clear();
    document->OnChange(document->GetPresentation(), kKVPresentationStopLayoutChanged, 0);
    EXPECT_EQ(Count(m_stage.log, "zoom"), 1);
    EXPECT_EQ(Count(m_stage.log, "variations"), 1);
    EXPECT_EQ(Count(m_stage.log, "scene name"), 1);
    ASSERT_FALSE(m_stage.log.empty());
    EXPECT_EQ(m_stage.log[1].rfind("scene ", 0), 0u) << testing::PrintToString(m_stage.log);

    // Codes nobody handles change nothing.
    m_stage.log.clear();
    document->OnChange(document->GetPresentation(), 4242, 0);
    EXPECT_TRUE(m_stage.log.empty());
}

} // namespace

TEST_F(ChangeHandlingTest, UndoingARetimedActionRebuildsTheTimelineOnceAfterTheUndo)
{
    std::unique_ptr<KVPresentationDocument> document = StagedTour();
    KVOPresentation* tour = document->GetPresentation();
    KVOAsset* picture = document->GetTheme()->FindDescendantByName(u"SamplePicture");
    ASSERT_NE(picture, nullptr);
    KVOPresentationPointAction* action = nullptr;
    {
        KVUndoSuppressor quiet;
        action = tour->AddActorAction(static_cast<int32_t>(tour->TakeNextActorNumber()), picture,
                                      KVString(u"KVAddActor"), nullptr, nullptr);
    }
    ASSERT_NE(action, nullptr);
    {
        // A timing drag: many moves, one group.
        KVUndoGroup group(u"Change Action Animation");
        action->SetStartTime(500);
        action->SetStartTime(1000);
    }
    m_stage.log.clear();
    document->OnEditUndo();
    EXPECT_EQ(action->GetStartTime(), 0u);
    EXPECT_EQ(Count(m_stage.log, "timeline"), 1) << "the timeline shows the start the undo restored";
    m_stage.log.clear();
    document->OnEditRedo();
    EXPECT_EQ(action->GetStartTime(), 1000u);
    EXPECT_EQ(Count(m_stage.log, "timeline"), 1);
}
