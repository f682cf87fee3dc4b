// Putting assets on a player's stage: actors and clips centred where asked, the theme actor a
// medium needs, and fitted placement into the stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderSWFDef.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "assets/base/KVOAssetList.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionDataList.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/model/assets/TestThemeMovie.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempDir.h"

namespace {

class ActorPlacementTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        KVRef<KVRenderDictionary> movie = kvtest::BuildTestThemeMovie();
        ASSERT_TRUE(movie);
        const kvtest::Bytes stream = kvtest::StoreBytes([&](KVArchive& ar) {
            movie->Serialize(ar);
            ar.WriteDWord(0x102030FF);
            ar.WriteDWord(kvtest::kThemeFrameRate);
        });
        m_theme.reset(new KVOAssetTheme);
        m_theme->EnableUndo();
        KVUndoSuppressor quiet;
        kvtest::LoadBytes(stream, [&](KVArchive& ar) { m_theme->LoadThemeStream(ar); });
        m_renderer = m_theme->GetPreviewRenderer();
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->ResetStage();
    }

    void TearDown() override
    {
        if (m_renderer)
            m_renderer->ResetStage();
        AssetTest::TearDown();
    }

    // The centre of the clip's stage bounds, in twips.
    KVPoint CentreOf(KVRenderActionMovieClip* clip)
    {
        const KVRect bounds = StageBoundsOf(clip);
        return KVPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    }

    KVRef<KVOAssetTheme> m_theme;
    KVPresentationRenderer* m_renderer = nullptr;
};

TEST_F(ActorPlacementTest, ActorsAndClipsAreCentredWhereAsked)
{
    const KVRect stage = m_renderer->GetFrameRect();
    const KVPoint stageCentre((stage.left + stage.right) / 2, (stage.top + stage.bottom) / 2);
    struct Case {
        const char16_t* linkage;
        bool withPosition;
    };
    for (const Case& c : {Case{kvtest::kPictureActor, true}, Case{kvtest::kPictureActor, false}}) {
        auto* asset = m_theme->FindDescendantByName(c.linkage);
        ASSERT_NE(asset, nullptr);
        const KVPoint at(150, 90);
        KVRenderActionMovieClip* clip = asset->CreateActorInstance(m_renderer, c.withPosition ? &at : nullptr, 7);
        ASSERT_NE(clip, nullptr) << KVString(c.linkage).ToUtf8();
        const KVPoint centre = CentreOf(clip);
        // The position is a point of the player's window.
        KVPoint want = stageCentre;
        if (c.withPosition) {
            want = at;
            m_renderer->WindowToStage(want.x, want.y);
        }
        EXPECT_LE(std::abs(centre.x - want.x), 20) << KVString(c.linkage).ToUtf8();
        EXPECT_LE(std::abs(centre.y - want.y), 20) << KVString(c.linkage).ToUtf8();
        m_renderer->ResetStage();
    }
}

TEST_F(ActorPlacementTest, AnimatedClipsPlayToTheirPreviewFrameWithTheSoundHeld)
{
    auto* spinner = dynamic_cast<KVOAssetMovieClip*>(m_theme->FindDescendantByName(kvtest::kSpinner));
    ASSERT_NE(spinner, nullptr);
    for (bool muted : {false, true}) {
        m_renderer->SetSoundMuted(muted);
        EXPECT_NE(spinner->CreateActorInstance(m_renderer, nullptr, 1), nullptr);
        EXPECT_EQ(m_renderer->IsSoundMuted(), muted);
        m_renderer->ResetStage();
    }
}

TEST_F(ActorPlacementTest, MediaNeedTheirThemeActor)
{
    // The test theme has no image actor and no sound actor: a picture places its fitted copy
    // (so that it can still go into a container), a sound nothing.
    auto* logo = dynamic_cast<KVOAssetImage*>(m_theme->FindDescendantByName(kvtest::kLogo));
    ASSERT_NE(logo, nullptr);
    EXPECT_NE(logo->CreateActorInstance(m_renderer, nullptr, 1), nullptr);
    KVRef<KVOAssetSound> sound(new KVOAssetSound);
    sound->EnableUndo();
    EXPECT_EQ(sound->CreateActorInstance(m_renderer, nullptr, 1), nullptr);
    EXPECT_EQ(sound->PlacePreview(m_renderer), nullptr) << "without a theme";
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->CreateActorInstance(nullptr, nullptr, 1), nullptr) << "no player";
}

TEST_F(ActorPlacementTest, FittedPlacementFillsTheStageKeepingTheRatio)
{
    const KVRect stage = m_renderer->GetFrameRect();
    KVRenderActionMovieClip* clip = PlaceFitted(*m_renderer, kvtest::kPictureActor, true);
    ASSERT_NE(clip, nullptr);
    const KVRect bounds = StageBoundsOf(clip);
    const int32_t slack = 40;
    EXPECT_GE(bounds.left, stage.left - slack);
    EXPECT_GE(bounds.top, stage.top - slack);
    EXPECT_LE(bounds.right, stage.right + slack);
    EXPECT_LE(bounds.bottom, stage.bottom + slack);
    const bool fillsWidth = std::abs((bounds.right - bounds.left) - (stage.right - stage.left)) <= slack;
    const bool fillsHeight = std::abs((bounds.bottom - bounds.top) - (stage.bottom - stage.top)) <= slack;
    EXPECT_TRUE(fillsWidth || fillsHeight);
}

TEST_F(ActorPlacementTest, APointActionExportsItsElementUnderItsActorsName)
{
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(element, nullptr);
    KVRef<KVOPresentationPointAction> action(
        new KVOPresentationPointAction(element, 3, 1, KVString(u"KVAddActor"), nullptr, nullptr));
    action->EnableUndo();
    KVString exported;
    ASSERT_TRUE(action->ExportDesignElement(exported, KVRect(0, 0, 4000, 3000), true, KVString()));
    EXPECT_EQ(exported, KVString(u"__") + kvtest::kPictureActor + u"__" + action->GetActorName() + u"__");
    EXPECT_NE(m_theme->GetDictionary()->LookupName(exported), nullptr);

    KVRef<KVOPresentationPointAction> bare(new KVOPresentationPointAction(nullptr, 4, 2, KVString(u"KVAddActor"), nullptr, nullptr));
    bare->EnableUndo();
    EXPECT_FALSE(bare->ExportDesignElement(exported, KVRect(0, 0, 4000, 3000), true, KVString()));
}

TEST_F(ActorPlacementTest, ASequenceActionLetsTheElementFillTheActionsContainerData)
{
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->GetContainersFolder(), nullptr);
    const int containers = element->GetContainersFolder()->GetChildren().GetCount();
    ASSERT_GT(containers, 0);
    KVRef<KVOPresentationPointAction> action(
        new KVOPresentationPointAction(element, 3, 1, KVString(u"KVAddActor"), nullptr, nullptr));
    action->EnableUndo();
    EXPECT_EQ(action->GetActionDataList()->GetCount(), 0);
    KVOAssetSequenceAction::UpdatePointAction(nullptr, action.get());
    EXPECT_GT(action->GetActionDataList()->GetCount(), 0) << "missing container data is made";
    EXPECT_LE(action->GetActionDataList()->GetCount(), containers);
    const int made = action->GetActionDataList()->GetCount();
    KVOAssetSequenceAction::UpdatePointAction(nullptr, action.get());
    EXPECT_EQ(action->GetActionDataList()->GetCount(), made) << "a second pass keeps what is there";
}

TEST_F(ActorPlacementTest, APlacedActorGetsDataForTheContainersThePresentationLacks)
{
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(element, nullptr);
    int contentContainers = 0;
    for (KVPOSITION pos = element->GetContainersFolder()->GetChildren().GetHeadPosition(); pos;) {
        auto* container = dynamic_cast<KVOAssetContentContainer*>(element->GetContainersFolder()->GetChildren().GetNextAsset(pos));
        if (container && (container->GetContainerType() == KVOAssetContentContainer::kText ||
                          container->GetContainerType() == KVOAssetContentContainer::kMedia))
            ++contentContainers;
    }
    ASSERT_GT(contentContainers, 0);
    KVRenderActionMovieClip* instance = element->CreateActorInstance(m_renderer, nullptr, 5);
    ASSERT_NE(instance, nullptr);
    StepFrame(*m_renderer, false);

    KVRef<KVOPresentation> tour(new KVOPresentation);
    tour->EnableUndo();
    KVRef<KVActionDataList> list(new KVActionDataList(16));
    list->EnableUndo();
    element->CollectContainers(instance, 5, list.get(), tour.get(), true);
    EXPECT_EQ(list->GetCount(), contentContainers);
    element->CollectContainers(instance, 5, list.get(), tour.get(), true);
    EXPECT_EQ(list->GetCount(), contentContainers) << "nothing twice";

    // Data the presentation already holds for the actor at its current point are not made again.
    KVOPresentationPointAction* add = tour->AddActorAction(5, element, KVString(u"KVAddActor"), nullptr, nullptr);
    ASSERT_NE(add, nullptr);
    KVOAssetSequenceAction::UpdatePointAction(nullptr, add);
    ASSERT_GT(add->GetActionDataList()->GetCount(), 0);
    KVRef<KVActionDataList> fresh(new KVActionDataList(16));
    fresh->EnableUndo();
    element->CollectContainers(instance, 5, fresh.get(), tour.get(), false);
    EXPECT_EQ(fresh->GetCount(), contentContainers - add->GetActionDataList()->GetCount());
}

TEST_F(ActorPlacementTest, ALoadedPointActionFindsItsDesignElementAgain)
{
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_theme->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(element, nullptr);
    KVRef<KVOPresentationPointAction> action(
        new KVOPresentationPointAction(element, 3, 1, KVString(u"KVAddActor"), nullptr, nullptr));
    action->EnableUndo();
    const uint32_t duration = action->GetDuration();
    const kvtest::Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { action->Serialize(ar); });
    EXPECT_EQ(stored[0], 1) << "its own version first";
    struct Case {
        bool withContext;
        KVOAsset* expected;
    };
    for (const Case& c : {Case{true, element}, Case{false, nullptr}}) {
        KVRef<KVOPresentationPointAction> back(new KVOPresentationPointAction);
        back->EnableUndo();
        KVUndoSuppressor quiet;
        EXPECT_EQ(kvtest::LoadBytesUnread(stored, [&](KVArchive& ar) {
                      if (c.withContext)
                          ar.SetContext(m_theme.get());
                      back->Serialize(ar);
                  }),
                  0u);
        EXPECT_EQ(back->GetDesignElement(), c.expected);
        EXPECT_EQ(back->GetDuration(), c.withContext ? duration : 0u) << "without its element the action has no duration";
    }
}

// An embedded movie's asset previews through a clip of its own on the presentation clip: its
// bounds are its frame centred on the origin, and it can be placed on the stage.
TEST_F(ActorPlacementTest, AnEmbeddedMoviePreviewsInItsOwnClip)
{
    KVRef<KVRenderDictionary> source = kvtest::BuildTestThemeMovie();
    ASSERT_TRUE(source);
    kvtest::TempDir folder;
    const std::filesystem::path file = folder / "embedded.swf";
    KVRenderSWFFilter writer;
    writer.SaveFile(KVString::FromUtf8(file.string()), source.get(), 0xFFFFFFFF, KVRect(0, 0, 8000, 6000),
                    kvtest::kThemeFrameRate, false, false);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    KVRenderDictionary* dictionary = m_theme->GetDictionary();
    const int32_t id = dictionary->FindFreeId();
    auto* movie = new KVRenderSWFDef(id, dictionary, bytes.data(), static_cast<int32_t>(bytes.size()));
    movie->EnableUndo();
    dictionary->SetAt(id, movie);
    dictionary->SetName(KVString(u"Embedded.swf"), id);
    movie->SetExportName(KVString(u"Embedded.swf"));

    auto* asset = dynamic_cast<KVOAssetMovieClip*>(
        m_theme->CreateAssetForDefinition(dictionary, KVString(u"Embedded.swf"), 1, nullptr));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetBounds(), KVRect(-4000, -3000, 4000, 3000));
    EXPECT_EQ(asset->GetLargestArea(), 400 * 300);
    m_renderer->ResetStage();
    KVRenderActionMovieClip* clip = PlaceAlone(*m_renderer, KVString(u"Embedded.swf"));
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->GetDictionary(), dictionary) << "the movie's own dictionary plays in it";
    EXPECT_EQ(clip->GetParent(), m_renderer->GetPresentationClip());
}

// The player's asset actors go by the asset's linkage name.
TEST_F(ActorPlacementTest, AssetActorsAreNamedByDepthOrByActorNumber)
{
    KVOAsset* element = m_theme->FindDescendantByName(kvtest::kPictureActor);
    ASSERT_NE(element, nullptr);
    KVRenderActionMovieClip* previewed = AddAssetActor(*m_renderer, element, nullptr);
    ASSERT_NE(previewed, nullptr);
    EXPECT_EQ(previewed->GetName(), u"KVA1");
    KVRenderActionMovieClip* numbered = CreateAssetActorInstance(*m_renderer, element, 9, nullptr, nullptr, false, true);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->GetName(), u"KVA9");
    EXPECT_EQ(AddAssetActor(*m_renderer, nullptr, nullptr), nullptr);
    KVRef<KVOAssetSound> unnamed(new KVOAssetSound);
    unnamed->EnableUndo();
    EXPECT_EQ(CreateAssetActorInstance(*m_renderer, unnamed.get(), 2, nullptr, nullptr, false, true), nullptr);
}

} // namespace
