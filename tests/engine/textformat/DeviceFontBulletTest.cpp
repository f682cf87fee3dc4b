// Bulleted text draws the bullet character of the device fonts, which every style of them carries.
#include <gtest/gtest.h>

#include "core/undo/KVRef.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

constexpr char16_t kBullet = 0x2022;

using DeviceFontBulletTest = TextFieldTest;

TEST_F(DeviceFontBulletTest, EveryDeviceFontHasTheBullet)
{
    for (const char16_t* name : {u"_sans", u"_serif", u"_typewriter"}) {
        for (int style = 0; style < 4; ++style) {
            KVRenderFontDef* font = KVRenderGlobalFonts::FindFont(KVString(name), style & 1, style & 2);
            ASSERT_NE(font, nullptr);
            SCOPED_TRACE(font->GetFontName().ToUtf8());
            // A font parses its glyphs while text uses it.
            font->AttachInstance();
            const int index = font->GetGlyphIndex(kBullet);
            EXPECT_GT(index, 0);
            EXPECT_EQ(font->GetCodeForGlyph(index), kBullet);
            EXPECT_GT(font->GetAdvance(index), 0);
            EXPECT_GT(font->GetGlyphBounds(index).Width(), 0);
            // Codes stay ascending: the 8-bit range keeps its glyphs.
            EXPECT_EQ(font->GetCodeForGlyph(font->GetGlyphIndex(u'\u00ff')), u'\u00ff');
            font->DetachInstance();
        }
    }
}

TEST_F(DeviceFontBulletTest, BulletedParagraphsShowTheBullet)
{
    KVRenderActionTextField& field = Make("txt", 200, 100);
    KVRef<KVRenderActionTextFormat> format = host.player.GetRuntime().Create<KVRenderActionTextFormat>();
    format->Set(KVRenderActionTextFormat::kBullet, KVRenderActionObject(true));
    field.SetNewTextFormat(format.get(), true, true);
    SetText(field, "one");
    ASSERT_EQ(field.GetLines().size(), 1u);
    const KVRenderCharacterRecord& bullet = field.GetLines()[0]->GetOwnRecords().GetHead()->record;
    EXPECT_EQ(bullet.m_code, kBullet);
    EXPECT_NE(bullet.m_glyph, nullptr);
}

} // namespace
} // namespace kvtest
