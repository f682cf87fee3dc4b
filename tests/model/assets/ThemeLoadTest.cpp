// Loading a theme from its design movie: design elements classified, actions timed through the
// sequence callback in virtual time, containers, property panels, media kinds and the stored theme.
#include <gtest/gtest.h>

#include <memory>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/design/KVPropertyPanels.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/model/assets/TestThemeMovie.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using namespace kvasset;

class ThemeLoadTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        KVRef<KVRenderDictionary> movie = kvtest::BuildTestThemeMovie();
        ASSERT_TRUE(movie);
        m_stream = kvtest::StoreBytes([&](KVArchive& ar) {
            movie->Serialize(ar);
            ar.WriteDWord(0x102030FF);
            ar.WriteDWord(kvtest::kThemeFrameRate);
        });
        m_theme.reset(new KVOAssetTheme);
        m_theme->EnableUndo();
        KVUndoSuppressor quiet;
        kvtest::LoadBytes(m_stream, [&](KVArchive& ar) { m_theme->LoadThemeStream(ar); });
    }

    template <class T>
    T* Find(const char16_t* linkage)
    {
        return dynamic_cast<T*>(m_theme->FindDescendantByName(linkage));
    }

    kvtest::Bytes m_stream;
    KVRef<KVOAssetTheme> m_theme;
};

TEST_F(ThemeLoadTest, DefinitionsBecomeAssetsOfTheirKinds)
{
    EXPECT_EQ(m_theme->GetBackgroundColor(), 0x102030FFu);
    EXPECT_EQ(m_theme->GetFrameRate(), kvtest::kThemeFrameRate);
    EXPECT_TRUE(m_theme->IsBuiltFromThemeStream());
    auto* picture = Find<KVOAssetDesignElement>(kvtest::kPictureActor);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetOwner(), m_theme->GetFolder(KVOAssetBase::kMiscellaneousFolder));
    EXPECT_NE(Find<KVOAssetDesignElement>(kvtest::kQuizActor), nullptr);
    EXPECT_NE(Find<KVOAssetMovieClip>(kvtest::kSpinner), nullptr) << "a clip without the actor actions";
    auto* logo = Find<KVOAssetImage>(kvtest::kLogo);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetDetails(), u"Width: \t\t\t\t64\nHeight:\t\t\t\t48\nBits Per Pixel:\t\t24");
    EXPECT_EQ(logo->GetBounds(), KVRect(-640, -480, 640, 480));
    EXPECT_EQ(Find<KVOAsset>(u"PhotoContent")->GetKind(), kKindMovieClip);
    KVUndoObject* named = nullptr;
    EXPECT_TRUE(m_theme->GetNameMap().Lookup(kvtest::kPictureActor, named));
    EXPECT_EQ(named, picture);
}

TEST_F(ThemeLoadTest, TheDescriptionAndTheActionDurationsAreRead)
{
    auto* picture = Find<KVOAssetDesignElement>(kvtest::kPictureActor);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetName(), u"Picture Frame");
    EXPECT_EQ(picture->GetDetails(), u"A framed picture");
    EXPECT_FALSE(picture->HasChildMatching());
    struct Expected {
        const char16_t* action;
        int32_t duration; // -1: no sequence action
    };
    const Expected expected[] = {
        // An interval of 250 ms runs once more than its period has passed: at the 260 ms step.
        {u"KVAddActor", 260},
        // The third frame at the asset players' 30 frames a second, counting the frame of the call
        // itself: at the 70 ms step.
        {u"KVPreview", 70},
        {u"KVRemoveActor", 0},     // reports its end at once
        {u"KVTransformActor", 2000},
        {u"KVExchange", -1},       // never reports its end
        {u"KVAddContent", -1},     // not defined by the actor
    };
    for (const Expected& e : expected) {
        KVOAssetSequenceAction* action = picture->FindSequenceAction(e.action);
        if (e.duration < 0) {
            EXPECT_EQ(action, nullptr) << KVString(e.action).ToUtf8();
            continue;
        }
        ASSERT_NE(action, nullptr) << KVString(e.action).ToUtf8();
        EXPECT_EQ(action->GetDefaultDuration(), static_cast<uint32_t>(e.duration)) << KVString(e.action).ToUtf8();
        EXPECT_EQ(action->GetOwner(), picture->GetSequenceActionsFolder());
    }
    // The actor moved 100 pixels while it was added: the bounds cover both places.
    const KVRect bounds = picture->GetBounds();
    ASSERT_FALSE(IsUnsetRect(bounds));
    EXPECT_GE(bounds.right - bounds.left, 2000 + 2000);
}

// The analysis hands the actor the same marker a new actor's preview gets: it equals the text
// "__KVAnalyzing__" and names the action it stands for.
TEST_F(ThemeLoadTest, TheAnalysedActionSeesTheAnalysisMarker)
{
    KVPresentationRenderer* inspector = m_theme->GetInspectionRenderer();
    ASSERT_NE(inspector, nullptr);
    KVRenderActionObject seen;
    ASSERT_TRUE(inspector->GetRuntime().GetGlobal()->GetMember(KVString(u"seenVariables"), seen));
    EXPECT_EQ(seen.ToString(8).ToUtf8(), "true KVAddActor -1");
}

TEST_F(ThemeLoadTest, ContainersAreFoundWithTheirKindsAndFlags)
{
    auto* picture = Find<KVOAssetDesignElement>(kvtest::kPictureActor);
    ASSERT_NE(picture, nullptr);
    KVOAssetList& containers = picture->GetContainersFolder()->GetChildren();
    ASSERT_EQ(containers.GetCount(), 2) << "the read-only label is no container";
    auto* caption = dynamic_cast<KVOAssetContentContainer*>(picture->FindDescendant(u"mCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetContainerType(), KVOAssetContentContainer::kText);
    EXPECT_EQ(caption->GetVariableName(), u"mCaption.field");
    EXPECT_EQ(caption->GetTextFormats().m_text, u"Caption");
    auto* photo = dynamic_cast<KVOAssetContentContainer*>(picture->FindDescendant(u"mPhoto"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(picture->FindDescendant(u"mPhoto.mImage"), nullptr) << "only whole container paths match";
    EXPECT_EQ(photo->GetContainerType(), KVOAssetContentContainer::kMedia);
    EXPECT_EQ(photo->GetMediaText(), u"PhotoContent");
    EXPECT_EQ(photo->GetVariableName(), u"mPhoto.mImage");
    EXPECT_EQ(photo->GetContainerFlags(), KVOAssetContentContainer::kCropFlag | KVOAssetContentContainer::kSoundFlag);
    const KVRect sizing = photo->GetSizingBounds();
    ASSERT_FALSE(IsUnsetRect(sizing));
    EXPECT_EQ(sizing.right - sizing.left, 1600);
}

TEST_F(ThemeLoadTest, AnInteractiveActorSetsTheThemeFlagsAndKeepsItsDiscoveryActions)
{
    auto* quiz = Find<KVOAssetDesignElement>(kvtest::kQuizActor);
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->HasChildMatching());
    EXPECT_EQ(quiz->GetInteractiveActionCount(), 1) << "KVMissing is not defined";
    KVOAssetSequenceAction* ask = quiz->FindSequenceAction(u"KVAsk");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetOwner(), quiz->GetCustomActionsFolder());
    EXPECT_NE(m_theme->GetThemeFlags() & KVOAssetTheme::kRealEstateTheme, 0u);
    EXPECT_EQ(m_theme->GetProperty(0).m_key, u"KVRETitle");
    EXPECT_EQ(m_theme->GetDefaultMediaPrefix(), u"Photo");
    // Interactive elements keep their actions in the order analysed.
    KVPOSITION pos = quiz->GetSequenceActionsFolder()->GetChildren().GetHeadPosition();
    EXPECT_EQ(quiz->GetSequenceActionsFolder()->GetChildren().GetNextAsset(pos)->GetName(), u"KVAddActor");
}

TEST_F(ThemeLoadTest, PropertyPanelsFollowTheThemeAndKeepTheUsersValues)
{
    auto* picture = Find<KVOAssetDesignElement>(kvtest::kPictureActor);
    ASSERT_NE(picture, nullptr);
    KVOAssetSequenceAction* add = picture->FindSequenceAction(u"KVAddActor");
    ASSERT_NE(add, nullptr);
    KVActionRuntime& runtime = m_theme->GetInspectionRenderer()->GetRuntime();
    KVActionRef values = runtime.NewObject();
    values->SetMember(u"speed", KVRenderActionObject(9), 0);
    values->SetMember(u"gone", KVRenderActionObject(1), 0);
    ReadPropertyPanels(add, values.get(), nullptr);
    auto stamp = [&](const char16_t* name, const char16_t* member) {
        KVRenderActionObject out;
        KVRenderActionVariable* variable = values->FindMember(name);
        KVRenderActionVariable* stamped = variable ? variable->GetValue().Dereference()->FindMember(member) : nullptr;
        if (stamped)
            out = stamped->GetValue();
        return out;
    };
    EXPECT_EQ(values->GetMemberValue(u"speed").AsInteger(8), 9) << "the user's value stays";
    EXPECT_EQ(stamp(u"speed", u"KVCommandID").AsInteger(8), 51001);
    EXPECT_EQ(stamp(u"speed", u"KVTitle").ToString(8), u"Speed");
    EXPECT_TRUE(stamp(u"speed", u"KVAffectsVisuals").ToBoolean(8));
    EXPECT_EQ(values->GetMemberValue(u"tint").AsInteger(8), 0x336699) << "the three highest bytes";
    EXPECT_EQ(stamp(u"tint", u"KVTitle").ToString(8), u"Tint");
    EXPECT_FALSE(stamp(u"tint", u"KVAffectsVisuals").ToBoolean(8));
    EXPECT_EQ(values->GetMemberValue(u"style").AsInteger(8), 1);
    EXPECT_FALSE(values->HasMember(u"broken")) << "an entry without a command id is ignored";
    EXPECT_FALSE(values->HasMember(u"gone")) << "a property the theme no longer defines leaves";
}

TEST_F(ThemeLoadTest, PublishingExportsAFittedCopyPerActorAndReusesItsId)
{
    auto* picture = Find<KVOAssetDesignElement>(kvtest::kPictureActor);
    ASSERT_NE(picture, nullptr);
    KVString name;
    ASSERT_TRUE(picture->ExportDefinition(name, KVRect(0, 0, 200, 150), true, u"mCopy", u"Actor1"));
    EXPECT_EQ(name, u"__PictureActor__Actor1__");
    KVRenderDictionary* dictionary = m_theme->GetDictionary();
    int32_t id = -1;
    ASSERT_TRUE(dictionary->LookupNameId(name, id));
    EXPECT_GE(id, 32768);
    ASSERT_NE(dictionary->Lookup(id), nullptr);
    EXPECT_TRUE(dictionary->Lookup(id)->HasDefinitionFlag(0x1));
    KVString again;
    ASSERT_TRUE(picture->ExportDefinition(again, KVRect(0, 0, 200, 150), true, u"mCopy", u"Actor1"));
    int32_t sameId = -1;
    ASSERT_TRUE(dictionary->LookupNameId(again, sameId));
    EXPECT_EQ(sameId, id);
    // A movie clip exports only where the theme has its movie player actor.
    auto* spinner = Find<KVOAssetMovieClip>(kvtest::kSpinner);
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->ExportDefinition(name, KVRect(0, 0, 10, 10), true, u"m", u"Actor2"));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(ThemeLoadTest, TheLoadedThemeStoresAndReadsBackWhole)
{
    const kvtest::Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(m_theme.get()); });
    KVRef<KVOAssetTheme> back;
    {
        KVUndoSuppressor quiet;
        kvtest::LoadBytes(stored, [&](KVArchive& ar) {
            back.reset(dynamic_cast<KVOAssetTheme*>(ar.ReadObject()));
            if (back)
                back->EnableUndo();
        });
    }
    ASSERT_TRUE(back);
    auto* picture = dynamic_cast<KVOAssetDesignElement*>(back->FindDescendantByName(kvtest::kPictureActor));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTheme(), back.get());
    ASSERT_NE(picture->FindSequenceAction(u"KVAddActor"), nullptr);
    EXPECT_EQ(picture->FindSequenceAction(u"KVAddActor")->GetDefaultDuration(), 260u);
    EXPECT_NE(back->GetDictionary()->LookupName(kvtest::kPictureActor), nullptr);
    EXPECT_NE(back->GetFolder(KVOAssetBase::kFontsFolder), nullptr);
    EXPECT_EQ(back->GetDictionary()->GetCount(), m_theme->GetDictionary()->GetCount());
    EXPECT_EQ(back->GetDescendantCount(), m_theme->GetDescendantCount());
    EXPECT_EQ(back->GetBackgroundColor(), 0x102030FFu);
}

TEST_F(ThemeLoadTest, ABrokenStoredThemeFailsWithAnArchiveErrorAndLeavesNothing)
{
    const kvtest::Bytes whole = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(m_theme.get()); });
    // Cuts through every part of the stored form, the dictionary and the asset tree included.
    const size_t step = whole.size() / 23 + 1;
    for (size_t cut = 0; cut < whole.size(); cut += step) {
        const kvtest::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        KVUndoSuppressor quiet;
        const int cause = kvtest::ArchiveCause([&] {
            kvtest::LoadBytes(part, [&](KVArchive& ar) { std::unique_ptr<KVObject> read(ar.ReadObject()); });
        });
        EXPECT_GE(cause, 0) << "cut at " << cut << " of " << whole.size();
    }
    // A theme stream cut short fails the same way.
    const kvtest::Bytes shortStream(m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(m_stream.size() / 2));
    KVRef<KVOAssetTheme> other(new KVOAssetTheme);
    other->EnableUndo();
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytes(shortStream, [&](KVArchive& ar) { other->LoadThemeStream(ar); });
              }),
              KVArchiveException::endOfFile);
}

} // namespace
