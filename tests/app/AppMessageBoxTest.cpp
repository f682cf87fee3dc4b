// The application's message box, the optional messages and the terms-of-use dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "app/KVAppMessageBox.h"
#include "app/KVAppTermsOfUseDialog.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "platform/ui/ModalRunner.h"

namespace {

TEST(AppMessageBoxTest, EachTemplateHasItsButtonsAndEachButtonEndsWithItsId)
{
    const std::pair<uint32_t, std::vector<int>> templates[] = {
        {9670, {1, 2}}, {9671, {1}}, {9672, {3, 4, 5}}, {9673, {6, 7, 2}},
        {9674, {2, 2010, 11}}, {9675, {6, 7}}, {9676, {4, 2}},
    };
    for (const auto& [id, buttons] : templates) {
        for (int button : buttons) {
            KVAppMessageBox box(id, nullptr, "Text", "Warning", KVAppMessageBox::kIconExclamation, false);
            kvp::ModalAnswerer answer([&](QDialog&) {
                box.GetButton(button)->click();
                return 0;
            });
            EXPECT_EQ(box.DoModal(), button) << id;
        }
        KVAppMessageBox box(id, nullptr, "Text", "Warning", KVAppMessageBox::kIconExclamation, false);
        EXPECT_TRUE(box.GetButton(buttons.front())->isDefault());
        EXPECT_EQ(box.GetButton(99), nullptr);
    }
}

TEST(AppMessageBoxTest, LongTextGrowsTheDialogAndMovesCheckBoxAndButtonsShortTextShrinksIt)
{
    KVAppMessageBox shortBox(9670, nullptr, "One line.", "Warning", 0x40, true);
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "A line of the message that goes on for a while.\r\n";
    KVAppMessageBox longBox(9670, nullptr, longText, "Warning", 0x40, true);
    const int growth = longBox.height() - shortBox.height();
    EXPECT_GT(growth, 0);
    EXPECT_EQ(longBox.GetButton(1)->y() - shortBox.GetButton(1)->y(), growth);
    EXPECT_EQ(longBox.GetCheckBox()->y() - shortBox.GetCheckBox()->y(), growth);
    EXPECT_EQ(longBox.GetTextControl()->height() - shortBox.GetTextControl()->height(), growth);
    KVAppMessageBox untouched(9670, nullptr, "", "", 0x40, true);
    EXPECT_LT(shortBox.height(), 211);  // 130 dialog units before it was fitted to its text
    EXPECT_TRUE(shortBox.GetTextControl()->toPlainText().endsWith(QStringLiteral("\n\n")));
}

TEST(AppMessageBoxTest, IconWordChoosesIconAndSoundNoIconMirrorsTheTextMargin)
{
    const std::pair<uint32_t, uint32_t> sounds[] = {{0x20, 0x10}, {0x30, 0x20}, {0x40, 0x30}, {0x50, 0x40}, {531, 0x40}};
    for (const auto& [icon, sound] : sounds) {
        KVAppMessageBox box(9671, nullptr, "t", "c", icon, false);
        EXPECT_EQ(box.GetSoundPlayed(), sound) << icon;
        EXPECT_FALSE(box.GetIcon()->isHidden());
    }
    KVAppMessageBox none(9671, nullptr, "t", "c", 0x10, false);
    EXPECT_TRUE(none.GetIcon()->isHidden());
    EXPECT_EQ(none.GetSoundPlayed(), 0u);
    const QRect text = none.GetTextControl()->geometry();
    EXPECT_EQ(text.x(), none.width() - (text.x() + text.width()));
    EXPECT_TRUE(none.GetCheckBox()->isHidden());
}

TEST(AppMessageBoxTest, EachIconWordShowsItsOwnPictureAndTheProgramsIconsShowThemselves)
{
    auto shown = [](uint32_t word) {
        KVAppMessageBox box(9671, nullptr, "t", "c", word, false);
        return box.GetIcon()->pixmap().toImage();
    };
    // The four system icons differ from each other.
    const QImage hand = shown(0x20), question = shown(0x30), exclamation = shown(0x40), asterisk = shown(0x50);
    for (const QImage* image : {&hand, &question, &exclamation, &asterisk})
        EXPECT_FALSE(image->isNull());
    EXPECT_NE(hand, question);
    EXPECT_NE(question, exclamation);
    EXPECT_NE(exclamation, asterisk);
    EXPECT_NE(hand, asterisk);

    // A word naming one of the program's pictures (the terms-of-use icon 531, here also through
    // its high bits) shows that picture, not a system icon.
    KVAppMessageBox box(9671, nullptr, "t", "c", 531, false);
    const QImage own = KVAppMessageBox::OwnIcon(531, box.GetIcon()->size()).toImage();
    ASSERT_FALSE(own.isNull()) << "the program carries picture 531";
    for (uint32_t word : {531u, 0x10000u | 531u}) {
        const QImage image = shown(word);
        EXPECT_EQ(image, own) << word;
        EXPECT_NE(image, asterisk) << word;
    }
    // A word the program has no picture for leaves the place empty.
    EXPECT_TRUE(shown(9999).isNull());
}

// The application object with a main window, its settings in the test's private folder.
struct WarningFixture : ::testing::Test {
    KVOstrandApp app;
    QWidget mainWindow;
    void SetUp() override
    {
        app.SetMainWindow(&mainWindow);
    }
};

TEST_F(WarningFixture, TickingTheBoxClearsTheBitAndSavesTheFlagsUntickingKeepsIt)
{
    ASSERT_TRUE(app.InitInstance({"--register"}) == false);  // settings without windows
    uint32_t* flags = app.GetWarningFlags();
    *flags = 0xFFFFFFFF;
    {
        kvp::ModalAnswerer answer([](QDialog& dialog) {
            auto& box = static_cast<KVAppMessageBox&>(dialog);
            EXPECT_TRUE(box.GetCheckBox()->isVisible());
            box.GetCheckBox()->click();
            box.GetCheckBox()->click();
            return 1;
        });
        EXPECT_EQ(ShowWarningMessageById(22060, flags, 0x200, 22003, 9671, 0x40), 1);
    }
    EXPECT_EQ(*flags, 0xFFFFFFFFu);
    {
        kvp::ModalAnswerer answer([](QDialog& dialog) {
            auto& box = static_cast<KVAppMessageBox&>(dialog);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Warning"));
            EXPECT_TRUE(box.GetTextControl()->toPlainText().startsWith(QStringLiteral("The actor you selected is locked.")));
            box.GetCheckBox()->click();
            return 1;
        });
        EXPECT_EQ(ShowWarningMessageById(22060, flags, 0x200, 22003, 9671, 0x40), 1);
    }
    EXPECT_EQ(*flags, 0xFFFFFDFFu);
    EXPECT_EQ(app.GetSettingsInt("Warning Flags", 0), 0xFFFFFDFFu);
    // Switched off: nothing is shown any more.
    kvp::ModalAnswerer never([](QDialog&) { return 1; });
    EXPECT_EQ(ShowWarningMessageById(22060, flags, 0x200, 22003, 9671, 0x40), -1);
    EXPECT_EQ(never.GetCount(), 0);
}

TEST_F(WarningFixture, WithoutAMainWindowNothingIsShown)
{
    app.SetMainWindow(nullptr);
    uint32_t flags = 0xFFFFFFFF;
    kvp::ModalAnswerer never([](QDialog&) { return 1; });
    EXPECT_EQ(ShowWarningMessage(0x4, &flags, "text", 22003, 9671, 0x40), -1);
    EXPECT_EQ(never.GetCount(), 0);
}

TEST_F(WarningFixture, TheTermsOfUseComeAgainAfterNoAndStopAfterYes)
{
    uint32_t flags = 0xFFFFFFFF;
    {
        // The question never stands over an empty box: the terms, or why they are missing.
        QString terms;
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            terms = static_cast<KVAppTermsOfUseDialog&>(dialog).GetTermsText();
            static_cast<KVAppTermsOfUseDialog&>(dialog).GetNoButton()->click();
            return 0;
        });
        EXPECT_EQ(ShowWarningMessage(0x8000, &flags, "", 22003, 9675, 0x40), 7);
        EXPECT_FALSE(terms.trimmed().isEmpty());
    }
    EXPECT_EQ(flags & 0x8000, 0x8000u);
    {
        kvp::ModalAnswerer answer([](QDialog& dialog) {
            static_cast<KVAppTermsOfUseDialog&>(dialog).GetYesButton()->click();
            return 0;
        });
        EXPECT_EQ(ShowWarningMessage(0x8000, &flags, "", 22003, 9675, 0x40), 6);
    }
    EXPECT_EQ(flags & 0x8000, 0u);
}

TEST(RtfTextTest, ControlWordsAndHiddenGroupsGoTextAndBreaksStay)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello\par World})", "Hello\nWorld"},
        {R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
        {R"({\rtf1{\*\generator Writer;}Text})", "Text"},
        {R"({\rtf1 caf\'e9 \u8364?})", "caf\xC3\xA9 \xE2\x82\xAC"},
        {R"({\rtf1 unclosed \)", "unclosed "},
        {"", ""},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(RtfToPlainText(rtf), text) << rtf;
}

} // namespace
