// SerializeElements for strings: a u32 count, then each string in the archive's string form.
#include <gtest/gtest.h>

#include <memory>

#include "core/object/KVException.h"
#include "core/string/KVString.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using kvtest::MakeBytes;

TEST(KVStringSerialize, StoresCountThenStrings)
{
    KVString strings[2] = {KVString(u"A"), KVString()};
    const kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { SerializeElements(ar, strings, 2); });
    EXPECT_EQ(bytes, MakeBytes({2, 0, 0, 0,                       // u32 count
                                0xFF, 0xFE, 0xFF, 1, 0x41, 0x00,  // marker, length 1, "A"
                                0xFF, 0xFE, 0xFF, 0}));           // marker, length 0

    KVString loaded[2] = {KVString(u"old"), KVString(u"old")};
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) { SerializeElements(ar, loaded, 2); });
    EXPECT_EQ(loaded[0], u"A");
    EXPECT_EQ(loaded[1], u"");
}

TEST(KVStringSerialize, ExtraStoredStringsAreReadPast)
{
    KVString three[3] = {KVString(u"x"), KVString(u"y"), KVString(u"z")};
    kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) {
        SerializeElements(ar, three, 3);
        ar.WriteDWord(0xCAFE);
    });
    KVString one;
    uint32_t after = 0;
    kvtest::LoadBytes(bytes, [&](KVArchive& ar) {
        SerializeElements(ar, &one, 1);
        after = ar.ReadDWord();
    });
    EXPECT_EQ(one, u"x");
    EXPECT_EQ(after, 0xCAFEu);
}

TEST(KVStringSerialize, TruncatedDataThrows)
{
    KVString one;
    const kvtest::Bytes bytes = MakeBytes({5, 0, 0, 0, 0xFF, 0xFE, 0xFF, 3, 0x41, 0x00});
    EXPECT_EQ(kvtest::ArchiveCause([&] {
                  kvtest::LoadBytes(bytes, [&](KVArchive& ar) { SerializeElements(ar, &one, 1); });
              }),
              KVArchiveException::endOfFile);
}

} // namespace
