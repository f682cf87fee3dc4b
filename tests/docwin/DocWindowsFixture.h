// The tour windows' fixture: the application object on a private profile with the sample theme
// catalogued and the program's document template, and tours made through it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/KVOstrandApp.h"
#include "document/ui/KVAppThemeDoc.h"
#include "platform/profile/Profile.h"
#include "tests/support/TempDir.h"

class KVAppMainFrame;
class KVAppThemeSampleView;
class KVOAsset;
class QMimeData;

namespace kvtest {

std::filesystem::path SampleThemeFile();

// The payload a gallery cell drags: a handle of this process's drag registry holding the asset.
// The caller revokes the handle.
uint32_t MakeDragPayload(KVOAsset& asset, QMimeData& payload);
// A gallery actor dragged to the middle of the stage and dropped there; whether the stage took the
// drag as a copy and the drop.
bool DropOnStageCentre(KVAppThemeSampleView& stage, KVOAsset& actor);
// The title actor of the tour's gallery, as its cell drags it; null without one.
KVOAsset* GalleryTitleActor(KVAppThemeDoc& tour);

// The program started as the user starts it (main frame, no splash) with File New's tour active;
// after each test the tour closes and the program must exit cleanly.
class MainFrameTourTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The sample theme catalogued and applied to the tour.
    void ApplySampleTheme();

    KVOstrandApp m_app;
    KVAppMainFrame* m_main = nullptr;
    KVAppThemeDoc* m_tour = nullptr;
};

class DocWindowsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new tour through the template: its frame and tab view exist, no theme is bound yet.
    KVAppThemeDoc* NewTour();
    // A new tour with the sample theme applied through its card.
    KVAppThemeDoc* SampleTour();
    kvp::Profile& Profile() { return m_app->GetData().GetSettings()->GetProfile(); }
    // The tour's stage shown in the authoring mode; null when the frame has none.
    KVAppThemeSampleView* ShowStage(KVAppThemeDoc& tour);
    // The tour's stage shown in the authoring mode with a stop added for actors to go on; null
    // when the stage or the stop could not be made.
    KVAppThemeSampleView* ShowStageWithAStop(KVAppThemeDoc& tour);
    // Runs the toolkit's pending events (deferred deletes included).
    static void Drain();

    TempDir m_folder;
    std::unique_ptr<KVOstrandApp> m_app;
};

} // namespace kvtest
