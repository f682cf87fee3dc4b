// The action data the asset model makes for the presentation model: a content container's data,
// kept in step with the container, the transform data of a design element and a sound's data.
#include <gtest/gtest.h>

#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/kinds/KVOAssetSound.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionSoundData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVActionTransformData.h"
#include "tests/model/assets/AssetTestSupport.h"

namespace {

class ActionDataJoinTest : public kvtest::AssetTest {
protected:
    KVRef<KVOAssetContentContainer> Container(int32_t type, uint32_t flags = 0)
    {
        KVRef<KVOAssetContentContainer> container(new KVOAssetContentContainer);
        container->EnableUndo();
        KVUndoSuppressor quiet;
        container->Update(u"mFrame.mPhoto", type, KVRect(0, 0, 2000, 1000), KVRect(0, 0, 2000, 1000), u"mPhoto",
                          u"harbour.jpg", KVRenderActionTextFormatBlockList());
        container->SetContainerFlags(flags);
        return container;
    }

    KVRef<KVActionDataList> List()
    {
        KVRef<KVActionDataList> list(new KVActionDataList(16));
        list->EnableUndo();
        return list;
    }
};

TEST_F(ActionDataJoinTest, AMediaContainerAddsOneDataWithItsMedia)
{
    auto container = Container(KVOAssetContentContainer::kMedia);
    auto list = List();
    container->CreateActionData(list.get(), KVString(u"KVAddActor"));
    ASSERT_EQ(list->GetCount(), 1);
    auto* data = dynamic_cast<KVActionGeneralData*>(list->GetDataAt(list->GetHeadPosition()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetName(), u"mPhoto");
    EXPECT_EQ(data->GetContainerName(), u"mFrame.mPhoto");
    EXPECT_EQ(data->GetMedia(), u"harbour.jpg");

    auto group = Container(KVOAssetContentContainer::kGroup);
    group->CreateActionData(list.get(), KVString(u"KVAddActor"));
    EXPECT_EQ(list->GetCount(), 1) << "a group container makes no data";
}

TEST_F(ActionDataJoinTest, UpdatingFollowsTheContainer)
{
    struct Case {
        const char* what;
        int32_t type;
        bool keepOnly;
        const char16_t* existingName;  // null: no data yet
        const char16_t* existingContainer;
        bool existingIsText;
        int expectedCount;
    };
    const Case cases[] = {
        {"missing text data is made", KVOAssetContentContainer::kText, false, nullptr, nullptr, false, 1},
        {"keep-only makes nothing", KVOAssetContentContainer::kMedia, true, nullptr, nullptr, false, 0},
        {"a group makes nothing", KVOAssetContentContainer::kGroup, false, nullptr, nullptr, false, 0},
        {"stale name is dropped, none made", KVOAssetContentContainer::kMedia, false, u"mOld", u"mFrame.mPhoto", false, 0},
        {"same name is kept", KVOAssetContentContainer::kMedia, false, u"mPhoto", u"mFrame.mPhoto", false, 1},
        {"found by name moves over", KVOAssetContentContainer::kMedia, false, u"mPhoto", u"elsewhere", false, 1},
        {"found by name of another kind goes", KVOAssetContentContainer::kMedia, true, u"mPhoto", u"elsewhere", true, 0},
    };
    for (const Case& c : cases) {
        auto container = Container(c.type, KVOAssetContentContainer::kSoundFlag | KVOAssetContentContainer::kCropFlag);
        auto list = List();
        if (c.existingName) {
            KVActionData* data = c.existingIsText ? static_cast<KVActionData*>(new KVActionTextFieldData)
                                                  : static_cast<KVActionData*>(new KVActionGeneralData);
            data->EnableUndo();
            KVRef<KVActionData> hold(data);
            data->SetName(c.existingName);
            data->SetContainerName(c.existingContainer);
            data->SetFlags(0x8 | 0x100);
            list->AddTail(data);
        }
        container->UpdateActionData(list.get(), KVString(u"KVAddActor"), c.keepOnly);
        ASSERT_EQ(list->GetCount(), c.expectedCount) << c.what;
        if (c.expectedCount == 0)
            continue;
        KVActionData* data = list->GetDataAt(list->GetHeadPosition());
        EXPECT_EQ(data->GetName(), u"mPhoto") << c.what;
        EXPECT_EQ(data->GetContainerName(), u"mFrame.mPhoto") << c.what;
        // Sound and crop follow the container; the link bit is cleared; other bits stay.
        EXPECT_EQ(data->GetFlags() & 0x11C, (c.existingName ? 0x100u : 0u) | 0x4u | 0x10u) << c.what;
    }
}

TEST_F(ActionDataJoinTest, TransformsAndSoundsGetTheirOwnData)
{
    KVRef<KVOAssetDesignElement> element(new KVOAssetDesignElement);
    element->EnableUndo();
    auto list = List();
    element->CreateActionData(list.get(), KVString(u"KVAddActor"));
    EXPECT_EQ(list->GetCount(), 0);
    element->CreateActionData(list.get(), KVString(u"KVTransformActor"));
    ASSERT_EQ(list->GetCount(), 1);
    auto* transform = dynamic_cast<KVActionTransformData*>(list->GetDataAt(list->GetHeadPosition()));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetName(), u"KVTransformActor");

    KVRef<KVOAssetSound> sound(new KVOAssetSound);
    sound->EnableUndo();
    sound->SetLinkageName(u"tone.wav");
    auto sounds = List();
    for (const char16_t* action : {u"KVAddSound", u"KVSoundVolume"})
        sound->CreateActionData(sounds.get(), KVString(action));
    ASSERT_EQ(sounds->GetCount(), 1) << "one sound data per list";
    auto* data = dynamic_cast<KVActionSoundData*>(sounds->GetDataAt(sounds->GetHeadPosition()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetName(), u"KVSoundActor");
    EXPECT_EQ(data->GetSoundName(), u"tone.wav");
}

} // namespace
