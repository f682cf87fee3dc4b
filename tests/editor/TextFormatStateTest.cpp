// The edited text's format state and the text formatting commands, on a text field of a player:
// colours through their three forms, sizes, line spacing, paragraph commands, style states and the
// point-size limit.
#include <gtest/gtest.h>

#include "core/fonts/KVFontFamily.h"
#include "editor/KVStageTextColor.h"
#include "editor/KVStageTextFormatState.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
using P = KVRenderActionTextFormat::Property;
using S = KVStageTextFormatState;

class TextFormatStateTest : public TextFieldTest {
protected:
    TextFormatStateTest()
    {
        S::Hooks hooks;
        hooks.invalidate = [this] { ++invalidations; };
        hooks.pointSizeWarning = [this](int32_t maximum) { warnings.push_back(maximum); };
        state.SetHooks(std::move(hooks));
    }
    ~TextFormatStateTest() override { state.ClearTextEditState(); }

    TF& Edit(const char* text, int32_t maximum = -1)
    {
        TF& field = Make("txt", 300, 80);
        SetText(field, text);
        state.BeginEditing(&field, maximum);
        return field;
    }
    void Select(TF& field, int32_t begin, int32_t end)
    {
        field.SetSelection(begin, end);
        state.UpdateCurrentTextFormat();
    }
    // A property of the character at an index, as a number.
    double NumberAt(TF& field, int32_t index, P property)
    {
        KVActionRef format = field.GetTextFormat(index, index + 1);
        return static_cast<KVRenderActionTextFormat*>(format.get())->Get(property).Dereference()->ToNumber(8);
    }
    KVString TextAt(TF& field, int32_t index, P property)
    {
        KVActionRef format = field.GetTextFormat(index, index + 1);
        return static_cast<KVRenderActionTextFormat*>(format.get())->Get(property).Dereference()->ToString(8);
    }
    double Current(P property) { return state.GetCurrentTextFormat()->Get(property).Dereference()->ToNumber(8); }

    S state;
    int invalidations = 0;
    std::vector<int32_t> warnings;
};

TEST(TextColorTest, OneColourThroughItsThreeForms)
{
    struct Case {
        uint32_t colorRef, rgb, word;
    };
    const Case cases[] = {
        {0x00000000, 0x000000, 0x000000FF}, {0x000000FF, 0xFF0000, 0xFF0000FF}, {0x0000FF00, 0x00FF00, 0x00FF00FF},
        {0x00FF0000, 0x0000FF, 0x0000FFFF}, {0x00332211, 0x112233, 0x112233FF}, {0x00FFFFFF, 0xFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KVStageTextColor::RgbFromColorRef(c.colorRef), c.rgb) << std::hex << c.colorRef;
        EXPECT_EQ(KVStageTextColor::ColorRefFromRgb(c.rgb), c.colorRef) << std::hex << c.rgb;
        EXPECT_EQ(KVStageTextColor::WordFromRgb(c.rgb), c.word) << std::hex << c.rgb;
        EXPECT_EQ(KVStageTextColor::ColorRefFromWord(c.word), c.colorRef) << std::hex << c.word;
        EXPECT_EQ(KVStageTextColor::WordFromColorRef(c.colorRef), c.word) << std::hex << c.colorRef;
    }
}

TEST_F(TextFormatStateTest, FontColourReachesTheSelectedRunsAndComesBackToTheButton)
{
    const uint32_t cases[][2] = {{0x00332211, 0x112233}, {0x000000FF, 0xFF0000}, {0x00FF0000, 0x0000FF}};
    for (const auto& c : cases) {
        TF& field = Edit("abcdefghij");
        Select(field, 2, 5);
        state.SetControlColor(c[0]);
        state.OnFontColor();
        EXPECT_EQ(NumberAt(field, 2, P::kColor), c[1]);
        EXPECT_EQ(NumberAt(field, 4, P::kColor), c[1]);
        EXPECT_EQ(NumberAt(field, 5, P::kColor), 0);
        KVActionRef run = field.GetTextFormat(2, 5);
        EXPECT_EQ(static_cast<KVRenderActionTextFormat*>(run.get())->GetColorWord(), KVStageTextColor::WordFromRgb(c[1]));
        // The button shows the colour again after the selection moves away and back.
        Select(field, 0, 1);
        EXPECT_EQ(state.GetControls().colorRef, 0u);
        Select(field, 3, 4);
        EXPECT_EQ(state.GetControls().colorRef, c[0]);
        state.ClearTextEditState();
        field.RemoveFromStage(false, false);
    }
}

TEST_F(TextFormatStateTest, CaretFormatChangesOnlyNewText)
{
    TF& field = Edit("hello world");
    Select(field, 3, 3);
    state.SetControlColor(0x000000FF);
    state.OnFontColor();
    state.SetControlSizeText(KVString(u"30"));
    state.OnFontSize();
    EXPECT_EQ(NumberAt(field, 2, P::kColor), 0);
    EXPECT_EQ(NumberAt(field, 3, P::kSize), 12);
    ASSERT_NE(field.GetNewTextFormat(), nullptr);
    EXPECT_EQ(field.GetNewTextFormat()->Get(P::kSize).Dereference()->ToNumber(8), 30);
    EXPECT_EQ(field.GetNewTextFormat()->Get(P::kColor).Dereference()->ToNumber(8), 0xFF0000);
    EXPECT_GT(invalidations, 0);
}

TEST_F(TextFormatStateTest, SizeListAndGrowShrinkSteps)
{
    const std::vector<double> sizes = S::DefaultSizeList();
    ASSERT_EQ(sizes.size(), 53u + 6 + 2 + 6);
    EXPECT_EQ(sizes.front(), 8);
    EXPECT_EQ(sizes.back(), 128);
    struct Case {
        double size;
        double grown, shrunk;
    };
    const Case cases[] = {{8, 9, 8}, {128, 128, 120}, {61, 62, 60}, {60, 62, 59}, {72, 76, 70},
                          {80, 88, 76}, {5, 8, 8}, {200, 128, 128}, {12.5, 13, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(S::NextListedSize(sizes, c.size, true), c.grown) << c.size;
        EXPECT_EQ(S::NextListedSize(sizes, c.size, false), c.shrunk) << c.size;
    }
    EXPECT_EQ(S::NextListedSize({}, 17, true), 17);
}

TEST_F(TextFormatStateTest, GrowFontOnRunsIsLimitedAndWarnsOnce)
{
    struct Case {
        int32_t maximum;
        double first, second;
        size_t warnings;
    };
    const Case cases[] = {{72, 21, 72, 0}, {64, 21, 64, 1}};
    for (const Case& c : cases) {
        warnings.clear();
        TF& field = Edit("aaaabbbb", c.maximum);
        KVRef<KVRenderActionTextFormat> big = kvtextfield::NewFormat(field.GetOwner(), nullptr);
        big->Set(P::kSize, KVRenderActionObject(70));
        field.SetTextFormat(big.get(), 4, 8);
        big->Set(P::kSize, KVRenderActionObject(20));
        field.SetTextFormat(big.get(), 0, 4);
        Select(field, 0, 8);
        state.OnGrowFont(S::DefaultSizeList());
        EXPECT_EQ(NumberAt(field, 0, P::kSize), c.first);
        EXPECT_EQ(NumberAt(field, 7, P::kSize), c.second);
        EXPECT_EQ(warnings.size(), c.warnings);
        state.ClearTextEditState();
        field.RemoveFromStage(false, false);
    }
}

TEST_F(TextFormatStateTest, MaximumPointSizeLimitsTheChosenSize)
{
    TF& field = Edit("text", 36);
    Select(field, 0, 4);
    state.SetControlSizeText(KVString(u"48"));
    state.OnFontSize();
    ASSERT_EQ(warnings, std::vector<int32_t>{36});
    EXPECT_EQ(NumberAt(field, 0, P::kSize), 36);
    EXPECT_EQ(state.GetControls().sizeText, KVString(u"36"));
    // Grow on the runs meets the same limit and warns again.
    Select(field, 0, 4);
    state.OnGrowFont(S::DefaultSizeList());
    EXPECT_EQ(NumberAt(field, 3, P::kSize), 36);
    EXPECT_EQ(warnings.size(), 2u);
    Select(field, 2, 2);
    // Shrink from the first size keeps it.
    state.SetControlSizeText(KVString(u"8"));
    state.OnFontSize();
    state.OnShrinkFont(S::DefaultSizeList());
    EXPECT_EQ(Current(P::kSize), 8);
}

TEST_F(TextFormatStateTest, LineSpacingCommands)
{
    struct Case {
        uint32_t command;
        double factor;
        double leading;  // at size 20
    };
    const Case cases[] = {{33688, -0.9, -18}, {33698, -0.8, -16}, {33690, -0.7, -14}, {33692, -0.6, -12},
                          {33693, -0.5, -10}, {33694, -0.4, -8},  {33699, -0.3, -6},  {33700, -0.2, -4},
                          {33701, -0.1, -2},  {33356, 0, 0},      {33351, 0.15, 3},   {33352, 0.5, 10},
                          {33355, 1.0, 20},   {33354, 1.5, 30},   {33357, 2.0, 40}};
    for (const Case& c : cases) {
        double factor = 99;
        ASSERT_TRUE(S::LineSpacingFactor(c.command, factor)) << c.command;
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.command;
        TF& field = Edit("one\ntwo");
        Select(field, 0, 7);
        state.SetControlSizeText(KVString(u"20"));
        state.OnFontSize();
        state.OnLineSpacing(c.command);
        EXPECT_EQ(Current(P::kLeading), c.leading) << c.command;
        EXPECT_EQ(NumberAt(field, 5, P::kLeading), c.leading) << c.command;
        state.ClearTextEditState();
        field.RemoveFromStage(false, false);
    }
    double factor = 0;
    EXPECT_FALSE(S::LineSpacingFactor(32928, factor));
}

TEST_F(TextFormatStateTest, ParagraphCommands)
{
    TF& field = Edit("one\ntwo\nsix");
    // Indent: 25 from none; decrease from 10 to 0, then disabled.
    Select(field, 1, 1);
    state.OnIncreaseIndent();
    EXPECT_EQ(NumberAt(field, 0, P::kBlockIndent), 25);
    EXPECT_EQ(NumberAt(field, 5, P::kBlockIndent), 0);
    state.GetCurrentTextFormat()->Set(P::kBlockIndent, KVRenderActionObject(10));
    ASSERT_TRUE(state.CanDecreaseIndent());
    state.OnDecreaseIndent();
    EXPECT_EQ(NumberAt(field, 0, P::kBlockIndent), 0);
    EXPECT_FALSE(state.CanDecreaseIndent());

    // Two paragraphs of different alignments: Align Left does nothing, Center sets both.
    Select(field, 5, 5);
    state.OnAlign(u"right");
    Select(field, 1, 6);
    state.OnAlign(u"left");
    EXPECT_EQ(TextAt(field, 5, P::kAlign), KVString(u"right"));
    EXPECT_FALSE(state.IsAlignChecked(u"left"));
    state.OnAlign(u"center");
    EXPECT_EQ(TextAt(field, 0, P::kAlign), KVString(u"center"));
    EXPECT_EQ(TextAt(field, 6, P::kAlign), KVString(u"center"));
    EXPECT_EQ(TextAt(field, 9, P::kAlign), KVString(u"left"));
    EXPECT_TRUE(state.IsAlignChecked(u"center"));

    // Bullets toggle the touched paragraphs.
    state.OnBullets();
    EXPECT_TRUE(state.GetBulletState());
    EXPECT_EQ(TextAt(field, 5, P::kBullet), KVString(u"true"));
    EXPECT_EQ(TextAt(field, 9, P::kBullet), KVString(u"false"));
}

TEST_F(TextFormatStateTest, UnderlineStateCountsCharactersAndToggles)
{
    TF& field = Edit("abcdef");
    KVRef<KVRenderActionTextFormat> under = kvtextfield::NewFormat(field.GetOwner(), nullptr);
    under->Set(P::kUnderline, KVRenderActionObject(true));
    field.SetTextFormat(under.get(), 0, 3);
    // A tie gives false; more underlined characters give true.
    Select(field, 0, 6);
    EXPECT_FALSE(state.GetUnderlineState());
    Select(field, 0, 4);
    EXPECT_TRUE(state.GetUnderlineState());
    // Mixed: every run takes the inverted state.
    state.OnUnderline();
    EXPECT_FALSE(state.GetUnderlineState());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(TextAt(field, i, P::kUnderline), KVString(u"false")) << i;
    // Common: the format flips.
    Select(field, 0, 2);
    state.OnUnderline();
    EXPECT_EQ(TextAt(field, 1, P::kUnderline), KVString(u"true"));
    EXPECT_EQ(TextAt(field, 2, P::kUnderline), KVString(u"false"));
}

TEST_F(TextFormatStateTest, DeviceFontsAreBoldAndItalicWithoutATheme)
{
    // Every player has the device fonts in four styles: Bold and Italic work on them with no
    // theme font, on a common format and run by run.
    TF& field = Edit("abcdef");
    KVRef<KVRenderActionTextFormat> serif = kvtextfield::NewFormat(field.GetOwner(), nullptr);
    serif->Set(P::kFont, KVRenderActionObject(u"_serif"));
    field.SetTextFormat(serif.get(), 3, 6);
    KVRef<KVRenderActionTextFormat> sans = kvtextfield::NewFormat(field.GetOwner(), nullptr);
    sans->Set(P::kFont, KVRenderActionObject(u"_sans"));
    field.SetTextFormat(sans.get(), 0, 3);
    Select(field, 0, 2);
    ASSERT_TRUE(state.HasBoldFace());
    ASSERT_TRUE(state.HasItalicFace());
    state.OnBold();
    EXPECT_TRUE(state.GetBoldState());
    EXPECT_EQ(TextAt(field, 1, P::kBold), KVString(u"true"));
    EXPECT_EQ(TextAt(field, 1, P::kFont), KVString(u"_sans"));
    EXPECT_EQ(TextAt(field, 2, P::kBold), KVString(u"false"));
    // Two device fonts in the selection: each run takes the style and keeps its font.
    Select(field, 1, 5);
    state.OnItalic();
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_EQ(TextAt(field, i, P::kItalic), KVString(u"true")) << i;
    EXPECT_EQ(TextAt(field, 4, P::kFont), KVString(u"_serif"));
    EXPECT_EQ(TextAt(field, 5, P::kItalic), KVString(u"false"));
    // A font no installed family or device knows has no faces.
    EXPECT_FALSE(S::IsDeviceFont(KVString(u"_sansX")));
    EXPECT_TRUE(S::IsDeviceFont(KVString(u"_typewriter")));
}

TEST_F(TextFormatStateTest, ClearFormattingResetsEveryCharacter)
{
    TF& field = Edit("abcdefghij");
    Select(field, 0, 10);
    state.SetControlSizeText(KVString(u"30"));
    state.OnFontSize();
    Select(field, 2, 5);
    state.OnClearFormatting();
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(NumberAt(field, i, P::kSize), 12) << i;
}

TEST_F(TextFormatStateTest, TextBlockBackgroundAndBorder)
{
    TF& field = Edit("abc");
    // Editing shows the field on its background.
    const bool off = state.IsBackgroundOff();
    state.OnNoBackground();
    EXPECT_NE(state.IsBackgroundOff(), off);
    state.OnNoBackground();
    EXPECT_EQ(state.IsBackgroundOff(), off);
    if (!off)
        state.OnNoBackground();
    ASSERT_TRUE(state.IsBackgroundOff());
    state.OnTextBlockBackground(0x00332211);
    EXPECT_FALSE(state.IsBackgroundOff());
    EXPECT_EQ(GetInt(field, TF::kBackgroundColor), 0x112233);
    EXPECT_EQ(field.GetBackgroundColorWord(), 0x112233FFu);
    state.OnTextBlockBorder(0x000000FF);
    EXPECT_FALSE(state.IsBorderOff());
    EXPECT_EQ(GetInt(field, TF::kBorderColor), 0xFF0000);
    EXPECT_EQ(field.GetBorderColorWord(), 0xFF0000FFu);
    state.OnNoBorder();
    EXPECT_TRUE(state.IsBorderOff());
}

TEST(TextFaceChoiceTest, FacesWithTheirFallbacks)
{
    // Slots present as a mask: 1 bold, 2 bold italic, 4 italic, 8 regular.
    struct Case {
        int present;
        bool bold, italic;
        int chosen;  // slot, -1 none
    };
    using F = KVFontFamily;
    const Case cases[] = {
        {15, false, false, F::kRegular}, {15, true, false, F::kBold},       {15, false, true, F::kItalic},
        {15, true, true, F::kBoldItalic}, {8, true, true, F::kRegular},      {9, true, true, F::kBold},
        {10, true, true, F::kRegular},    {1, false, false, F::kBold},       {5, false, false, F::kItalic},
        {7, false, false, F::kBoldItalic}, {3, false, false, F::kBoldItalic}, {0, true, false, -1},
        {13, true, true, F::kRegular},
    };
    for (const Case& c : cases) {
        F family;
        KVFont fonts[4];
        for (int slot = 0; slot < 4; ++slot)
            if (c.present & (1 << slot))
                family.SetFace(static_cast<F::Slot>(slot), fonts[slot]);
        KVFont* face = KVStageTextFormatState::ChooseFace(family, c.bold, c.italic);
        const int chosen = [&] {
            for (int slot = 0; slot < 4; ++slot)
                if (face && face == family.GetFace(static_cast<F::Slot>(slot)))
                    return slot;
            return -1;
        }();
        EXPECT_EQ(chosen, c.chosen) << c.present << " " << c.bold << c.italic;
    }
}

} // namespace
} // namespace kvtest
