// Growth rules and stored forms of the arrays.
#include <gtest/gtest.h>

#include "core/collections/KVArray.h"
#include "core/collections/KVObArray.h"
#include "core/collections/KVPtrArray.h"
#include "core/collections/KVRectArray.h"
#include "core/collections/KVStringArray.h"
#include "core/collections/RegisterCollectionClasses.h"
#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeBytes;

TEST(KVArray, GrowsByAnEighthClampedFrom4To1024)
{
    KVObArray array;
    array.SetSize(10, 0);
    EXPECT_EQ(array.GetSize(), 10);
    EXPECT_EQ(array.GetAllocSize(), 10);

    KVObject marker;
    array.SetAtGrow(10, &marker);
    EXPECT_EQ(array.GetSize(), 11);
    EXPECT_EQ(array.GetAllocSize(), 14);  // 10 + max(4, 10 / 8)
    EXPECT_EQ(array.GetAt(10), &marker);
    EXPECT_EQ(array.GetAt(3), nullptr);   // new slots are zeroed

    KVDWORDArray large;
    large.SetSize(8000);
    large.SetAtGrow(8000, 1);
    EXPECT_EQ(large.GetAllocSize(), 8000 + 1000);
    large.SetSize(20000);
    large.SetAtGrow(20000, 1);
    EXPECT_EQ(large.GetAllocSize(), 20000 + 1024);

    array.SetSize(0);
    EXPECT_EQ(array.GetAllocSize(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(KVArray, PointerArraysGrowBy32AndReportUpperBound)
{
    KVPtrArray pointers;
    EXPECT_EQ(pointers.GetUpperBound(), -1);
    int value = 0;
    pointers.SetAtGrow(0, &value);
    EXPECT_EQ(pointers.GetAllocSize(), 32);
    EXPECT_EQ(pointers.GetUpperBound(), 0);

    KVTypedPtrArray<int> typed;
    typed.Add(&value);
    EXPECT_EQ(typed[0], &value);
}

TEST(KVArray, ShrinkingClearsTheSlotsGivenUp)
{
    KVStringArray strings;
    strings.Add(u"a");
    strings.Add(u"b");
    strings.Add(u"c");
    strings.SetSize(1);
    strings.SetSize(3);
    EXPECT_EQ(strings.GetAt(0), u"a");
    EXPECT_TRUE(strings.GetAt(1).IsEmpty());
    EXPECT_TRUE(strings.GetAt(2).IsEmpty());
}

TEST(KVArray, InsertAndRemoveKeepOrder)
{
    KVIntArray values;
    for (int v : {1, 2, 5})
        values.Add(v);
    values.InsertAt(2, 9, 2);
    values.RemoveAt(0);
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(values[2], 9);
    EXPECT_EQ(values[3], 5);
    // An element of the array itself can be added even when adding reallocates.
    values.FreeExtra();
    values.Add(values[3]);
    EXPECT_EQ(values[4], 5);
}

TEST(KVArray, PlainValuesStoreACountAndOneRawBlock)
{
    KVDWORDArray words;
    words.Add(1);
    words.Add(0xA0B0C0D0);
    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { words.Serialize(ar); });
    EXPECT_EQ(bytes, MakeBytes({2, 0, 1, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0}));

    KVDWORDArray loaded;
    loaded.Add(77);
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[1], 0xA0B0C0D0u);

    KVRectArray rects;
    rects.Add(KVRect(1, -2, 3, 4));
    KVRectArray rectsLoaded;
    kvtest::LoadBytes(kvtest::StoreBytes([&](KVArchive& ar) { rects.Serialize(ar); }),
                      [&](KVArchive& ar) { rectsLoaded.Serialize(ar); });
    ASSERT_EQ(rectsLoaded.GetSize(), 1);
    EXPECT_EQ(rectsLoaded[0], KVRect(1, -2, 3, 4));
}

TEST(KVArray, BrokenCountEndsWithTheArchiveErrorNotAHugeAllocation)
{
    // Count 0xFFFFFFFF announced, four bytes present.
    const auto bytes = MakeBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0});
    KVDWORDArray loaded;
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); }); }),
              KVArchiveException::endOfFile);
}

TEST(KVArray, StringAndObjectArraysRoundTrip)
{
    RegisterCollectionClasses();
    KVStringArray strings;
    strings.Add(u"one");
    strings.Add(u"");
    const auto stringBytes = kvtest::StoreBytes([&](KVArchive& ar) { strings.Serialize(ar); });
    EXPECT_EQ(stringBytes, MakeBytes({2, 0, 0xFF, 0xFE, 0xFF, 3, 'o', 0, 'n', 0, 'e', 0, 0xFF, 0xFE, 0xFF, 0}));
    KVStringArray stringsLoaded;
    kvtest::LoadBytes(stringBytes, [&](KVArchive& ar) { stringsLoaded.Serialize(ar); });
    ASSERT_EQ(stringsLoaded.GetSize(), 2);
    EXPECT_EQ(stringsLoaded.GetAt(0), u"one");

    // An object array inside an object array, and a null element.
    KVObArray inner;
    KVObArray outer;
    outer.Add(&inner);
    outer.Add(nullptr);
    const auto objectBytes = kvtest::StoreBytes([&](KVArchive& ar) { ar.WriteObject(&outer); });
    EXPECT_EQ(objectBytes, MakeBytes({0xD5, 0x07, 0, 0, 20, 0, 0, 0,               // tag 2005, 20 bytes
                                      2, 0,                                        // count
                                      0xD5, 0x07, 0, 0, 2, 0, 0, 0, 0, 0,          // inner: count 0
                                      0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));       // null
    KVObject* loaded = nullptr;
    kvtest::LoadBytes(objectBytes, [&](KVArchive& ar) { loaded = ar.ReadObject(); });
    std::unique_ptr<KVObArray> loadedArray(dynamic_cast<KVObArray*>(loaded));
    ASSERT_NE(loadedArray, nullptr);
    ASSERT_EQ(loadedArray->GetSize(), 2);
    std::unique_ptr<KVObject> loadedInner(loadedArray->GetAt(0));
    EXPECT_NE(dynamic_cast<KVObArray*>(loadedInner.get()), nullptr);
    EXPECT_EQ(loadedArray->GetAt(1), nullptr);
}

} // namespace
