// The theme's font definition for an installed face: added once, then found.
#include <gtest/gtest.h>

#include "assets/theme/KVOAssetTheme.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "editor/KVStageTextFormatState.h"
#include "editor/KVStageThemeFonts.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageThemeFontsTest : public StageTest {};

TEST_F(StageThemeFontsTest, AFaceIsAddedOnceThenFound)
{
    KVFontFamilyList families;
    EnumerateSystemFonts(families, false);
    const KVFontFamily* family = nullptr;
    for (KVPOSITION pos = families.GetHeadPosition(); pos && !family;) {
        const KVFontFamily* candidate = dynamic_cast<const KVFontFamily*>(families.GetNext(pos));
        if (candidate && candidate->GetFace(KVFontFamily::kRegular))
            family = candidate;
    }
    if (!family)
        GTEST_SKIP() << "no installed outline font";
    KVFont* face = KVStageTextFormatState::ChooseFace(*family, false, false);
    ASSERT_NE(face, nullptr);
    const size_t before = UndoNames().size();
    KVRenderFontDef* first = FindOrAddThemeFont(*m_document->GetTheme(), family->GetName(), *face);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(UndoNames().size(), before + 1);
    EXPECT_EQ(UndoNames().front().rfind("Add Font: ", 0), 0u) << UndoNames().front();
    EXPECT_EQ(FindOrAddThemeFont(*m_document->GetTheme(), family->GetName(), *face), first);
    EXPECT_EQ(UndoNames().size(), before + 1);
}

} // namespace
} // namespace kvtest
