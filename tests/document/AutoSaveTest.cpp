// Auto-save and recovery: copies written into the tour's own file, recovered after a crash or
// declined, removed on a clean close; the one-time warnings; the interval setting and its text.
#include <gtest/gtest.h>

#include <unistd.h>

#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVDocumentStreams.h"
#include "document/settings/KVSettingNames.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "tests/document/DocumentTestSupport.h"

namespace S = KVDocumentStreams;

namespace {

bool HasAutoSaveCopies(const std::vector<std::string>& names)
{
    int found = 0;
    for (const std::string& name : names)
        found += name == "KVASVersion" || name == "KVASPresentation" || name == "KVASPresentationAsset";
    return found == 3;
}

class AutoSaveTest : public kvtest::DocumentTest {
protected:
    // A saved tour of the sample theme; its variation count.
    std::filesystem::path SavedTour(int& variations)
    {
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        variations = document->GetPresentation()->GetLayoutList()->GetCount();
        const std::filesystem::path file = m_folder / "tour.kvos";
        const KVString path = PathOf(file);
        EXPECT_TRUE(document->DoSave(&path, true));
        document->CloseDocument();
        return file;
    }

    // Opens the tour, adds an act, auto-saves and "crashes": the document goes without closing.
    void EditAutoSaveAndCrash(const std::filesystem::path& file)
    {
        std::unique_ptr<KVPresentationDocument> document = Open(file);
        {
            KVUndoGroup group(u"Add Act");
            document->GetPresentation()->AddAct();
        }
        EXPECT_TRUE(document->OnAutoSaveTimer(KVSettingNames::kAutoSaveIntervalDefault) == false);
        EXPECT_NE(document->GetStateFlags() & KVPresentationDocument::kHasAutoSaveStreams, 0u);
        EXPECT_TRUE(document->IsModified()) << "an auto-save is no save";
    }
};

TEST_F(AutoSaveTest, ACrashedSessionIsRecoveredFromTheAutoSavedCopies)
{
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    const kvtest::Bytes saved = *StreamBytes(file, S::kPresentation);
    EditAutoSaveAndCrash(file);
    EXPECT_TRUE(HasAutoSaveCopies(StreamNames(file)));
    EXPECT_EQ(StreamBytes(file, S::kPresentation), saved) << "the saved streams stay as they were";
    EXPECT_EQ(StreamBytes(file, S::kAutoSaveVersion), StreamBytes(file, S::kVersion));

    m_host.answer = KVDocumentHost::kIdYes;
    m_host.messages.clear();
    m_host.timerKills = 0;
    std::unique_ptr<KVPresentationDocument> recovered = Open(file);
    ASSERT_EQ(m_host.messages.size(), 2u);
    EXPECT_EQ(m_host.messages[0].text, kvtest::RecordingHost::Text(22072));
    EXPECT_EQ(m_host.messages[0].buttons, KVDocumentHost::Buttons::YesNo);
    EXPECT_EQ(m_host.messages[1].text, kvtest::RecordingHost::Text(22073));
    EXPECT_EQ(m_host.timerKills, 1) << "no auto-save overwrites the restored copy before a save";
    EXPECT_EQ(recovered->GetPresentation()->GetLayoutList()->GetCount(), variations + 1) << "the edit is back";
    EXPECT_EQ(recovered->GetStateFlags() & (KVPresentationDocument::kHasAutoSaveStreams |
                                            KVPresentationDocument::kReadingAutoSave | KVPresentationDocument::kOpening),
              0u);

    // Saving writes a file without copies and arms the timer again.
    const int arms = m_host.timerArms;
    ASSERT_TRUE(recovered->SaveDocument(PathOf(file)));
    EXPECT_FALSE(HasAutoSaveCopies(StreamNames(file)));
    EXPECT_EQ(m_host.timerArms, arms + 1);
}

TEST_F(AutoSaveTest, ARecoveredTourKeepsItsCopiesUntilItIsSaved)
{
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    EditAutoSaveAndCrash(file);
    const kvtest::Bytes copy = *StreamBytes(file, S::kAutoSavePresentation);

    // The tab view arms its timer when it is made, after the opening: its ticks write nothing
    // while the restored copy is unsaved, so a close without saving leaves the copies in place.
    m_host.answer = KVDocumentHost::kIdYes;
    std::unique_ptr<KVPresentationDocument> recovered = Open(file);
    EXPECT_FALSE(recovered->OnAutoSaveTimer(KVSettingNames::kAutoSaveIntervalDefault));
    recovered->CloseDocument();
    ASSERT_TRUE(HasAutoSaveCopies(StreamNames(file)));
    EXPECT_EQ(StreamBytes(file, S::kAutoSavePresentation), copy);

    // Recovered again and saved, the tour has the edit and auto-saves as before.
    recovered = Open(file);
    EXPECT_EQ(recovered->GetPresentation()->GetLayoutList()->GetCount(), variations + 1);
    ASSERT_TRUE(recovered->SaveDocument(PathOf(file)));
    EXPECT_EQ(StreamBytes(file, S::kPresentation), copy);
    recovered->OnAutoSaveTimer(KVSettingNames::kAutoSaveIntervalDefault);
    EXPECT_TRUE(HasAutoSaveCopies(StreamNames(file)));
}

TEST_F(AutoSaveTest, DecliningRecoveryOpensTheSavedTourAndKeepsTheCopies)
{
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    EditAutoSaveAndCrash(file);

    m_host.answer = KVDocumentHost::kIdNo;
    std::unique_ptr<KVPresentationDocument> document = Open(file);
    EXPECT_EQ(document->GetPresentation()->GetLayoutList()->GetCount(), variations) << "the last saved version";
    document->CloseDocument();
    EXPECT_TRUE(HasAutoSaveCopies(StreamNames(file))) << "closing before any auto-save leaves the old copies";

    // A tour that auto-saved closes clean.
    document = Open(file);
    ASSERT_TRUE(document->AutoSave());
    document->CloseDocument();
    EXPECT_FALSE(HasAutoSaveCopies(StreamNames(file)));
    EXPECT_EQ(document->GetStateFlags() & KVPresentationDocument::kHasAutoSaveStreams, 0u);
}

TEST_F(AutoSaveTest, ATourWithoutAFileWarnsOnceAndWritesNothing)
{
    std::unique_ptr<KVPresentationDocument> document = NewTour();
    EXPECT_FALSE(document->AutoSave());
    EXPECT_FALSE(document->AutoSave());
    EXPECT_EQ(m_host.optionalMessages, std::vector<uint32_t>{22071});

    // Auto-save waits while the tour opens and while an upload runs.
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    document = Open(file);
    document->SetUploadRunning(true);
    EXPECT_FALSE(document->AutoSave());
    document->SetUploadRunning(false);
    document->ModifyStateFlags(0, KVPresentationDocument::kOpening);
    document->OnAutoSaveTimer(KVSettingNames::kAutoSaveIntervalDefault);
    EXPECT_FALSE(HasAutoSaveCopies(StreamNames(file)));
}

TEST_F(AutoSaveTest, AReadOnlyTourWarnsOnceAndIsNeverWritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write every file";
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    std::unique_ptr<KVPresentationDocument> document = Open(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    const kvtest::Bytes saved = kvtest::ReadFileBytes(file);
    EXPECT_FALSE(document->AutoSave());
    EXPECT_FALSE(document->AutoSave());
    EXPECT_EQ(m_host.optionalMessages, std::vector<uint32_t>{22074});
    EXPECT_FALSE(document->SaveDocument(PathOf(file)));
    EXPECT_EQ(kvtest::ReadFileBytes(file), saved);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(AutoSaveTest, TheIntervalTextIsMinutesClampedToOneToTen)
{
    const struct {
        const char16_t* text;
        uint32_t stored;
    } cases[] = {
        {u"0", 60000},  {u"1,5", 600000}, {u"3", 180000}, {u"10", 600000}, {u"11", 600000},
        {u"abc", 60000}, {u"7 minutes", 420000}, {u"-4", 60000}, {u"", 60000}, {u"99999999999", 600000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KVString(c.text).ToUtf8());
        KVPresentationDocument::StoreAutoSaveIntervalText(KVString(c.text));
        EXPECT_EQ(KVPresentationDocument::GetAutoSaveInterval(), c.stored);
        EXPECT_EQ(KVPresentationDocument::GetAutoSaveIntervalText(), KVString::FromUtf8(std::to_string(c.stored / 60000)));
    }

    // A setting of 0 or below keeps the timer at a minute and saves nothing; a changed setting
    // re-arms the timer at the next tick.
    int variations = 0;
    const std::filesystem::path file = SavedTour(variations);
    std::unique_ptr<KVPresentationDocument> document = Open(file);
    for (uint32_t setting : {0u, 0xFFFFFFF0u}) {
        m_app->WriteSettingsInt(KVSettingNames::kAutoSaveInterval, setting);
        EXPECT_EQ(KVPresentationDocument::GetAutoSaveTimerPeriod(), 60000u);
        EXPECT_FALSE(document->OnAutoSaveTimer(setting));
        EXPECT_FALSE(HasAutoSaveCopies(StreamNames(file)));
    }
    m_app->WriteSettingsInt(KVSettingNames::kAutoSaveInterval, 120000);
    EXPECT_TRUE(document->OnAutoSaveTimer(300000)) << "armed with the old interval";
    EXPECT_TRUE(HasAutoSaveCopies(StreamNames(file)));
}

} // namespace
