// The product's stop: its extra word, which action changes it relays and its stored form.
#include <gtest/gtest.h>

#include <vector>

#include "assets/product/KVOPresentationPoint.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "tests/model/assets/AssetTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace {

struct Recorder : KVChangeListener {
    std::vector<std::pair<KVChangeCode, KVChangeArg>> seen;
    void OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg argument) override { seen.emplace_back(code, argument); }
};

class ProductPointTest : public kvtest::AssetTest {};

TEST_F(ProductPointTest, APointRelaysItsActionsChangesExceptTheOneItsListOwns)
{
    KVRef<KVOPresentationPoint> point(new KVOPresentationPoint);
    point->EnableUndo();
    KVRef<KVPresentationPointAction> action(new KVPresentationPointAction(7, 1, KVString(u"KVAddActor"), nullptr, nullptr));
    action->EnableUndo();
    point->AddAction(action.get());
    Recorder recorder;
    point->AddListener(&recorder);
    for (KVChangeCode code : {KVChangeCode(5202), KVChangeCode(5207), KVChangeCode(6104)})
        action->NotifyChange(code, 0);
    point->RemoveListener(&recorder);
    point->RemoveAction(action.get());
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].first, 5202);
    EXPECT_EQ(recorder.seen[0].second, KVChangeArgOf(action.get()));
    EXPECT_EQ(recorder.seen[1].first, 6104);
}

TEST_F(ProductPointTest, TheExtraWordIsStoredAfterThePointAndCopiedByClone)
{
    KVRef<KVOPresentationPoint> point(new KVOPresentationPoint);
    point->EnableUndo();
    EXPECT_EQ(point->GetExtraWord(), 100);
    KVRef<KVPresentationPoint> copy = point->Clone();
    ASSERT_NE(dynamic_cast<KVOPresentationPoint*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<KVOPresentationPoint*>(copy.get())->GetExtraWord(), 100);

    const kvtest::Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { point->Serialize(ar); });
    ASSERT_GE(stored.size(), 12u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[4], 1) << "the base's own version follows";
    EXPECT_EQ(stored[stored.size() - 4], 100);
    KVRef<KVOPresentationPoint> back(new KVOPresentationPoint);
    back->EnableUndo();
    EXPECT_EQ(kvtest::LoadBytesUnread(stored, [&](KVArchive& ar) { back->Serialize(ar); }), 0u);
    EXPECT_EQ(back->GetID(), point->GetID());

    kvtest::Bytes wrong = stored;
    wrong[0] = 2;
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(wrong, [&](KVArchive& ar) { back->Serialize(ar); }); }),
              KVArchiveException::badSchema);
}

} // namespace
