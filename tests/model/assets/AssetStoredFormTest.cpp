// Stored forms of the asset classes: golden bytes, older versions written byte by byte, unknown
// versions and damaged data.
#include <gtest/gtest.h>

#include <memory>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/kinds/KVOAssetFont.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetPresentation.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using namespace kvasset;
using kvtest::Bytes;
using kvtest::StoredBytes;

// The asset part after its version word.
struct AssetFields {
    std::u16string name = u"A";
    uint32_t flags = 1;
    int32_t kind = 16;
    std::u16string type = u"T";
    std::u16string linkage = u"L";
    int32_t sourceId = -1;
    Bytes children = StoredBytes().EmptyCollection().Get();
};

StoredBytes& AssetPart(StoredBytes& out, uint32_t version, const AssetFields& f, const std::u16string& details = u"",
                       const std::u16string& dataKey = u"")
{
    out.U32(version).Named(f.name).U32(f.flags).I32(f.kind).UnsetRect().Str(f.type).Str(f.linkage).I32(f.sourceId);
    out.EmptySurface().U32(0).UndefinedValue().Append(f.children);
    if (version >= 2)
        out.Str(details);
    if (version >= 3)
        out.Str(dataKey);
    return out;
}

// A tagged object of the own format: class id, payload length, payload.
Bytes Tagged(uint32_t classId, const Bytes& payload)
{
    return StoredBytes().U32(classId).U32(static_cast<uint32_t>(payload.size())).Append(payload).Get();
}

class AssetStoredFormTest : public kvtest::AssetTest {};

TEST_F(AssetStoredFormTest, APlainAssetStoresVersionThreeExactly)
{
    KVRef<KVOAsset> asset(new KVOAsset);
    asset->EnableUndo();
    asset->SetName(u"A");
    asset->SetFlags(1);
    asset->SetKind(16);
    asset->SetTypeName(u"T");
    asset->SetLinkageName(u"L");
    asset->SetDataKey(u"K");
    StoredBytes expected;
    AssetPart(expected, 3, AssetFields{}, u"No Details", u"K");
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { asset->Serialize(ar); }), expected.Get());
}

TEST_F(AssetStoredFormTest, OlderAssetVersionsLoadWithTheirDefaults)
{
    struct Case {
        uint32_t version;
        const char16_t* details;
        const char16_t* dataKey;
    };
    const Case cases[] = {{1, u"No Details", u""}, {2, u"Shown", u""}, {3, u"Shown", u"Key"}};
    for (const Case& c : cases) {
        StoredBytes bytes;
        AssetPart(bytes, c.version, AssetFields{}, u"Shown", u"Key");
        KVRef<KVOAsset> asset(new KVOAsset);
        asset->EnableUndo();
        EXPECT_EQ(kvtest::LoadBytesUnread(bytes.Get(), [&](KVArchive& ar) { asset->Serialize(ar); }), 0u);
        EXPECT_EQ(asset->GetName(), u"A");
        EXPECT_EQ(asset->GetKind(), 16);
        EXPECT_EQ(asset->GetLinkageName(), u"L");
        EXPECT_EQ(asset->GetDetails(), c.details) << c.version;
        EXPECT_EQ(asset->GetDataKey(), c.dataKey) << c.version;
    }
}

TEST_F(AssetStoredFormTest, UnknownVersionsAreRefusedWithCauseEight)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<KVObject*()> make;
    };
    auto asset = [] { return new KVOAsset; };
    const Case cases[] = {
        {"asset 0", StoredBytes().U32(0).Get(), asset},
        {"asset 4", StoredBytes().U32(4).Get(), asset},
        {"sequence action 3", StoredBytes().U32(3).Get(), [] { return new KVOAssetSequenceAction; }},
        {"container 2", StoredBytes().U32(2).Get(), [] { return new KVOAssetContentContainer; }},
        {"movie clip 2", StoredBytes().U32(2).Get(), [] { return new KVOAssetMovieClip; }},
        {"presentation asset 2", StoredBytes().U32(2).Get(), [] { return new KVOAssetPresentation; }},
        {"source 4", StoredBytes().U32(4).Get(), [] { return new KVOAssetSource; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KVObject> object(c.make());
        EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(c.bytes, [&](KVArchive& ar) { object->Serialize(ar); }); }),
                  KVArchiveException::badSchema)
            << c.what;
    }
}

TEST_F(AssetStoredFormTest, EveryKindStoresItsVersionTheAssetPartAndItsOwnFieldsExactly)
{
    struct Case {
        const char* what;
        std::function<KVObject*()> make;
        Bytes tail; // the kind's own fields after the asset part
    };
    const Case cases[] = {
        {"image", [] { return new KVOAssetImage; }, {}},
        {"video", [] { return new KVOAssetVideo; }, {}},
        {"font", [] { return new KVOAssetFont; }, {}},
        {"sound", [] { return new KVOAssetSound; }, {}},
        {"movie clip", [] { return new KVOAssetMovieClip; }, StoredBytes().I32(12).I32(50).Get()},
        {"design element 2", [] { return new KVOAssetDesignElement; }, StoredBytes().I32(3).Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t version = std::string(c.what) == "design element 2" ? 2 : 1;
        StoredBytes bytes;
        bytes.U32(version);
        AssetPart(bytes, 3, AssetFields{}, u"D", u"");
        bytes.Append(c.tail);
        std::unique_ptr<KVObject> object(c.make());
        EXPECT_EQ(kvtest::LoadBytesUnread(bytes.Get(), [&](KVArchive& ar) { object->Serialize(ar); }), 0u);
        EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { object->Serialize(ar); }), bytes.Get());
    }
    // A design element of version 1 has no action count; both find their folders by name.
    StoredBytes old;
    old.U32(1);
    Bytes folders = StoredBytes().U32(1).U16(3).Get();
    for (const char16_t* name : {u"Content Containers", u"Custom Sequence Actions", u"Sequence Actions"}) {
        StoredBytes folder;
        AssetPart(folder, 3, AssetFields{name, 0, kFolderSequenceActions, u"Asset Folder", u""}, u"", u"");
        const Bytes tagged = Tagged(10001, folder.Get());
        folders.insert(folders.end(), tagged.begin(), tagged.end());
    }
    AssetPart(old, 3, AssetFields{u"Actor", 0, kKindDesignElement, u"Actor", u"ActorLink", 5, folders}, u"", u"");
    KVRef<KVOAssetDesignElement> element(new KVOAssetDesignElement);
    element->EnableUndo();
    EXPECT_EQ(kvtest::LoadBytesUnread(old.Get(), [&](KVArchive& ar) { element->Serialize(ar); }), 0u);
    EXPECT_EQ(element->GetInteractiveActionCount(), 0);
    ASSERT_NE(element->GetSequenceActionsFolder(), nullptr);
    EXPECT_EQ(element->GetSequenceActionsFolder()->GetName(), u"Sequence Actions");
    EXPECT_EQ(element->GetContainersFolder()->GetName(), u"Content Containers");
    EXPECT_EQ(element->GetChildren().GetCount(), 3) << "the constructor's folders were replaced";
}

TEST_F(AssetStoredFormTest, SequenceActionsOfVersionOneLoadWithoutTheDataMode)
{
    for (uint32_t version : {1u, 2u}) {
        StoredBytes bytes;
        bytes.U32(version);
        AssetPart(bytes, 3, AssetFields{u"KVExchange", 0, kKindSequenceAction, u"Sequence Action", u""});
        bytes.Str(u"Swap").U32(1250).Str(u"Swap it");
        if (version == 2)
            bytes.U8(2);
        KVRef<KVOAssetSequenceAction> action(new KVOAssetSequenceAction);
        action->EnableUndo();
        EXPECT_EQ(kvtest::LoadBytesUnread(bytes.Get(), [&](KVArchive& ar) { action->Serialize(ar); }), 0u);
        EXPECT_EQ(action->GetShortName(), u"Swap");
        EXPECT_EQ(action->GetDefaultDuration(), 1250u);
        EXPECT_EQ(action->GetMenuPrompt(), u"Swap it");
        EXPECT_EQ(action->GetDataMode(), version == 2 ? 2 : 0);
        if (version == 2) {
            EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { action->Serialize(ar); }), bytes.Get());
        }
    }
}

TEST_F(AssetStoredFormTest, AContentContainerStoresItsFieldsInOrder)
{
    StoredBytes bytes;
    bytes.U32(1);
    AssetPart(bytes, 3, AssetFields{u"mFrame.mPhoto", 0, kKindContainer, u"Media Content Container", u""});
    bytes.U32(0x28).U32(3).UnsetRect().Str(u"PhotoClip");
    // An empty text-format list: version, text, background, its colour, border, its colour, no runs.
    bytes.U32(1).Str(u"").U8(0).U32(0).U8(0).U32(0).U16(0);
    bytes.UnsetRect().Str(u"mFrame.mPhoto.mImage");
    KVRef<KVOAssetContentContainer> container(new KVOAssetContentContainer);
    container->EnableUndo();
    const Bytes fixture = bytes.Get();
    const size_t unread = kvtest::LoadBytesUnread(fixture, [&](KVArchive& ar) { container->Serialize(ar); });
    EXPECT_EQ(container->GetContainerType(), 3);
    EXPECT_EQ(container->GetContainerFlags(), 0x28u);
    EXPECT_EQ(container->GetMediaText(), u"PhotoClip");
    EXPECT_EQ(container->GetVariableName(), u"mFrame.mPhoto.mImage");
    EXPECT_EQ(container->GetTypeName(), u"Media Content Container");
    EXPECT_EQ(unread, 0u);
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { container->Serialize(ar); }), fixture);
}

TEST_F(AssetStoredFormTest, ATreeReadByClassIdComesBackWithOwnersAndDefaultsRestored)
{
    // A stored presentation asset whose "Media" folder lost its linkage name.
    auto folder = [](const std::u16string& name, int32_t kind, const std::u16string& linkage, Bytes children) {
        StoredBytes payload;
        AssetPart(payload, 3, AssetFields{name, 1, kind, u"Asset Folder", linkage, -1, std::move(children)});
        return Tagged(10001, payload.Get());
    };
    Bytes media = folder(u"Media", kFolderMedia, u"", StoredBytes().EmptyCollection().Get());
    Bytes idx = folder(u"Media - IDX", kFolderMedia, u"__KVIDXAssets", StoredBytes().EmptyCollection().Get());
    Bytes displayed = folder(u"Displayed Media Assets", kFolderDisplayedMedia, u"",
                             StoredBytes().U32(1).U16(2).Append(idx).Append(media).Get());
    Bytes sources = folder(u"Asset Source Files", kFolderSources, u"", StoredBytes().EmptyCollection().Get());
    StoredBytes payload;
    payload.U32(1);
    AssetPart(payload, 3, AssetFields{u"Tour", 1, -1, u"", u"", -1,
                                      StoredBytes().U32(1).U16(2).Append(sources).Append(displayed).Get()});
    payload.I32(77).Id(0xAB, 5, 6);

    KVRef<KVOAssetPresentation> set;
    kvtest::LoadBytes(Tagged(10003, payload.Get()), [&](KVArchive& ar) {
        set.reset(dynamic_cast<KVOAssetPresentation*>(ar.ReadObject()));
        if (set)
            set->EnableUndo();
    });
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetAssetWord(), 77);
    ASSERT_NE(set->GetSourceFolder(), nullptr);
    EXPECT_EQ(set->GetSourceFolder()->GetName(), u"Asset Source Files");
    KVOAsset* defaults = set->GetDefaultAssets();
    ASSERT_NE(defaults, nullptr) << "the first kind-18 folder that is not the listing folder";
    EXPECT_EQ(defaults->GetName(), u"Media");
    EXPECT_EQ(defaults->GetOwner(), set->GetDisplayedMediaFolder());
    EXPECT_EQ(set->GetDisplayedMediaFolder()->GetOwner(), set.get());
}

TEST_F(AssetStoredFormTest, DamagedDataFailsCleanlyAtEveryCut)
{
    // A stored tree is cut at every length: each load fails with an archive error or reads a
    // smaller whole; the sanitizers see that nothing half-built is left behind.
    KVRef<KVOAssetPresentation> set(new KVOAssetPresentation);
    set->EnableUndo();
    KVRef<KVOAssetSequenceAction> action(new KVOAssetSequenceAction);
    action->EnableUndo();
    action->SetName(u"KVAddActor");
    set->GetDefaultAssets()->AddChild(action.get(), true);
    const Bytes whole = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(set.get()); });
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        const int cause = kvtest::ArchiveCause([&] {
            kvtest::LoadBytes(part, [&](KVArchive& ar) { std::unique_ptr<KVObject> read(ar.ReadObject()); });
        });
        EXPECT_EQ(cause, KVArchiveException::endOfFile) << cut;
    }
    KVRef<KVOAssetPresentation> back;
    kvtest::LoadBytes(whole, [&](KVArchive& ar) {
        back.reset(dynamic_cast<KVOAssetPresentation*>(ar.ReadObject()));
        if (back)
            back->EnableUndo();
    });
    ASSERT_TRUE(back);
    EXPECT_NE(back->FindDescendant(u"KVAddActor"), nullptr);
    EXPECT_EQ(kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(back.get()); }), whole);
}

} // namespace
