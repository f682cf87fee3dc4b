// The stored formatted runs: golden bytes of a format, a run and a run list, round trips through
// the class registry, and refused versions and short data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/file/KVArchive.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/text/KVRenderActionTextFormatBlock.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

using P = KVRenderActionTextFormat::Property;

// Little-endian byte building for the expected streams.
struct Expected {
    Bytes bytes;
    Expected& U8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Expected& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Expected& U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
    // A value record without members: version, tag, 8 payload bytes, member count 0.
    Expected& Value(uint32_t tag, uint64_t payload = 0) { return U32(1).U32(tag).U64(payload).U32(0); }
    Expected& StringValue(const char* ascii)
    {
        U32(1).U32(2).U8(0xFF).U8(0xFE).U8(0xFF).U8(static_cast<uint8_t>(std::strlen(ascii)));
        for (const char* c = ascii; *c; ++c)
            U8(static_cast<uint8_t>(*c)).U8(0);
        return U32(0);
    }
};

// The stored form of a format with bold true, size 12 and everything else undefined.
Expected BoldTwelve()
{
    Expected e;
    e.U32(1);                 // format version
    e.Value(27);              // its own object part: a TextFormat without members
    e.U32(0).U32(0);          // alignment code, no tab stops
    e.U32(0x000000FF);        // colour word
    e.Value(0);               // align
    e.Value(0);               // blockIndent
    e.Value(3, 1);            // bold
    e.Value(0).Value(0).Value(0).Value(0).Value(0).Value(0); // bullet, color, font, indent, italic, kerning
    e.Value(0);               // leading factor
    e.Value(0).Value(0).Value(0).Value(0); // leading, leftMargin, letterSpacing, rightMargin
    e.Value(6, 12);           // size
    e.Value(9);               // tabStops: an empty Array
    e.Value(0).Value(0).Value(0); // target, underline, url
    return e;
}

KVRenderActionTextFormat MakeBoldTwelve()
{
    KVRenderActionTextFormat format;
    format.Set(P::kBold, KVRenderActionObject(true));
    format.Set(P::kSize, KVRenderActionObject(12));
    return format;
}

TEST(TextFormatBlock, FormatBlockAndListGoldenBytes)
{
    KVRenderActionTextFormat format = MakeBoldTwelve();
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { format.Serialize(ar); }), BoldTwelve().bytes);

    KVRenderActionTextFormatBlock block;
    block.m_begin = 2;
    block.m_end = 5;
    block.SetFormat(format);
    Expected run;
    run.U32(1).U32(2).U32(5);
    Bytes formatBytes = BoldTwelve().bytes;
    run.bytes.insert(run.bytes.end(), formatBytes.begin(), formatBytes.end());
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { block.Serialize(ar); }), run.bytes);

    KVRenderActionTextFormatBlockList list;
    list.m_text = u"Hi";
    list.m_background = 1;
    list.m_backgroundColor = 0x11223344;
    list.m_borderColor = 0xAABBCCFF;
    *list.AddTail() = block;
    Expected whole;
    whole.U32(1).U8(0xFF).U8(0xFE).U8(0xFF).U8(2).U8('H').U8(0).U8('i').U8(0);
    whole.U8(1).U32(0x11223344).U8(0).U32(0xAABBCCFF);
    whole.U8(1).U8(0); // run count as a u16 count
    whole.bytes.insert(whole.bytes.end(), run.bytes.begin(), run.bytes.end());
    EXPECT_EQ(StoreBytes([&](KVArchive& ar) { list.Serialize(ar); }), whole.bytes);
}

TEST(TextFormatBlock, ValuesOfEveryKindGoldenBytes)
{
    KVRenderActionTextFormat format;
    format.Set(P::kAlign, KVRenderActionObject(u"center"));
    format.Set(P::kColor, KVRenderActionObject(0x102030));
    format.Set(P::kLetterSpacing, KVRenderActionObject(1.5));
    format.Merge(KVRenderActionTextFormat());
    Bytes bytes = StoreBytes([&](KVArchive& ar) { format.Serialize(ar); });
    Expected e;
    e.U32(1).Value(27).U32(2).U32(0).U32(0x102030FF);
    e.StringValue("center");
    e.Value(0).Value(0).Value(0);
    e.Value(6, 0x102030);                                // color
    e.Value(0).Value(0).Value(0).Value(0);               // font, indent, italic, kerning
    e.Value(0);                                          // leading factor
    e.Value(0).Value(0);                                 // leading, leftMargin
    e.Value(8, 0x3FF8000000000000);                      // letterSpacing 1.5
    e.Value(0).Value(0).Value(9).Value(0).Value(0).Value(0);
    EXPECT_EQ(bytes, e.bytes);
}

TEST(TextFormatBlock, ListRoundTripsThroughTheRegistry)
{
    KVRenderActionTextFormatBlockList list;
    list.m_text = u"Tab\there";
    list.m_border = 1;
    for (int i = 0; i < 3; ++i) {
        KVRenderActionTextFormatBlock* run = list.AddTail();
        run->m_begin = i * 3;
        run->m_end = i * 3 + 3;
        KVRenderActionTextFormat format = MakeBoldTwelve();
        format.SetTabStopValues({KVRenderActionObject(40 * (i + 1))});
        format.UpdateTabStops();
        run->SetFormat(format);
    }
    Bytes bytes = StoreBytes([&](KVArchive& ar) { ar.WriteObject(&list); });

    KVRenderActionTextFormatBlockList* loaded = nullptr;
    LoadBytes(bytes, [&](KVArchive& ar) { ar >> loaded; });
    std::unique_ptr<KVRenderActionTextFormatBlockList> owner(loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_text, list.m_text);
    EXPECT_EQ(loaded->m_border, 1);
    ASSERT_EQ(loaded->GetCount(), 3);
    auto a = list.GetRuns().begin();
    for (const KVRenderActionTextFormatBlock& run : loaded->GetRuns()) {
        EXPECT_EQ(run.m_begin, a->m_begin);
        EXPECT_EQ(run.m_end, a->m_end);
        EXPECT_TRUE(run.GetFormat().IsEqual(a->GetFormat()));
        EXPECT_EQ(run.GetFormat().GetTabStopTwips(), a->GetFormat().GetTabStopTwips());
        ++a;
    }

    KVRenderActionTextFormatBlockList copy(*loaded);
    EXPECT_EQ(copy.GetCount(), 3);
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 3);
}

TEST(TextFormatBlock, RemoveAllKeepsTheTextOfAListWithoutRuns)
{
    KVRenderActionTextFormatBlockList list;
    list.m_text = u"kept";
    list.RemoveAll();
    EXPECT_EQ(list.m_text, KVString(u"kept"));
    list.AddTail();
    list.RemoveAll();
    EXPECT_TRUE(list.m_text.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TextFormatBlock, BadVersionsAndShortDataAreRefused)
{
    Bytes format = BoldTwelve().bytes;
    Bytes badVersion = format;
    badVersion[0] = 2;
    Bytes badValue = format;
    badValue[4] = 7; // the object part's version
    Bytes hugeTabCount = format;
    hugeTabCount[28] = 0xFF; // tab-stop count 255 with no positions behind it
    for (const Bytes& bytes : {badVersion, badValue}) {
        KVRenderActionTextFormat loaded;
        EXPECT_EQ(ArchiveCause([&] { LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); }); }), 8);
    }
    for (size_t cut : {size_t{3}, size_t{30}, format.size() - 1}) {
        Bytes shortData(format.begin(), format.begin() + static_cast<long>(cut));
        KVRenderActionTextFormat loaded;
        EXPECT_EQ(ArchiveCause([&] { LoadBytes(shortData, [&](KVArchive& ar) { loaded.Serialize(ar); }); }), 3);
    }
    KVRenderActionTextFormat loaded;
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(hugeTabCount, [&](KVArchive& ar) { loaded.Serialize(ar); }); }), 3);

    Bytes block = MakeBytes({9, 0, 0, 0});
    KVRenderActionTextFormatBlock run;
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(block, [&](KVArchive& ar) { run.Serialize(ar); }); }), 8);
    KVRenderActionTextFormatBlockList list;
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(block, [&](KVArchive& ar) { list.Serialize(ar); }); }), 8);
}

// A stored value nested past the limit is refused instead of exhausting the stack.
TEST(TextFormatBlock, DeeplyNestedStoredValuesAreRefused)
{
    Expected e;
    e.U32(1);                            // format version
    e.U32(1).U32(27).U64(0).U32(1);      // its object part, with one member
    for (int i = 0; i < 100; ++i) {
        e.StringValue("m");              // the member's name
        e.U32(1).U32(21).U32(20);        // its value: a reference to a plain object
        e.U32(1).U32(20).U64(0).U32(1);  // that object, again with one member
    }
    KVRenderActionTextFormat loaded;
    int cause = ArchiveCause([&] { LoadBytes(e.bytes, [&](KVArchive& ar) { loaded.Serialize(ar); }); });
    EXPECT_EQ(cause, 8);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// Objects that refer to themselves twice over are stored in bounded time and read back.
TEST(TextFormatBlock, SelfReferringValuesStoreInBoundedTime)
{
    KVActionRuntime runtime; // collects the cycle when it goes, after the formats
    KVActionRef object = runtime.NewObject();
    object->SetMember(KVString(u"a"), KVRenderActionObject::Reference(object.get()));
    object->SetMember(KVString(u"b"), KVRenderActionObject::Reference(object.get()));
    KVRenderActionTextFormat format;
    format.Set(KVRenderActionTextFormat::kUrl, KVRenderActionObject::Reference(object.get()));
    Bytes bytes = StoreBytes([&](KVArchive& ar) { format.Serialize(ar); });
    EXPECT_LT(bytes.size(), size_t{16} << 20);
    KVRenderActionTextFormat loaded;
    LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.Get(KVRenderActionTextFormat::kUrl).Dereference()->HasMember(KVString(u"a")));
}

} // namespace
} // namespace kvtest
