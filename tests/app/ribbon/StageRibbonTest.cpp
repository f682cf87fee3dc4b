// The ribbon as the stage view reads and fills it: text tools found by command id among the shown
// categories, box texts and colours both ways, and the floating mini toolbar sending the ribbon's
// commands.
#include <QComboBox>
#include <gtest/gtest.h>

#include "app/KVAppRibbonFontComboBox.h"
#include "app/KVAppStageRibbon.h"
#include "app/KVAppTextMiniToolbar.h"
#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "tests/app/ribbon/RibbonFixture.h"

namespace {

using K = KVStageRibbon::Kind;

TEST(StageRibbon, TextToolsAreReadAndFilledByCommandId)
{
    RibbonFixture ribbon;
    KVAppContextCategories contexts(ribbon.bar);
    KVFontFamilyList families;
    for (const char16_t* name : {u"Alpha", u"Beta"}) {
        auto* family = new KVFontFamily;
        family->SetName(KVString(name));
        families.AddSorted(family);
    }
    auto fonts = std::make_shared<KVAppRibbonFontComboBox>(32790, KVAppRibbonFontComboBox::kAllFontTypes, 1, 0);
    fonts->Build(families);
    contexts.SetFontList(fonts);
    ribbon.bar.show();
    contexts.ShowContextCategory(KVAppContextCategories::kTextTools, true);
    // The frame binds the elements it adds to its commands.
    ribbon.bar.BindCommands(ribbon.frame.GetCommands());
    ribbon.bar.RecalcLayout();
    QApplication::processEvents();

    KVAppStageRibbon stage(ribbon.bar, ribbon.frame.GetCommands());
    EXPECT_EQ(stage.GetKind(32790, true), K::kFontComboBox);
    EXPECT_EQ(stage.GetKind(32791, true), K::kComboBox);
    EXPECT_EQ(stage.GetKind(32789, true), K::kColorButton);
    EXPECT_EQ(stage.GetKind(32941, true), K::kColorButton);
    EXPECT_EQ(stage.GetKind(4242, false), K::kNone);

    // A listed size selects its item; another size goes into the edit part; fonts match in any case.
    auto* size = ribbon.bar.FindElement<KVAppRibbonComboBox>(32791, KVAppRibbonElement::Kind::ComboBox);
    ASSERT_NE(size, nullptr);
    stage.SetText(32791, KVString(u"48"));
    EXPECT_EQ(size->GetItem(size->GetCurSel()), QStringLiteral("48"));
    stage.SetText(32791, KVString(u"61"));
    EXPECT_EQ(size->GetCurSel(), -1);
    EXPECT_EQ(stage.GetText(32791).ToUtf8(), "61");
    EXPECT_EQ(stage.GetListItems(32791).size(), 67u);
    stage.SetText(32790, KVString(u"beta"));
    EXPECT_EQ(stage.GetText(32790).ToUtf8(), "Beta");
    // A font the list lacks, a device font, still shows its name.
    stage.SetText(32790, KVString(u"_sans"));
    EXPECT_EQ(stage.GetText(32790).ToUtf8(), "_sans");
    stage.SetColor(32789, 0x00332211);
    EXPECT_EQ(stage.GetColor(32789), 0x00332211u);

    // Hidden tools are found only when hidden ones are asked for.
    contexts.ShowContextCategory(0, false);
    EXPECT_EQ(stage.GetKind(32941, true), K::kNone);
    EXPECT_EQ(stage.GetKind(32941, false), K::kColorButton);
    contexts.ShowContextCategory(KVAppContextCategories::kTextTools, true);

    // The mini toolbar holds the commands the ribbon has, and its size box sends the ribbon's.
    ribbon.Handle({32791, 32786});
    stage.ShowMiniToolbar({32790, 32791, 32789, 32786, 4242}, KVPoint(20, 20));
    KVAppTextMiniToolbar* mini = stage.GetMiniToolbar();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetCommands(), (std::vector<uint32_t>{32790, 32791, 32789, 32786}));
    EXPECT_TRUE(mini->isVisible());
    auto* box = mini->findChild<QComboBox*>(QStringLiteral("MiniBox32791"));
    ASSERT_NE(box, nullptr);
    box->textActivated(QStringLiteral("20"));
    EXPECT_EQ(ribbon.routed, std::vector<uint32_t>{32791});
    EXPECT_EQ(size->GetEditText(), QStringLiteral("20"));
    mini->hide();
}

} // namespace
