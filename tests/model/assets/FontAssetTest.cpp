// Fonts added from installed faces, their unique names and the theme's font families.
#include <gtest/gtest.h>

#include "assets/base/KVAssetCodes.h"
#include "assets/kinds/KVOAssetFont.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/model/assets/AssetTestSupport.h"

namespace {

using namespace kvasset;

class FontAssetTest : public kvtest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        m_theme.reset(new KVOAssetTheme);
        m_theme->EnableUndo();
        KVUndoSuppressor quiet;
        m_theme->CreateRenderers();
    }
    KVRef<KVOAssetTheme> m_theme;
};

TEST_F(FontAssetTest, AnAddedFontGetsAUniqueNameAnAssetAndAFamily)
{
    KVFontFamilyList installed;
    EnumerateSystemFonts(installed, false);
    const KVFontFamily* family = installed.FindFontFamily(u"DejaVu Sans");
    ASSERT_NE(family, nullptr);
    const KVFont* regular = family->GetFace(KVFontFamily::kRegular);
    ASSERT_NE(regular, nullptr);

    KVRenderFontDef* first = m_theme->AddFont(u"Body", *regular);
    KVRenderFontDef* second = m_theme->AddFont(u"Body", *regular);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(first->GetCharacterId(), 32768);
    EXPECT_EQ(m_theme->GetDictionary()->LookupName(u"Body"), first);
    EXPECT_EQ(m_theme->GetDictionary()->LookupName(u"Body-000"), second);
    auto* asset = dynamic_cast<KVOAssetFont*>(m_theme->FindDescendantByName(u"Body-000"));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetOwner(), m_theme->GetFolder(KVOAssetBase::kFontsFolder));
    EXPECT_EQ(asset->GetSourceId(), static_cast<int32_t>(kFirstThemeRangeId + 1));
    EXPECT_EQ(m_theme->GetNextThemeSourceId(), kFirstThemeRangeId + 2);

    KVPOSITION pos = m_theme->GetFontFamilies().FindByName(u"DejaVu Sans");
    ASSERT_NE(pos, nullptr);
    auto* themeFamily = dynamic_cast<KVFontFamily*>(KVNamedObjectList::NamedAt(m_theme->GetFontFamilies(), pos));
    ASSERT_NE(themeFamily, nullptr);
    ASSERT_NE(themeFamily->GetFace(KVFontFamily::kRegular), nullptr);
}

TEST_F(FontAssetTest, UniqueNamesCountUpAndGiveUpAfterAThousand)
{
    KVRef<KVOAsset> taken(new KVOAsset);
    taken->EnableUndo();
    KVUndoMapStringToUndoObject& names = m_theme->GetNameMap();
    EXPECT_EQ(m_theme->UniqueAssetName(u""), u"Font");
    names.SetAt(u"Title", taken.get());
    EXPECT_EQ(m_theme->UniqueAssetName(u"Title"), u"Title-000");
    names.SetAt(u"Title-000", taken.get());
    EXPECT_EQ(m_theme->UniqueAssetName(u"Title"), u"Title-001");
    for (int i = 1; i < 1000; ++i) {
        KVString name;
        name.Format(u"Title-%.3d", i);
        names.SetAt(name, taken.get());
    }
    EXPECT_TRUE(m_theme->UniqueAssetName(u"Title").IsEmpty());
}

} // namespace
