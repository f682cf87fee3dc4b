// The sample theme file built with the program: its catalogue record, the theme, the presentation
// asset and the starting presentation read back as the program reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/file/KVStorage.h"
#include "document/settings/KVThemeCatalog.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/support/GoldenImage.h"

namespace {

const std::filesystem::path kThemeFile = OW_SAMPLE_THEME_FILE;

class SampleThemeFileTest : public kvtest::AssetTest {
protected:
    // Reads one tagged object from the named stream of the theme file; `after` reads what follows.
    template <class T>
    KVRef<T> ReadStream(const char16_t* name, const std::function<void(KVArchive&)>& after = {})
    {
        KVStorage storage;
        EXPECT_TRUE(storage.Open(KVString::FromUtf8(kThemeFile.string()), KVFile::modeRead | KVFile::shareDenyWrite));
        KVArchive ar(&storage, KVArchive::modeLoad);
        EXPECT_NE(ar.OpenStream(KVString(name), KVFile::modeRead), nullptr) << KVString(name).ToUtf8();
        KVRef<T> object;
        object.reset(dynamic_cast<T*>(ar.ReadObject()));
        if (object)
            object->EnableUndo();
        if (object && after)
            after(ar);
        ar.Close();
        storage.Close();
        return object;
    }
};

TEST_F(SampleThemeFileTest, TheCatalogueListsTheThemeFromItsRecord)
{
    ASSERT_TRUE(std::filesystem::exists(kThemeFile));
    EXPECT_EQ(kThemeFile.parent_path().filename(), "Themes") << "installed where the program looks for themes";
    KVThemeCatalog catalog;
    catalog.ScanThemeFolder(kThemeFile.parent_path());
    EXPECT_TRUE(catalog.GetScanProblems().empty());
    ASSERT_EQ(catalog.GetEntries().size(), 1u);
    const KVThemeInfoRecord& info = catalog.GetEntries().front().info;
    EXPECT_EQ(info.name, KVString(u"Harbour"));
    EXPECT_NE(info.flags & KVThemeInfoRecord::kFlagListed, 0u);

    KVThemeInfoRecord stored;
    {
        KVStorage storage;
        ASSERT_TRUE(storage.Open(KVString::FromUtf8(kThemeFile.string()), KVFile::modeRead | KVFile::shareDenyWrite));
        KVArchive ar(&storage, KVArchive::modeLoad);
        ASSERT_NE(ar.OpenStream(u"THIN", KVFile::modeRead), nullptr);
        EXPECT_EQ(stored.Read(ar), 3u);
        ar.Close();
    }
    KVRef<KVOAssetTheme> theme = ReadStream<KVOAssetTheme>(u"THAS");
    ASSERT_TRUE(theme);
    EXPECT_TRUE(stored.themeId == theme->GetThemeID()) << "the record names the theme it sits beside";
}

TEST_F(SampleThemeFileTest, TheThemeAndItsStartingPresentationLoad)
{
    KVRef<KVOAssetTheme> theme = ReadStream<KVOAssetTheme>(u"THAS");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->GetName(), u"Harbour");
    for (const char16_t* actor : {u"SampleTitle", u"SamplePicture", u"SamplePoint"}) {
        auto* element = dynamic_cast<KVOAssetDesignElement*>(theme->FindDescendantByName(actor));
        ASSERT_NE(element, nullptr) << KVString(actor).ToUtf8();
        // Every action reports its end through the actor's KVCallSequenceCallback, so each is timed.
        for (const char16_t* action : {u"KVAddActor", u"KVRemoveActor", u"KVPreview", u"KVTransformActor"})
            EXPECT_NE(element->FindSequenceAction(action), nullptr)
                << KVString(actor).ToUtf8() << " " << KVString(action).ToUtf8();
    }
    ASSERT_EQ(theme->GetAspects().GetCount(), 3);
    ASSERT_NE(theme->GetDefaultAspect(), nullptr);
    EXPECT_EQ(theme->GetDefaultAspect()->GetName(), u"4:3 TV Standard");
    EXPECT_EQ(theme->GetDefaultAspect()->GetWidth(), 16000);
    EXPECT_EQ(theme->GetDefaultAspect()->GetHeight(), 12000);

    const int definitions = theme->GetDictionary()->GetCount();
    KVRef<KVOAssetPresentation> asset = ReadStream<KVOAssetPresentation>(u"PRAS", [&](KVArchive& ar) {
        ar.SetContext(theme->GetDictionary());
        theme->GetDictionary()->Serialize(ar);
    });
    ASSERT_TRUE(asset);
    EXPECT_EQ(theme->GetDictionary()->GetCount(), definitions) << "the theme's own definitions stay";
    theme->SetPresentationAsset(asset.get());

    KVRef<KVOPresentation> presentation = ReadStream<KVOPresentation>(u"PR");
    ASSERT_TRUE(presentation);
    ASSERT_EQ(presentation->GetSectionList()->GetCount(), 3);
    EXPECT_EQ(presentation->GetOwnAspect() ? presentation->GetOwnAspect()->GetWidth() : 0, 16000);
    theme->SetPresentationAsset(nullptr);
}

// Printing and the image exports draw every stop of the starting tour into its own snapshot, with
// the print points listed in print order.
TEST_F(SampleThemeFileTest, EveryStopOfTheStartingTourIsDrawnForPrinting)
{
    KVRef<KVOAssetTheme> theme = ReadStream<KVOAssetTheme>(u"THAS");
    ASSERT_TRUE(theme);
    KVRef<KVOPresentation> presentation = ReadStream<KVOPresentation>(u"PR");
    ASSERT_TRUE(presentation);
    KVPresentationRenderer renderer(1000);
    renderer.SetFrameRect(KVRect(0, 0, 16000, 12000));
    renderer.SetViewRect(KVRect(0, 0, 400, 300));
    ASSERT_NE(renderer.LoadThemeMovie(theme->GetDictionary(), 30 * 256), nullptr);
    renderer.SetPresentation(presentation.get());
    presentation->SetPrintOptions(presentation->GetPrintOptions() | KVOPresentation::kPrintCollectPoints);
    const uint32_t flags = presentation->GetStateFlags();

    KVPresentationOrderPointList list;
    presentation->TakeAllSnapshots(renderer, &list, KVString(u"%s, scene %d"));
    EXPECT_EQ(presentation->GetStateFlags(), flags);
    EXPECT_EQ(renderer.GetViewRect(), KVRect(0, 0, 400, 300));
    int stops = 0;
    int printed = 0;
    for (KVPresentationPlaybackPoint* stop = presentation->GetPlaybackRoot(); stop; stop = stop->GetNext()) {
        ++stops;
        printed += stop->IsPrintPoint();
        EXPECT_EQ(KVPoint(stop->GetSnapshot().GetWidth(), stop->GetSnapshot().GetHeight()),
                  presentation->GetThumbnailSize());
    }
    EXPECT_GE(stops, 2);
    ASSERT_EQ(list.GetCount(), printed);
    const KVPresentationOrderPoint& first = *list.GetPoints().front();
    KVPresentationPlaybackPoint* stop = presentation->GetPlaybackRoot()->FindById(first.m_stopId);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(first.m_picture, &stop->GetSnapshot());
    EXPECT_NE(first.m_caption.Find(u", scene "), -1);
    renderer.SetPresentation(nullptr);
}

// An actor's thumbnail carries a badge for each thing it offers beyond adding and removing: the
// sample actors have custom actions, content to add and an exchange.
TEST_F(SampleThemeFileTest, ActorThumbnailsCarryTheirBadges)
{
    KVRef<KVOAssetTheme> theme = ReadStream<KVOAssetTheme>(u"THAS");
    ASSERT_TRUE(theme);
    auto* element = dynamic_cast<KVOAssetDesignElement*>(theme->FindDescendantByName(u"SamplePicture"));
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->FindSequenceAction(u"KVExchange"), nullptr);
    ASSERT_NE(element->FindSequenceAction(u"KVAddContent"), nullptr);
    ASSERT_NE(element->GetCustomActionsFolder()->GetChildren().GetHeadPosition(), nullptr);
    element->RefreshPreview();
    kvtest::ExpectMatchesGolden(element->GetThumbnail(), OW_ASSET_GOLDEN_DIR, "sample-picture-thumbnail.png");
}

// The actor dragged over the stage is a real actor of the theme, numbered for the tour and shown
// through its preview action at its end state.
TEST_F(SampleThemeFileTest, TheDraggedActorIsAnActorInstanceShowingItsPreview)
{
    KVRef<KVOAssetTheme> theme = ReadStream<KVOAssetTheme>(u"THAS");
    ASSERT_TRUE(theme);
    auto* element = dynamic_cast<KVOAssetDesignElement*>(theme->FindDescendantByName(u"SamplePoint"));
    ASSERT_NE(element, nullptr);
    KVPresentationRenderer renderer(1000);
    renderer.SetFrameRect(KVRect(0, 0, 16000, 12000));
    renderer.SetViewRect(KVRect(0, 0, 800, 600));
    ASSERT_NE(renderer.LoadThemeMovie(theme->GetDictionary(), 30 * 256), nullptr);
    const KVPoint at(200, 150);
    KVRenderActionMovieClip* ghost = element->CreateActorInstance(&renderer, &at, 17);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetName(), u"KVA17");
    KVRenderActionObject value;
    EXPECT_TRUE(ghost->GetMember(KVString(u"KVActor"), value) && value.ToBoolean(8));
    EXPECT_TRUE(ghost->GetMember(KVString(u"mUniqueInstanceID"), value) && value.AsInteger(8) == 17);
    ASSERT_TRUE(ghost->GetMember(KVString(u"mSequenceActionName"), value));
    EXPECT_EQ(value.Dereference()->ToString(8), u"KVPreview");
    // Centred on the window point.
    const KVRect bounds = ghost->GetBoundsThrough(ghost->GetWorldMatrix());
    ASSERT_FALSE(kvasset::IsUnsetRect(bounds));
    EXPECT_NEAR((bounds.left + bounds.right) / 2.0, 200 * 20, 40);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0, 150 * 20, 40);
}

} // namespace
