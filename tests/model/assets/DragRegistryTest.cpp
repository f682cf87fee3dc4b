// Drag payloads: handles into the in-process registry, never addresses, and the asset drag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVAssetDragHook.h"
#include "assets/base/KVOAsset.h"
#include "platform/transfer/DragRegistry.h"
#include "tests/model/assets/AssetTestSupport.h"

namespace {

using kvp::DragRegistry;

TEST(DragRegistryTest, PayloadResolvesOnlyInTheIssuingProcessForItsFormatWhileLive)
{
    DragRegistry registry(4242);
    auto object = std::make_shared<int>(7);
    const uint32_t handle = registry.Issue("Fmt", object);
    ASSERT_NE(handle, 0u);
    const std::vector<uint8_t> payload = registry.MakePayload(handle);
    ASSERT_EQ(payload, (std::vector<uint8_t>{0x92, 0x10, 0, 0, uint8_t(handle), uint8_t(handle >> 8),
                                             uint8_t(handle >> 16), uint8_t(handle >> 24)}));
    EXPECT_EQ(registry.Resolve("Fmt", payload.data(), payload.size()), object);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* format;
    };
    std::vector<uint8_t> foreign = payload;
    foreign[0] ^= 1;
    std::vector<uint8_t> unknown = payload;
    unknown[4] ^= 0x40;
    const Case refused[] = {
        {"another process", foreign, "Fmt"},
        {"unknown handle", unknown, "Fmt"},
        {"another format", payload, "Other"},
        {"short record", std::vector<uint8_t>(payload.begin(), payload.end() - 1), "Fmt"},
        {"long record", [&] { auto b = payload; b.push_back(0); return b; }(), "Fmt"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(registry.Resolve(c.format, c.bytes.data(), c.bytes.size()), nullptr) << c.what;

    EXPECT_TRUE(registry.Revoke(handle));
    EXPECT_EQ(registry.Resolve("Fmt", payload.data(), payload.size()), nullptr) << "stale";
    EXPECT_TRUE(registry.MakePayload(handle).empty());
    EXPECT_FALSE(registry.Revoke(handle));
    EXPECT_EQ(registry.Issue("Fmt", nullptr), 0u);
}

TEST(DragRegistryTest, HandlesAreNotReusedSoAStaleRecordNeverNamesANewObject)
{
    DragRegistry registry(1);
    const uint32_t first = registry.Issue("Fmt", std::make_shared<int>(1));
    const std::vector<uint8_t> stale = registry.MakePayload(first);
    registry.Revoke(first);
    const uint32_t second = registry.Issue("Fmt", std::make_shared<int>(2));
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.Resolve("Fmt", stale.data(), stale.size()), nullptr);
}

// A window layer stand-in: it drops the payload back on the same process during the drag.
class DroppingHook : public KVAssetDragHook {
public:
    int DoDragDrop(const char* format, const std::vector<uint8_t>& payload, int allowedEffects) override
    {
        seenFormat = format;
        seenPayload = payload;
        seenEffects = allowedEffects;
        dropped = KVOAsset::FromDragPayload(payload.data(), payload.size());
        return allowedEffects & 1;
    }
    std::string seenFormat;
    std::vector<uint8_t> seenPayload;
    int seenEffects = 0;
    KVRef<KVOAsset> dropped;
};

class AssetDragTest : public kvtest::AssetTest {};

TEST_F(AssetDragTest, AnAssetDragCarriesAHandleAndOffersCopyOnlyBelowACopyOnlyFolder)
{
    KVRef<KVOAsset> folder(new KVOAsset);
    folder->EnableUndo();
    KVRef<KVOAsset> asset(new KVOAsset);
    asset->EnableUndo();
    folder->AddChild(asset.get(), true);

    for (bool copyOnly : {false, true}) {
        folder->SetFlags(copyOnly ? kvasset::kFlagCopyOnly : 0);
        DroppingHook hook;
        EXPECT_EQ(asset->CreateDataSource(&hook), 1);
        EXPECT_EQ(hook.seenFormat, "KVThemeAssetClipboardFormat");
        EXPECT_EQ(hook.seenEffects, copyOnly ? 1 : 7);
        EXPECT_EQ(hook.seenPayload.size(), DragRegistry::kPayloadSize);
        EXPECT_EQ(hook.dropped.get(), asset.get());
        // After the drag the record names nothing.
        EXPECT_EQ(KVOAsset::FromDragPayload(hook.seenPayload.data(), hook.seenPayload.size()), nullptr);
    }
    EXPECT_EQ(asset->CreateDataSource(nullptr), 0) << "no window layer: no drag";
}

} // namespace
