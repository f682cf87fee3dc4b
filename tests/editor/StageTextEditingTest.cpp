// Formatting a text edited on the stage: the commands change the edited runs through the view's
// format state and record no undo group of their own (only a font added to the theme is recorded).
#include <gtest/gtest.h>

#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "document/model/KVPresentationDocument.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/tags/KVRenderFontDef.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

using P = KVRenderActionTextFormat::Property;

class StageTextEditingTest : public StageTest {
protected:
    KVRenderActionTextField& EditNewField(const char* text)
    {
        KVRenderActionMovieClip* root = m_document->GetRenderer()->GetLevelClip(0);
        EXPECT_NE(root, nullptr);
        KVRenderActionTextField* field =
            CreateTextFieldInClip(*root, KVString(u"mEdited"), 9000, 10, 10, 300, 60);
        EXPECT_NE(field, nullptr);
        field->WriteProperty(KVRenderActionTextField::kText, KVRenderActionObject(KVString::FromUtf8(text)));
        View().GetTextFormatState().BeginEditing(field, 36);
        return *field;
    }
    static KVRenderActionObject At(KVRenderActionTextField& field, int32_t index, P property)
    {
        KVActionRef format = field.GetTextFormat(index, index + 1);
        return *static_cast<KVRenderActionTextFormat*>(format.get())->Get(property).Dereference();
    }
};

TEST_F(StageTextEditingTest, CommandsChangeTheEditedRunsWithoutUndoGroups)
{
    KVStageTextFormatState& state = View().GetTextFormatState();
    KVRenderActionTextField& field = EditNewField("Harbour walk");
    const size_t before = UndoNames().size();
    field.SetSelection(0, 7);
    state.UpdateCurrentTextFormat();
    state.SetControlColor(0x00332211);
    state.OnFontColor();
    state.SetControlSizeText(KVString(u"48"));
    state.OnFontSize();
    state.OnUnderline();
    state.OnAlign(u"center");
    state.OnLineSpacing(33355);
    EXPECT_EQ(At(field, 3, P::kColor).ToNumber(8), 0x112233);
    EXPECT_EQ(At(field, 3, P::kSize).ToNumber(8), 36);
    EXPECT_TRUE(At(field, 3, P::kUnderline).ToBoolean(8));
    EXPECT_FALSE(At(field, 8, P::kUnderline).ToBoolean(8));
    EXPECT_EQ(At(field, 9, P::kAlign).ToString(8), KVString(u"center"));
    EXPECT_EQ(m_frame.warnings, std::vector<uint32_t>{22061});
    EXPECT_EQ(UndoNames().size(), before);

    // Bold through an installed family with a bold face: the face's font goes to the theme once.
    KVFontFamilyList& registry = GetFontFamilyRegistry();
    EnumerateSystemFonts(false);
    const KVFontFamily* family = nullptr;
    for (KVPOSITION pos = registry.GetHeadPosition(); pos && !family;) {
        const auto* candidate = dynamic_cast<const KVFontFamily*>(registry.GetNext(pos));
        if (candidate && candidate->GetFace(KVFontFamily::kRegular) && candidate->GetFace(KVFontFamily::kBold))
            family = candidate;
    }
    if (!family)
        GTEST_SKIP() << "no installed family with a bold face";
    state.SetControlFontName(family->GetName());
    state.OnFont();
    ASSERT_TRUE(state.HasBoldFace());
    EXPECT_FALSE(state.GetBoldState());
    state.OnBold();
    EXPECT_TRUE(state.GetBoldState());
    EXPECT_TRUE(At(field, 0, P::kBold).ToBoolean(8));
    EXPECT_FALSE(At(field, 8, P::kBold).ToBoolean(8));
    ASSERT_NE(state.GetCurrentTextFormat()->GetFontDef(), nullptr);
    EXPECT_TRUE(state.GetCurrentTextFormat()->GetFontDef()->IsBold());
    // The newest groups come first.
    for (size_t i = 0; i + before < UndoNames().size(); ++i)
        EXPECT_EQ(UndoNames()[i].rfind("Add Font: ", 0), 0u) << UndoNames()[i];
    state.ClearTextEditState();
    field.EndEditing();
}

} // namespace
} // namespace kvtest
