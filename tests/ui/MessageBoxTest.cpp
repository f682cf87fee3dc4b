// Modal dialogs answered by tests, and the plain message box's answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"

namespace {

int ClickButton(QDialog& dialog, const QString& text)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text().remove(u'&') == text) {
            button->click();
            return 0;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
    return 0;
}

TEST(MessageBoxTest, TheAnswererClicksAButtonAndTheBoxGivesItsId)
{
    struct Case {
        kvp::MessageButtons buttons;
        const char* click;
        int expected;
    };
    const Case cases[] = {
        {kvp::MessageButtons::Ok, "OK", kvp::kIdOk},
        {kvp::MessageButtons::OkCancel, "Cancel", kvp::kIdCancel},
        {kvp::MessageButtons::YesNo, "No", kvp::kIdNo},
        {kvp::MessageButtons::YesNoCancel, "Yes", kvp::kIdYes},
        {kvp::MessageButtons::YesNoCancel, "Cancel", kvp::kIdCancel},
    };
    for (const Case& c : cases) {
        QString seenText;
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            seenText = static_cast<QMessageBox&>(dialog).text();
            return ClickButton(dialog, QString::fromUtf8(c.click));
        });
        EXPECT_EQ(kvp::ShowMessageBox(nullptr, "Save?", "Caption", c.buttons), c.expected) << c.click;
        EXPECT_EQ(seenText, QStringLiteral("Save?"));
        EXPECT_EQ(answer.GetCount(), 1);
    }
}

TEST(MessageBoxTest, ClosingTheBoxGivesCancelWhereThereIsOneElseTheFirstButton)
{
    kvp::ModalAnswerer answer([](QDialog&) { return -5; });
    EXPECT_EQ(kvp::ShowMessageBox(nullptr, "t", "c", kvp::MessageButtons::YesNoCancel), kvp::kIdCancel);
    EXPECT_EQ(kvp::ShowMessageBox(nullptr, "t", "c", kvp::MessageButtons::YesNo), kvp::kIdYes);
}

TEST(MessageBoxTest, TheInnermostAnswererAnswersAndTheOuterOneReturnsAfterwards)
{
    kvp::ModalAnswerer outer([](QDialog&) { return kvp::kIdNo; });
    {
        kvp::ModalAnswerer inner([](QDialog&) { return kvp::kIdYes; });
        EXPECT_EQ(kvp::ShowMessageBox(nullptr, "t", "c", kvp::MessageButtons::YesNo), kvp::kIdYes);
        EXPECT_EQ(outer.GetCount(), 0);
    }
    EXPECT_EQ(kvp::ShowMessageBox(nullptr, "t", "c", kvp::MessageButtons::YesNo), kvp::kIdNo);
    EXPECT_EQ(outer.GetCount(), 1);
}

} // namespace
