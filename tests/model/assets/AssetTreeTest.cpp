// The asset tree: defaults, children, lookups, undo of the asset fields and of the small kinds.
#include <gtest/gtest.h>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/library/KVOAssetCommonMedia.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "tests/model/assets/AssetTestSupport.h"

namespace {

using namespace kvasset;

template <class T>
KVRef<T> Make(const char16_t* name = nullptr)
{
    KVRef<T> asset(new T);
    asset->EnableUndo();
    if (name) {
        KVUndoSuppressor quiet;
        asset->SetName(name);
    }
    return asset;
}

class AssetTreeTest : public kvtest::AssetTest {
protected:
    // One user action, as the document runs it.
    template <class Fn>
    void Group(Fn&& fn)
    {
        BeginUndoGroup(u"test");
        fn();
        EndUndoGroup();
    }
};

TEST_F(AssetTreeTest, ANewAssetHasItsDefaults)
{
    KVRef<KVOAsset> asset = Make<KVOAsset>();
    EXPECT_EQ(asset->GetKind(), -1);
    EXPECT_EQ(asset->GetSourceId(), -1);
    EXPECT_EQ(asset->GetDetails(), u"No Details");
    EXPECT_TRUE(IsUnsetRect(asset->GetBounds()));
    EXPECT_TRUE(asset->GetChildren().IsEmpty());
    EXPECT_EQ(asset->GetDescendantCount(), 0);
}

TEST_F(AssetTreeTest, ADuplicateNameIsRefusedAfterTheOwnerChanged)
{
    KVRef<KVOAsset> folder = Make<KVOAsset>(u"F");
    KVRef<KVOAsset> first = Make<KVOAsset>(u"B");
    KVRef<KVOAsset> twin = Make<KVOAsset>(u"B");
    KVRef<KVOAsset> early = Make<KVOAsset>(u"A");
    folder->AddChild(first.get(), true);
    folder->AddChild(twin.get(), true);
    folder->AddChild(early.get(), true);
    ASSERT_EQ(folder->GetChildren().GetCount(), 2);
    EXPECT_EQ(folder->GetChildren().GetHead(), early.get()) << "kept in name order";
    EXPECT_EQ(twin->GetOwner(), folder.get());
    EXPECT_EQ(folder->GetDescendantCount(), 2);
}

TEST_F(AssetTreeTest, LookupsWalkTheTreeAsTheirRulesSay)
{
    KVRef<KVOAssetTheme> theme = Make<KVOAssetTheme>(u"Theme");
    KVRef<KVOAssetDesignElement> outer = Make<KVOAssetDesignElement>(u"Outer");
    KVRef<KVOAssetDesignElement> inner = Make<KVOAssetDesignElement>(u"Inner");
    KVRef<KVOAsset> leaf = Make<KVOAsset>(u"Leaf");
    leaf->SetLinkageName(u"LeafLink");
    theme->AddChild(outer.get(), true);
    outer->AddChild(inner.get(), true);
    inner->AddChild(leaf.get(), true);

    EXPECT_EQ(theme->GetTheme(), theme.get());
    EXPECT_EQ(leaf->GetTheme(), theme.get());
    EXPECT_EQ(inner->GetDesignElement(), outer.get()) << "the nearest ancestor, never itself";
    EXPECT_EQ(leaf->GetDesignElement(), inner.get());
    EXPECT_EQ(outer->GetDesignElement(), nullptr);
    EXPECT_EQ(theme->FindDescendant(nullptr), nullptr);
    EXPECT_EQ(theme->FindDescendant(u"Leaf"), leaf.get());
    EXPECT_EQ(theme->FindDescendantByName(u"LeafLink"), leaf.get());
    EXPECT_EQ(theme->FindDescendantByName(u"Leaf"), nullptr) << "by linkage name only";
}

TEST_F(AssetTreeTest, CollectedNamesTakeMediaKindsAndTheLaterOfTwoNames)
{
    KVRef<KVOAsset> root = Make<KVOAsset>(u"Root");
    KVRef<KVOAsset> folder = Make<KVOAsset>(u"A");
    KVRef<KVOAsset> first = Make<KVOAsset>(u"First");
    KVRef<KVOAsset> later = Make<KVOAsset>(u"Later");
    KVRef<KVOAsset> plain = Make<KVOAsset>(u"Plain");
    for (KVOAsset* media : {first.get(), later.get()}) {
        media->SetKind(kKindImage);
        media->SetLinkageName(u"pic");
    }
    plain->SetLinkageName(u"other");
    root->AddChild(folder.get(), true);
    folder->AddChild(first.get(), true);
    root->AddChild(later.get(), true);
    root->AddChild(plain.get(), true);
    KVRef<KVUndoMapStringToUndoObject> map(new KVUndoMapStringToUndoObject);
    map->EnableUndo();
    root->CollectNamedAssets(*map);
    KVUndoObject* found = nullptr;
    EXPECT_EQ(map->GetCount(), 1);
    ASSERT_TRUE(map->Lookup(u"pic", found));
    EXPECT_EQ(found, later.get());
}

TEST_F(AssetTreeTest, AssetFieldsAndUseCountAreUndone)
{
    KVRef<KVOAsset> asset = Make<KVOAsset>(u"A");
    Group([&] {
        asset->SetDetails(u"Width 3");
        asset->SetDataKey(u"Photo1");
        asset->AddUse();
        asset->AddUse();
    });
    EXPECT_EQ(asset->GetUseCount(), 2u);
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(asset->GetDetails(), u"No Details");
    EXPECT_TRUE(asset->GetDataKey().IsEmpty());
    EXPECT_EQ(asset->GetUseCount(), 0u);
    ASSERT_TRUE(RedoLastAction());
    EXPECT_EQ(asset->GetDataKey(), u"Photo1");
    EXPECT_EQ(asset->GetUseCount(), 2u);
}

TEST_F(AssetTreeTest, TheSamePreviewSizeDoesNotRebuildThePreview)
{
    KVRef<KVOAsset> asset = Make<KVOAsset>(u"A");
    ASSERT_TRUE(asset->GetThumbnail().Create(40, 20, 32));
    int rebuilt = 0;
    asset->SetPreviewCallback([](void* count) { ++*static_cast<int*>(count); }, &rebuilt);
    asset->SetPreviewSize(20, 10);
    asset->SetPreviewSize(20, 10);
    EXPECT_EQ(rebuilt, 1);
    ASSERT_NE(asset->GetPreviewSurface(), nullptr);
    EXPECT_EQ(asset->GetPreviewSurface()->GetWidth(), 20);

    KVRef<KVOAsset> silent = Make<KVOAsset>(u"B");
    ASSERT_TRUE(silent->GetThumbnail().Create(8, 8, 32));
    silent->SetPreviewSize(4, 4); // no callback given: rebuilds without calling anybody
    EXPECT_NE(silent->GetPreviewSurface(), nullptr);
}

TEST_F(AssetTreeTest, SequenceActionSettersRecordAndUndo)
{
    KVRef<KVOAssetSequenceAction> action = Make<KVOAssetSequenceAction>(u"KVAddActor");
    EXPECT_EQ(action->GetTypeName(), u"Sequence Action");
    Group([&] { action->SetDefaultDuration(0); });
    EXPECT_EQ(m_undoStack.GetCount(), 1) << "an unchanged duration still records";
    Group([&] {
        action->SetDefaultDuration(750);
        action->SetMenuPrompt(u"Add");
        action->SetShortName(u"A");
        action->SetDataMode(2);
    });
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(action->GetDefaultDuration(), 0u);
    EXPECT_TRUE(action->GetMenuPrompt().IsEmpty());
    EXPECT_TRUE(action->GetShortName().IsEmpty());
    EXPECT_EQ(action->GetDataMode(), 0);
    EXPECT_EQ(action->GetDesignValue(), -1);
    EXPECT_EQ(action->GetKind(), kKindSequenceAction);
}

TEST_F(AssetTreeTest, ContainerTypeChangesFollowTheTypeNameAndUndo)
{
    KVRef<KVOAssetContentContainer> container = Make<KVOAssetContentContainer>(u"mText");
    EXPECT_EQ(container->GetTypeName(), u"Content Container");
    Group([&] { container->SetContainerType(0); });
    EXPECT_EQ(m_undoStack.GetCount(), 0) << "the same type records nothing";
    Group([&] { container->SetContainerType(KVOAssetContentContainer::kText); });
    EXPECT_EQ(container->GetTypeName(), u"Text Content Container");
    Group([&] { container->SetContainerType(KVOAssetContentContainer::kMedia); });
    EXPECT_EQ(container->GetTypeName(), u"Media Content Container");
    ASSERT_TRUE(UndoLastAction());
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(container->GetContainerType(), 0);
    EXPECT_EQ(container->GetTypeName(), u"Content Container");
}

TEST_F(AssetTreeTest, ANewSoundOffersItsFiveSequenceActions)
{
    KVRef<KVOAssetSound> sound = Make<KVOAssetSound>(u"Bell");
    sound->Analyze();
    KVOAsset* folder = sound->GetSequenceActionsFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetName(), u"Sequence Actions");
    struct Expected {
        const char16_t* name;
        uint32_t duration;
    };
    const Expected expected[] = {{u"KVAddSound", 0},     {u"KVRemoveSound", 2000}, {u"KVSoundPan", 2000},
                                 {u"KVSoundTransform", 2000}, {u"KVSoundVolume", 2000}};
    ASSERT_EQ(folder->GetChildren().GetCount(), 5);
    KVPOSITION pos = folder->GetChildren().GetHeadPosition();
    for (const Expected& e : expected) {
        auto* action = dynamic_cast<KVOAssetSequenceAction*>(folder->GetChildren().GetNextAsset(pos));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetName(), e.name);
        EXPECT_EQ(action->GetDefaultDuration(), e.duration) << action->GetName().ToUtf8();
    }
}

TEST_F(AssetTreeTest, ANewPresentationAssetHasItsFolderTree)
{
    KVRef<KVOAssetPresentation> set = Make<KVOAssetPresentation>();
    ASSERT_EQ(set->GetChildren().GetCount(), 2);
    ASSERT_NE(set->GetSourceFolder(), nullptr);
    ASSERT_NE(set->GetDisplayedMediaFolder(), nullptr);
    EXPECT_EQ(set->GetSourceFolder()->GetKind(), kFolderSources);
    KVOAssetList& media = set->GetDisplayedMediaFolder()->GetChildren();
    ASSERT_EQ(media.GetCount(), 3);
    KVPOSITION pos = media.GetHeadPosition();
    for (const char16_t* name : {u"Media", u"Sounds", u"Videos"})
        EXPECT_EQ(media.GetNextAsset(pos)->GetName(), name);
    KVOAsset* defaults = set->GetDefaultAssets();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->GetName(), u"Media");
    EXPECT_EQ(defaults->GetFlags(), kFlagShown | kFlagFromDefinition);
    EXPECT_EQ(set->GetDisplayedMediaFolder()->GetFlags(), kFlagShown | kFlagGroup);

    set->CreateDefaultAssetsFolder(true, false);
    EXPECT_EQ(set->GetChildren().GetCount(), 2);
    EXPECT_EQ(media.GetCount(), 3) << "present names are kept";

    set->CreateIDXAssetsFolder();
    set->CreateIDXAssetsFolder();
    EXPECT_EQ(media.GetCount(), 4);
    KVOAsset* idx = set->GetDisplayedMediaFolder()->FindDescendantByName(u"__KVIDXAssets");
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(idx->GetFlags(), kFlagShown | kFlagCopyOnly);
}

TEST_F(AssetTreeTest, ReplacingTheDefaultFoldersIsRecordedAndUndone)
{
    KVRef<KVOAssetPresentation> set = Make<KVOAssetPresentation>();
    KVOAsset* oldMedia = set->GetDisplayedMediaFolder();
    KVRef<KVOAsset> photo = Make<KVOAsset>(u"Photo");
    set->GetDefaultAssets()->AddChild(photo.get(), true);
    Group([&] { set->CreateDefaultAssetsFolder(false, true); });
    ASSERT_NE(set->GetDisplayedMediaFolder(), oldMedia);
    EXPECT_EQ(set->GetDisplayedMediaFolder()->GetChildren().GetCount(), 1) << "only Media without sounds and videos";
    EXPECT_EQ(set->FindDescendant(u"Photo"), nullptr);
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(set->FindDescendant(u"Photo"), photo.get());
}

TEST_F(AssetTreeTest, PresentationAssetIdChangesAreRecordedOnlyWhenTheyChange)
{
    KVRef<KVOAssetPresentation> set = Make<KVOAssetPresentation>();
    uint8_t before[24];
    set->GetID().GetBytes(before, 24);
    Group([&] { set->SetID(before, 24); });
    EXPECT_EQ(m_undoStack.GetCount(), 0);
    uint8_t other[24] = {1, 2, 3};
    Group([&] { set->SetID(other, 24); });
    uint8_t now[24];
    set->GetID().GetBytes(now, 24);
    EXPECT_EQ(0, std::memcmp(now, other, 24));
    ASSERT_TRUE(UndoLastAction());
    set->GetID().GetBytes(now, 24);
    EXPECT_EQ(0, std::memcmp(now, before, 24));
}

TEST_F(AssetTreeTest, UndoGivenToCommonMediaChangesNothing)
{
    KVRef<KVOAssetCommonMedia> media = Make<KVOAssetCommonMedia>(u"Library");
    Group([&] { media->SetName(u"Renamed"); });
    ASSERT_TRUE(UndoLastAction());
    EXPECT_EQ(media->GetName(), u"Renamed");
}

} // namespace
