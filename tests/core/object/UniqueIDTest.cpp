// Unique ids: generation, byte and text forms, stored form, seeding from the profile identifier.
#include "core/object/KVUniqueID.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

using kvtest::Bytes;

namespace {

struct IdBytes {
    uint8_t b[24];
};

IdBytes BytesOf(const KVUniqueID& id)
{
    IdBytes out{};
    EXPECT_EQ(id.GetBytes(out.b, 24), 24);
    return out;
}

uint32_t Low(const IdBytes& id) { return id.b[16] | id.b[17] << 8 | id.b[18] << 16 | uint32_t{id.b[19]} << 24; }

} // namespace

TEST(UniqueID, ConsecutiveIdsDifferByOneInTheLowWord)
{
    KVUniqueID first;
    KVUniqueID second;
    EXPECT_FALSE(first.IsNull());
    EXPECT_NE(first, second);
    const IdBytes a = BytesOf(first);
    const IdBytes b = BytesOf(second);
    if (Low(a) != 0xFFFFFFFF) {
        EXPECT_EQ(Low(b), Low(a) + 1);
        EXPECT_EQ(0, std::memcmp(a.b, b.b, 16));
        EXPECT_EQ(0, std::memcmp(a.b + 20, b.b + 20, 4));
    }
}

TEST(UniqueID, NeverReissuesAfterTheClockIsReset)
{
    KVUniqueID before;
    for (int i = 0; i < 1000; ++i)
        KVUniqueID();
    KVUniqueID::ResetCounterFromClock();
    KVUniqueID after;
    const IdBytes a = BytesOf(before);
    const IdBytes b = BytesOf(after);
    const uint64_t seqA = Low(a) | uint64_t{a.b[20] | a.b[21] << 8 | a.b[22] << 16 | uint32_t{a.b[23]} << 24} << 32;
    const uint64_t seqB = Low(b) | uint64_t{b.b[20] | b.b[21] << 8 | b.b[22] << 16 | uint32_t{b.b[23]} << 24} << 32;
    EXPECT_GT(seqB, seqA + 1000);
}

TEST(UniqueID, ByteAccessRules)
{
    KVUniqueID id;
    uint8_t small[16];
    std::memset(small, 0xAA, sizeof small);
    EXPECT_EQ(id.GetBytes(small, 16), 24);
    for (uint8_t b : small)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(id.GetBytes(nullptr, 0), 24);

    KVUniqueID copy(id);
    uint8_t shortBuffer[23] = {};
    copy.SetBytes(shortBuffer, 23);
    EXPECT_EQ(copy, id);

    uint8_t zeros[24] = {};
    copy.SetBytes(zeros, 24);
    EXPECT_TRUE(copy.IsNull());
}

TEST(UniqueID, FormatShowsTheSequenceNumber)
{
    uint8_t raw[24] = {};
    raw[16] = 0x03;
    raw[18] = 0x02;
    raw[20] = 0x01;
    KVUniqueID id;
    id.SetBytes(raw, 24);
    KVString text;
    id.Format(&text);
    EXPECT_EQ(text, KVString(u"00000001-0002-0003"));
    id.Format(nullptr);
}

TEST(UniqueID, StoredFormAndVersionCheck)
{
    uint8_t raw[24];
    for (int i = 0; i < 24; ++i)
        raw[i] = static_cast<uint8_t>(i + 1);
    KVUniqueID id;
    id.SetBytes(raw, 24);
    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { id.Serialize(ar); });
    Bytes expected = kvtest::MakeBytes({1, 0, 0, 0});
    expected.insert(expected.end(), raw, raw + 24);
    EXPECT_EQ(stored, expected);

    KVUniqueID loaded;
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded, id);

    Bytes version2 = stored;
    version2[0] = 2;
    EXPECT_EQ(kvtest::ArchiveCause([&] { kvtest::LoadBytes(version2, [&](KVArchive& ar) { loaded.Serialize(ar); }); }),
              KVArchiveException::badSchema);
}

TEST(UniqueID, ListStoresCountAndIdsWithoutTags)
{
    KVUniqueIDList list;
    KVUniqueID a;
    KVUniqueID b;
    list.AddTail(a);
    list.AddTail(b);
    const Bytes stored = kvtest::StoreBytes([&](KVArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(stored.size(), 4u + 2u + 2u * 28u);
    EXPECT_EQ(stored[4], 2);
    KVUniqueIDList loaded;
    kvtest::LoadBytes(stored, [&](KVArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetIds().front(), a);
    EXPECT_EQ(loaded.GetIds().back(), b);
}

// Runs last in this file: it changes the process-wide machine part.
TEST(UniqueID, NodeSeededFromTheProfileIdentifier)
{
    KVUniqueID::InitializeNode(u"{12345678-1234-5678-9ABC-123456789ABC}");
    const IdBytes id = BytesOf(KVUniqueID());
    const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0x4E, 0, 0, 0, 0x22, 0, 0, 0, 0x4E};
    EXPECT_EQ(0, std::memcmp(id.b, expected, 16));
}
