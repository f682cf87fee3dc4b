// Bitmap and JPEG-table definitions: bytes kept as read and written back, DefineBits made whole.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/undo/KVRef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/bitmap/KVRenderJPEGTableDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/engine/shape/ShapeTestSupport.h"

namespace {

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

TEST(BitmapDef, EveryBitmapTagIsKeptAsRead)
{
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
    const std::vector<uint8_t> lossless = {5, 2, 0, 1, 0, 0x78, 0x9C, 1, 2};
    struct Case {
        uint16_t code;
        std::vector<uint8_t> body;   // after the id
        uint32_t alphaOffset;
    } cases[] = {
        {6, jpeg, 7},
        {21, jpeg, 7},
        {35, Concat({{7, 0, 0, 0}, jpeg, {0x78, 0x9C, 0x03, 0x00}}), 7},
        {20, lossless, 9},
        {36, lossless, 9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record = kvtest::SWFRecord(c.code, Concat({{0x2A, 0x00}, c.body}));
        std::unique_ptr<KVObject> object(kvtest::ReadSWFRecord(record));
        auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(object.get());
        ASSERT_NE(bitmap, nullptr) << c.code;
        EXPECT_EQ(bitmap->GetKind(), c.code);
        EXPECT_EQ(bitmap->GetCharacterId(), 42);
        EXPECT_EQ(bitmap->GetAlphaOffset(), c.alphaOffset) << c.code;
        EXPECT_EQ(bitmap->MayHaveAlpha(), c.code == 35 || c.code == 36) << c.code;
        EXPECT_EQ(kvtest::WriteSWFRecord(*bitmap), record) << c.code;
        std::vector<uint8_t> own = kvtest::WriteOwnRecord(*bitmap);
        std::unique_ptr<KVObject> again(kvtest::ReadOwnRecord(own));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(kvtest::WriteSWFRecord(static_cast<KVRenderBitmapDef&>(*again)), record) << c.code;
    }
}

TEST(BitmapDef, AlphaOffsetBeyondTheBytesIsClamped)
{
    std::vector<uint8_t> record = kvtest::SWFRecord(35, {1, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xD8});
    std::unique_ptr<KVObject> object(kvtest::ReadSWFRecord(record));
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(object.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetAlphaOffset(), 0xFFFFu);
    EXPECT_EQ(bitmap->GetJPEGLength(), 2u);
    EXPECT_EQ(kvtest::WriteSWFRecord(*bitmap), record);
}

TEST(BitmapDef, JPEGTablesKeepTheirBytes)
{
    std::vector<uint8_t> record = kvtest::SWFRecord(8, {0xFF, 0xD8, 0xFF, 0xDB, 0xFF, 0xD9});
    std::unique_ptr<KVObject> object(kvtest::ReadSWFRecord(record));
    auto* tables = dynamic_cast<KVRenderJPEGTableDef*>(object.get());
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->GetTagLength(), 6u);
    EXPECT_EQ(kvtest::WriteSWFRecord(*tables), record);
}

TEST(BitmapDef, DefineBitsTakesTheTablesWhenCopiedAndIsCollectedAfterThem)
{
    auto* owned = new KVRenderDictionary;
    owned->EnableUndo();
    KVRef<KVRenderDictionary> dictionary(owned);
    auto* tables = new KVRenderJPEGTableDef;
    const uint8_t tableBytes[] = {0xFF, 0xD8, 0xFF, 0xDB, 0xFF, 0xD9};
    tables->SetTagData(tableBytes, sizeof tableBytes);
    dictionary->SetJPEGTables(tables);
    auto* bitmap = new KVRenderBitmapDef(3, dictionary.get(), 6, 0);
    const uint8_t image[] = {0xFF, 0xD8, 9, 0xFF, 0xD9};
    bitmap->SetTagData(image, sizeof image);
    bitmap->EnableUndo();
    dictionary->SetAt(3, bitmap);

    KVRenderDefinitionList list;
    bitmap->CollectDependencies(list, nullptr);
    bitmap->CollectDependencies(list, nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), tables);   // pushed last, written first
    EXPECT_EQ(list.GetTail(), bitmap);

    std::unique_ptr<KVRenderDefinition> copy(bitmap->Clone());
    auto* clone = static_cast<KVRenderBitmapDef*>(copy.get());
    EXPECT_EQ(clone->GetKind(), 21);
    EXPECT_EQ(clone->GetDictionary(), nullptr);
    ASSERT_EQ(clone->GetTagLength(), 11u);
    EXPECT_EQ(clone->GetTagData()[6], 0xFF);
    EXPECT_EQ(clone->GetTagData()[8], 9);
    EXPECT_EQ(clone->GetAlphaOffset(), 11u);
    EXPECT_EQ(bitmap->GetKind(), 6);   // the source is untouched
    EXPECT_EQ(dictionary->Lookup(3), bitmap);

    bitmap->ConvertToJPEG2();
    EXPECT_EQ(bitmap->GetKind(), 21);
    EXPECT_EQ(bitmap->GetTagLength(), 11u);
}
