// Custom formats: ids, payloads stamped with the writing process, the clipboard.
#include <gtest/gtest.h>

#include <QMimeData>
#include <unistd.h>

#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/DragSource.h"

namespace {

TEST(ClipboardFormatsTest, NamesGetIdsInOrderOfRegistrationAndKeepThem)
{
    kvp::ClipboardFormats formats;
    EXPECT_EQ(formats.Register("A"), 0xC000);
    EXPECT_EQ(formats.Register("B"), 0xC001);
    EXPECT_EQ(formats.Register("A"), 0xC000);
    EXPECT_EQ(formats.Find("B"), 0xC001);
    EXPECT_EQ(formats.Find("C"), 0);
    EXPECT_EQ(formats.Register(""), 0);
    EXPECT_EQ(formats.GetName(0xC001), "B");
    EXPECT_EQ(formats.GetName(0xC002), "");
    EXPECT_EQ(formats.GetName(5), "");
}

TEST(ClipboardFormatsTest, OnlyThisProcessReadsHandlePayloadsSelfContainedDataAnyProcess)
{
    QMimeData mime;
    kvp::SetFormatData(mime, "KVThemeAssetClipboardFormat", kvp::HandlePayload(0x01020304));
    EXPECT_TRUE(kvp::HasFormatData(mime, "KVThemeAssetClipboardFormat"));
    auto bytes = kvp::GetFormatData(mime, "KVThemeAssetClipboardFormat");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(kvp::PayloadHandle(*bytes), 0x01020304u);
    EXPECT_FALSE(kvp::GetFormatData(mime, "KVMediaOrderClipboardFormat"));

    // The same payload as another process would have written it.
    const uint32_t other = static_cast<uint32_t>(getpid()) + 1;
    QByteArray foreign;
    for (int shift = 0; shift < 32; shift += 8)
        foreign.append(static_cast<char>((other >> shift) & 0xFF));
    foreign.append("\x04\x03\x02\x01", 4);
    QMimeData dropped;
    dropped.setData(QString::fromStdString(kvp::ClipboardFormats::MimeType("KVThemeAssetClipboardFormat")), foreign);
    EXPECT_FALSE(kvp::GetFormatData(dropped, "KVThemeAssetClipboardFormat"));
    EXPECT_FALSE(kvp::AcceptsFormat(&dropped, "KVThemeAssetClipboardFormat"));
    EXPECT_TRUE(kvp::AcceptsFormat(&mime, "KVThemeAssetClipboardFormat"));
    EXPECT_FALSE(kvp::AcceptsFormat(nullptr, "KVThemeAssetClipboardFormat"));
    EXPECT_TRUE(kvp::GetFormatData(dropped, "KVThemeAssetClipboardFormat", kvp::DataSource::AnyProcess));

    QMimeData broken;
    broken.setData(QString::fromStdString(kvp::ClipboardFormats::MimeType("X")), QByteArray("ab"));
    EXPECT_FALSE(kvp::GetFormatData(broken, "X", kvp::DataSource::AnyProcess));
    EXPECT_FALSE(kvp::PayloadHandle({1, 2, 3}));
}

TEST(ClipboardFormatsTest, TheClipboardCarriesTheFormatsData)
{
    const kvp::Bytes record{1, 2, 3, 4, 5};
    kvp::SetClipboardData("KVTextFieldBlockClipboardFormat", record);
    EXPECT_EQ(kvp::GetClipboardData("KVTextFieldBlockClipboardFormat"), record);
    EXPECT_FALSE(kvp::GetClipboardData("KVElementLifetimeClipboardFormat"));
}

} // namespace
