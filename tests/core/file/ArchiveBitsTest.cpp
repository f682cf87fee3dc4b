// SWF bit fields: packing most significant bit first, sign extension and field widths.
#include <gtest/gtest.h>

#include "tests/core/file/ArchiveTestSupport.h"

using kvtest::Bytes;

TEST(ArchiveBits, FieldsPackMostSignificantBitFirst)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(KVArchive&)> write;
        std::function<void(KVArchive&)> check;
    };
    const Case cases[] = {
        {"101, 00001, then a byte", {0xA1, 0xFF},
         [](KVArchive& ar) {
             ar.WriteBits(0b101, 3);
             ar.WriteBits(0b00001, 5);
             ar.WriteByte(0xFF);
         },
         [](KVArchive& ar) {
             EXPECT_EQ(ar.ReadUBits(3), 0b101u);
             EXPECT_EQ(ar.ReadUBits(5), 1u);
             EXPECT_EQ(ar.ReadByte(), 0xFF);
         }},
        {"111 then a byte", {0xE0, 0x42},
         [](KVArchive& ar) {
             ar.WriteBits(0b111, 3);
             ar.WriteByte(0x42);
         },
         [](KVArchive& ar) {
             EXPECT_EQ(ar.ReadUBits(3), 7u);
             EXPECT_EQ(ar.ReadByte(), 0x42);   // the unread bits are dropped
         }},
        {"negative value masked to its width, across bytes", {0xEF, 0xFF, 0xC0},
         [](KVArchive& ar) {
             ar.WriteBits(-3, 5);     // 11101
             ar.WriteBits(-1, 13);    // 13 ones
             ar.FlushBits();
         },
         [](KVArchive& ar) {
             EXPECT_EQ(ar.ReadSBits(5), -3);
             EXPECT_EQ(ar.ReadSBits(13), -1);
             ar.ResetBits();
         }},
        {"a 31-bit field", {0x55, 0x55, 0x55, 0x54},
         [](KVArchive& ar) { ar.WriteBits(0x2AAAAAAA, 31); },
         [](KVArchive& ar) { EXPECT_EQ(ar.ReadUBits(31), 0x2AAAAAAAu); }},
        {"sixteen bits end on a byte boundary", {0x12, 0x34, 0x56},
         [](KVArchive& ar) {
             ar.WriteBits(0x1234, 16);
             ar.WriteByte(0x56);
         },
         [](KVArchive& ar) {
             EXPECT_EQ(ar.ReadUBits(16), 0x1234u);
             EXPECT_EQ(ar.ReadByte(), 0x56);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kvtest::StoreBytes(c.write), c.bytes);
        EXPECT_EQ(kvtest::LoadBytesUnread(c.bytes, c.check), 0u);
    }
}

TEST(ArchiveBits, SignedFieldsExtendTheirTopBit)
{
    kvtest::LoadBytesUnread({0b11100000}, [](KVArchive& ar) { EXPECT_EQ(ar.ReadSBits(4), -2); });
    kvtest::LoadBytesUnread({0b01100000}, [](KVArchive& ar) { EXPECT_EQ(ar.ReadSBits(4), 6); });
    kvtest::LoadBytesUnread({0xFF, 0xFF, 0xFF, 0xFF}, [](KVArchive& ar) { EXPECT_EQ(ar.ReadSBits(32), -1); });
    kvtest::LoadBytesUnread({0x00}, [](KVArchive& ar) { EXPECT_EQ(ar.ReadSBits(0), 0); });
}

TEST(ArchiveBits, FieldWidths)
{
    const std::pair<uint32_t, int> unsignedCases[] = {{0, 0}, {1, 1}, {2, 2}, {255, 8}, {256, 9}, {0xFFFFFFFF, 32}};
    for (auto [value, bits] : unsignedCases)
        EXPECT_EQ(KVArchive::CountBitsUnsigned(value), bits) << value;
    const std::pair<int32_t, int> signedCases[] = {{0, 1},  {1, 2},  {-1, 2}, {-2, 2},  {-3, 3},
                                                   {-4, 3}, {-5, 4}, {127, 8}, {-128, 8}, {INT32_MIN, 32},
                                                   {INT32_MAX, 32}};
    for (auto [value, bits] : signedCases)
        EXPECT_EQ(KVArchive::CountBitsSigned(value), bits) << value;
}
