// Hash maps: bucket order, misses, table lifetime and stored forms.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/collections/KVMap.h"
#include "core/collections/KVMapStringToDWord.h"
#include "core/collections/KVMaps.h"
#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeBytes;

template <class Map, class Key, class Value>
std::vector<Key> KeysInOrder(const Map& map)
{
    std::vector<Key> keys;
    KVPOSITION pos = map.GetStartPosition();
    while (pos) {
        Key key{};
        Value value{};
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

TEST(KVMapDWordToDWord, IteratesBucketByBucketNewestFirst)
{
    KVMapDWordToDWord map;
    // Buckets of 17: 0 → 0, 16 → 1, 272 → 0 (272 >> 4 = 17), 33 → 2, 289 → 1 (18 mod 17).
    for (uint32_t key : {0u, 16u, 272u, 33u, 289u})
        map.SetAt(key, key + 1);
    const std::vector<uint32_t> expected = {272, 0, 289, 16, 33};
    EXPECT_EQ((KeysInOrder<KVMapDWordToDWord, uint32_t, uint32_t>(map)), expected);
    EXPECT_EQ(map.GetHashTableSize(), 17u);

    // Another bucket count changes the order accordingly.
    KVMapDWordToDWord small;
    small.InitHashTable(2);
    for (uint32_t key : {0u, 16u, 32u})
        small.SetAt(key, 0);
    const std::vector<uint32_t> expectedSmall = {32, 0, 16};
    EXPECT_EQ((KeysInOrder<KVMapDWordToDWord, uint32_t, uint32_t>(small)), expectedSmall);
}

TEST(KVMapDWordToDWord, RemovingTheLastEntryFreesTheTable)
{
    KVMapDWordToDWord map;
    EXPECT_FALSE(map.GetTable().HasTable());
    map.SetAt(5, 6);
    EXPECT_TRUE(map.GetTable().HasTable());
    EXPECT_FALSE(map.RemoveKey(99));
    EXPECT_TRUE(map.RemoveKey(5));
    EXPECT_FALSE(map.GetTable().HasTable());
    EXPECT_FALSE(map.GetTable().HasBlocks());
    map.SetAt(7, 8);
    uint32_t value = 0;
    EXPECT_TRUE(map.Lookup(7, value));
    EXPECT_EQ(value, 8u);
}

TEST(KVMaps, MissesLeaveWhatEachMapPromises)
{
    uint32_t dword = 5;
    EXPECT_FALSE(KVMapDWordToDWord().Lookup(1, dword));
    EXPECT_EQ(dword, 0xFFFFFFFFu);

    int target = 0;
    void* pointer = &target;
    EXPECT_FALSE(KVMapDWordToPtr().Lookup(1, pointer));
    EXPECT_EQ(pointer, nullptr);

    pointer = &target;
    EXPECT_FALSE(KVMapPtrToPtr().Lookup(&dword, pointer));
    EXPECT_EQ(pointer, &target);

    dword = 5;
    EXPECT_FALSE(KVMapPtrToDWord().Lookup(&dword, dword));
    EXPECT_EQ(dword, 0xFFFFFFFFu);

    pointer = &target;
    EXPECT_FALSE(KVMapWordToPtr().Lookup(uint16_t{3}, pointer));
    EXPECT_EQ(pointer, &target);

    KVString text(u"kept");
    KVMapPtrToString strings;
    EXPECT_FALSE(strings.Lookup(&target, text));
    EXPECT_EQ(text, u"kept");
    strings.SetAt(&target, KVString(u"value"));
    EXPECT_TRUE(strings.Lookup(&target, text));
    EXPECT_EQ(text, u"value");

    EXPECT_FALSE(KVMapStringToDWord().Lookup(KVString(u"x"), dword));
    EXPECT_EQ(dword, 0xFFFFFFFFu);
}

TEST(KVMapStringToDWord, CaseInsensitiveMapFindsAnyLetterCase)
{
    KVMapStringToDWord map(10, false);
    map.SetAt(KVString(u"Width"), 3);
    uint32_t value = 0;
    EXPECT_TRUE(map.Lookup(KVString(u"WIDTH"), value));
    EXPECT_EQ(value, 3u);
    map.SetAt(KVString(u"width"), 4);
    EXPECT_EQ(map.GetCount(), 1);

    KVMapStringToDWord exact;
    exact.SetAt(KVString(u"Width"), 3);
    EXPECT_FALSE(exact.Lookup(KVString(u"width"), value));
    exact.SetCaseSensitive(false);
    EXPECT_TRUE(exact.Lookup(KVString(u"width"), value));
}

TEST(KVMapStringToDWord, StoresVersionCountAndPairsInBucketOrder)
{
    KVMapStringToDWord map;
    // "ab" hashes to 3299 (bucket 1); "a" to 97 (bucket 12).
    map.SetAt(KVString(u"a"), 1);
    map.SetAt(KVString(u"ab"), 2);
    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { map.Serialize(ar); });
    EXPECT_EQ(bytes, MakeBytes({1, 0, 0, 0, 2, 0,
                                0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0, 2, 0, 0, 0,
                                0xFF, 0xFE, 0xFF, 1, 'a', 0, 1, 0, 0, 0}));
    KVMapStringToDWord loaded;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    uint32_t value = 0;
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_TRUE(loaded.Lookup(KVString(u"ab"), value));
    EXPECT_EQ(value, 2u);

    auto badVersion = bytes;
    badVersion[0] = 2;
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytes(badVersion, [&](KVArchive& ar) { loaded.Serialize(ar); });
              }),
              KVArchiveException::badSchema);
}

TEST(KVMap, TextToDWordStoresKeysAsOneElementStringLists)
{
    KVMap<KVString, const KVString&, uint32_t, uint32_t> colors(166);
    colors.SetAt(KVString(u"red"), 0xFF0000);
    const auto bytes = kvtest::StoreBytes([&](KVArchive& ar) { colors.Serialize(ar); });
    EXPECT_EQ(bytes, MakeBytes({1, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 3, 'r', 0, 'e', 0, 'd', 0, 0, 0, 0xFF, 0}));

    KVMap<KVString, const KVString&, uint32_t, uint32_t> loaded;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    uint32_t value = 0;
    EXPECT_TRUE(loaded.Lookup(KVString(u"red"), value));
    EXPECT_EQ(value, 0xFF0000u);

    KVMap<KVString, const KVString&, char16_t, char16_t> entities;
    entities.SetAt(KVString(u"amp"), u'&');
    KVMap<KVString, const KVString&, char16_t, char16_t> entitiesLoaded;
    kvtest::LoadBytes(kvtest::StoreBytes([&](KVArchive& ar) { entities.Serialize(ar); }),
                      [&](KVArchive& ar) { entitiesLoaded.Serialize(ar); });
    char16_t ch = 0;
    EXPECT_TRUE(entitiesLoaded.Lookup(KVString(u"amp"), ch));
    EXPECT_EQ(ch, u'&');
}

} // namespace
