// Lists: node positions, node blocks and stored forms.
#include <gtest/gtest.h>

#include <memory>

#include "core/collections/KVObList.h"
#include "core/collections/KVPlainList.h"
#include "core/collections/KVStringList.h"
#include "core/collections/RegisterCollectionClasses.h"
#include "core/collections/KVObArray.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeBytes;

TEST(KVObList, InsertFindAndRemoveByPosition)
{
    KVObject a, b, c, d;
    KVObList list(2);
    KVPOSITION posB = list.AddTail(&b);
    list.AddHead(&a);
    list.InsertAfter(posB, &d);
    list.InsertBefore(list.Find(&d), &c);
    list.InsertAfter(nullptr, &a);  // null: at the tail

    const KVObject* expected[] = {&a, &b, &c, &d, &a};
    int i = 0;
    for (KVPOSITION pos = list.GetHeadPosition(); pos; ++i)
        EXPECT_EQ(list.GetNext(pos), expected[i]) << i;
    EXPECT_EQ(i, 5);

    EXPECT_EQ(list.Find(&a), list.GetHeadPosition());
    EXPECT_EQ(list.Find(&a, list.GetHeadPosition()), list.GetTailPosition());
    EXPECT_EQ(list.FindIndex(2), list.Find(&c));
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    while (!list.IsEmpty())
        list.RemoveAt(list.GetHeadPosition());
    EXPECT_FALSE(list.HasBlocks());  // emptied by removals: the blocks are freed
}

TEST(KVPlainList, StackOperations)
{
    KVPlainList<int> list(4);
    EXPECT_EQ(list.Pop(), 0);
    EXPECT_EQ(list.Peek(), 0);
    list.Push(1);
    list.Push(2);
    list.Push(3);
    list.MoveToHead(1);
    list.MoveToHead(7);
    EXPECT_EQ(list.Pop(), 7);
    EXPECT_EQ(list.Peek(), 1);
    list.RemoveHead();
    EXPECT_EQ(list.Pop(), 3);
    EXPECT_EQ(list.GetCount(), 1);

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.HasBlocks());
    list.Push(5);
    list.Clear();
    EXPECT_FALSE(list.HasBlocks());
}

TEST(KVObList, LoadingAnUnregisteredClassIdLeavesANullEntry)
{
    RegisterCollectionClasses();
    const auto bytes = MakeBytes({3, 0,
                                  0xD5, 0x07, 0, 0, 2, 0, 0, 0, 0, 0,     // KVObArray, empty
                                  0x44, 0x33, 0x22, 0x7E, 3, 0, 0, 0, 9, 9, 9,  // unregistered id
                                  0xD5, 0x07, 0, 0, 2, 0, 0, 0, 0, 0});
    KVObList list;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(list.GetCount(), 3);
    std::unique_ptr<KVObject> first(list.GetAt(list.FindIndex(0)));
    std::unique_ptr<KVObject> third(list.GetAt(list.FindIndex(2)));
    EXPECT_NE(dynamic_cast<KVObArray*>(first.get()), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<KVObArray*>(third.get()), nullptr);

    // Stored again, the null entry becomes the empty tag.
    const auto stored = kvtest::StoreBytes([&](KVArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(stored.size(), 2u + 10 + 8 + 10);
}

TEST(KVStringList, RoundTripAndExactFind)
{
    KVStringList list;
    list.AddTail(KVString(u"Alpha"));
    list.AddTail(KVString(u"beta"));
    EXPECT_EQ(list.Find(KVString(u"Beta")), nullptr);
    EXPECT_NE(list.Find(KVString(u"beta")), nullptr);

    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { list.Serialize(ar); });
    KVStringList loaded;
    loaded.AddTail(KVString(u"kept"));
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 3);  // loading appends
    EXPECT_EQ(loaded.GetTail(), u"beta");
}

// Counts its live instances; its stored form is one 32-bit value.
class CountedNode : public KVObject {
    KV_DECLARE_SERIAL(CountedNode)
public:
    CountedNode() { ++s_live; }
    ~CountedNode() override { --s_live; }
    void Serialize(KVArchive& ar) override
    {
        if (!ar.IsStoring())
            ar.ReadDWord();
    }
    static inline int s_live = 0;
};

KV_IMPLEMENT_SERIAL(CountedNode, KVObject, 0x7E200001, 0x80000001)

// A list or array read as a tagged object whose second element ends before its value does (the
// fuzzer's find): the reader frees the list, and the list the element it had read.
TEST(KVObList, CollectionsThatFailPartWayFreeWhatTheyRead)
{
    RegisterCollectionClasses();
    RegisterRuntimeClass(KV_RUNTIME_CLASS(CountedNode));
    for (const int collectionClass : {2006 /* KVObList */, 2005 /* KVObArray */}) {
        const auto bytes = MakeBytes({collectionClass & 0xFF, collectionClass >> 8, 0, 0, 30, 0, 0, 0,
                                      2, 0,
                                      0x01, 0x00, 0x20, 0x7E, 4, 0, 0, 0, 7, 0, 0, 0,
                                      0x01, 0x00, 0x20, 0x7E, 4, 0, 0, 0, 7, 0});
        const int cause = kvtest::ArchiveCause([&] {
            kvtest::LoadBytes(bytes, [](KVArchive& ar) { std::unique_ptr<KVObject> read(ar.ReadObject()); });
        });
        EXPECT_NE(cause, -1) << collectionClass << ": the cut element fails the read";
        EXPECT_EQ(CountedNode::s_live, 0) << collectionClass;
    }
}

} // namespace
