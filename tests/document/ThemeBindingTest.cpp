// Theme binding: a tour whose theme is not installed opens on the theme snapshot it carries; a
// tour made with another build of its theme is synchronised and the vanished actions listed; a
// new tour from the user's default presentation or, failing that, the theme's own.
#include <gtest/gtest.h>

#include <functional>

#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPoint.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVSettingNames.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

class ThemeBindingTest : public kvtest::DocumentTest {
protected:
    // A saved tour whose current point shows the picture actor; `build` becomes the theme build
    // the tour records; `extra` adds actions to the same point before saving.
    std::filesystem::path SaveTourWithPicture(uint32_t build = 0,
                                              const std::function<void(KVPresentationDocument&)>& extra = {})
    {
        std::unique_ptr<KVPresentationDocument> document = NewTour();
        KVOAssetTheme* theme = document->GetTheme();
        KVOAsset* picture = theme->FindDescendantByName(u"SamplePicture");
        EXPECT_NE(picture, nullptr);
        {
            KVUndoGroup group(u"Add Picture");
            EXPECT_NE(document->GetPresentation()->AddActorAction(900, picture, KVString(u"KVAddActor"), nullptr,
                                                                  nullptr),
                      nullptr);
            if (extra)
                extra(*document);
        }
        if (build) {
            uint32_t major = 0, minor = 0, old = 0;
            theme->GetVersion(major, minor, old);
            KVUndoSuppressor quiet;
            theme->SetVersion(major, minor, build);
        }
        const std::filesystem::path file = m_folder / "tour.kvos";
        const KVString path = PathOf(file);
        EXPECT_TRUE(document->DoSave(&path, true));
        return file;
    }

    static int CountActions(KVPresentation& presentation)
    {
        int count = 0;
        KVPresentationSectionList* acts = presentation.GetSectionList();
        for (KVPOSITION pos = acts->GetHeadPosition(); pos;) {
            KVPresentationSection* act = acts->GetNextSection(pos);
            for (int i = 0; i < act->GetPointCount(); ++i)
                count += act->GetPointAt(i)->GetActionList()->GetCount();
        }
        return count;
    }

    static KVPresentationPointActionList* CurrentActions(KVPresentationDocument& document)
    {
        KVPresentationPoint* point = document.GetPresentation()->GetCurrentPoint();
        return point ? point->GetActionList() : nullptr;
    }
};

TEST_F(ThemeBindingTest, AMissingThemeFallsBackToTheSnapshotInTheTour)
{
    const std::filesystem::path file = SaveTourWithPicture();
    const KVUniqueID themeId = m_app->GetThemeCatalog().GetEntries().front().info.themeId;
    // A machine without the theme installed.
    m_app = std::make_unique<KVAppData>();

    std::unique_ptr<KVPresentationDocument> document = Open(file);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0].text, kvtest::RecordingHost::Text(22001));
    KVOAssetTheme* theme = document->GetTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->GetThemeID() == themeId);
    EXPECT_EQ(theme->GetName(), u"Harbour") << "the summary the tour keeps";
    EXPECT_NE(theme->GetDictionary()->LookupName(KVString(u"SamplePicture")), nullptr)
        << "the actor the tour uses is in the snapshot";
    EXPECT_NE(dynamic_cast<KVOAssetDesignElement*>(theme->FindDescendantByName(u"SamplePicture")), nullptr);
    KVPresentationPointActionList* actions = CurrentActions(*document);
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->GetCount(), 1);
    KVPOSITION head = actions->GetHeadPosition();
    EXPECT_EQ(actions->GetNextAction(head)->GetActorName(), u"Picture")
        << "the action reaches its actor in the snapshot";

    // The tour saves again on the snapshot and reopens the same way.
    const std::filesystem::path again = m_folder / "again.kvos";
    const KVString path = PathOf(again);
    ASSERT_TRUE(document->DoSave(&path, true));
    m_host.messages.clear();
    std::unique_ptr<KVPresentationDocument> reopened = Open(again);
    EXPECT_NE(reopened->GetTheme()->GetDictionary()->LookupName(KVString(u"SamplePicture")), nullptr);
}

TEST_F(ThemeBindingTest, AnotherThemeBuildSynchronisesAndListsTheVanishedActions)
{
    const std::filesystem::path file = SaveTourWithPicture(77, [](KVPresentationDocument& document) {
        KVOPresentation* tour = document.GetPresentation();
        KVOAsset* picture = document.GetTheme()->FindDescendantByName(u"SamplePicture");
        tour->AddActorAction(901, picture, KVString(u"KVVanished"), nullptr, nullptr);
        tour->AddActorAction(902, picture, KVString(u"KVVanished"), nullptr, nullptr);
        KVOPresentationPointAction* gone = KVOPresentationPoint::CreateAction(
            tour->GetCurrentPoint(), nullptr, 903, static_cast<int32_t>(tour->TakeNextActionID()),
            KVString(u"KVAddActor"), nullptr, nullptr);
        gone->SetActorName(u"GoneActor");
    });

    std::unique_ptr<KVPresentationDocument> document = Open(file);
    ASSERT_EQ(m_host.messages.size(), 1u);
    const std::string& text = m_host.messages[0].text;
    EXPECT_NE(text.find(kvtest::RecordingHost::Text(20004).substr(0, 40)), std::string::npos) << text;
    for (const std::string line : {"\tSamplePicture.KVVanished\n", "\tGoneActor\n"}) {
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "listed once: " << text;
    }
    KVPresentationPointActionList* actions = CurrentActions(*document);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->GetCount(), 1) << "only the action whose actor and sequence exist stays";
    EXPECT_EQ(document->GetStateFlags() & KVPresentationDocument::kThemeBuildChanged, 0u);
}

TEST_F(ThemeBindingTest, TheVanishedListShowsElevenNamesAtMost)
{
    std::vector<KVString> names;
    for (int i = 0; i < 12; ++i)
        names.push_back(KVString::FromUtf8("A" + std::to_string(i)));
    const struct {
        size_t count;
        std::string expected;
    } cases[] = {
        {0, ""},
        {1, "\tA0\n"},
        {11, "\tA0\n\tA1\n\tA2\n\tA3\n\tA4\n\tA5\n\tA6\n\tA7\n\tA8\n\tA9\n\tA10\n"},
        {12, "\tA0\n\tA1\n\tA2\n\tA3\n\tA4\n\tA5\n\tA6\n\tA7\n\tA8\n\tA9\n\tA10\n\t(more)...\n"},
    };
    for (const auto& c : cases) {
        const std::vector<KVString> some(names.begin(), names.begin() + static_cast<long>(c.count));
        EXPECT_EQ(KVPresentationDocument::FormatVanishedAssets(some).ToUtf8(), c.expected) << c.count;
    }
}

TEST_F(ThemeBindingTest, ANewTourUsesTheDefaultPresentationWhenItCanBeRead)
{
    const std::filesystem::path file = SaveTourWithPicture();
    const KVThemeCatalogEntry& entry = m_app->GetThemeCatalog().GetEntries().front();
    KVString idText;
    entry.info.themeId.Format(&idText);
    KVUniqueID savedId;
    {
        std::unique_ptr<KVPresentationDocument> saved = Open(file);
        savedId = saved->GetPresentation()->GetID();
    }

    const struct {
        const char* name;
        std::filesystem::path defaultFile;
        int actions;
    } cases[] = {
        {"the default presentation", file, 1},
        {"a default that was deleted", m_folder / "deleted.kvos", 0},
        {"a default that is no tour", kvtest::SampleThemeFile(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app->WriteSectionString(KVSettingNames::kTemplates, idText.ToUtf8(), PathOf(c.defaultFile));
        KVPresentationDocument document(&m_host);
        ASSERT_TRUE(document.LoadThemeFile(entry.filePath, entry.info.themeId, true, true));
        ASSERT_NE(document.GetPresentation(), nullptr);
        EXPECT_EQ(CountActions(*document.GetPresentation()), c.actions);
        EXPECT_FALSE(document.GetPresentation()->GetID() == savedId) << "a new tour has an identity of its own";
    }
}

TEST_F(ThemeBindingTest, ApplyingAThemeThatCannotBeReadKeepsTheOpenTour)
{
    std::unique_ptr<KVPresentationDocument> document = Open(SaveTourWithPicture());
    KVOPresentation* tour = document->GetPresentation();
    KVOAssetTheme* theme = document->GetTheme();
    const std::filesystem::path broken = m_folder / "Broken.kvot";
    kvtest::WriteFileBytes(broken, kvtest::Bytes(6000, 0x42));
    // The sample theme without its starting presentation.
    const std::filesystem::path partial = m_folder / "Partial.kvot";
    std::filesystem::copy_file(kvtest::SampleThemeFile(), partial);
    ReplaceStream(partial, u"PR", std::nullopt);

    const KVUniqueID id;
    for (const std::filesystem::path& file : {broken, m_folder / "missing.kvot", partial}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_FALSE(document->LoadThemeFile(PathOf(file), id, false, true));
        EXPECT_EQ(document->GetPresentation(), tour);
        EXPECT_EQ(document->GetTheme(), theme);
        EXPECT_EQ(CountActions(*tour), 1);
    }
}

} // namespace
