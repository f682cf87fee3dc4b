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

namespace kvtest {

std::filesystem::path SampleThemeFile();

class DocWindowsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new tour through the template: its frame and tab view exist, no theme is bound yet.
    KVAppThemeDoc* NewTour();
    // A new tour with the sample theme applied through its card.
    KVAppThemeDoc* SampleTour();
    kvp::Profile& Profile() { return m_app->GetData().GetSettings()->GetProfile(); }
    // Runs the toolkit's pending events (deferred deletes included).
    static void Drain();

    TempDir m_folder;
    std::unique_ptr<KVOstrandApp> m_app;
};

} // namespace kvtest
