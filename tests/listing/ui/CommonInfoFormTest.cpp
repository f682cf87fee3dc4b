// The common information form: settings and the presentation's records, the character count and
// the edit commands routed to the focused field.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include "document/settings/KVSettingNames.h"
#include "listing/ui/KVAppRECommonInfoView.h"
#include "tests/listing/ui/ListingFormFixture.h"

namespace {

using namespace KVAppREFields;

class CommonInfoFormTest : public kvtest::ListingFormTest {
protected:
    void Focus(KVAppREFormView& form, int control)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        form.GetControl(control)->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(CommonInfoFormTest, TheFormStartsFromTheSettingsAndSavesOnlyChangedFields)
{
    Store("ContactName", KVString(u"Ann Lee"));
    Store("ContactEmail", KVString(u"ann@old.example"));
    KVAppRECommonInfoView form;
    form.SetPresentation(m_presentation.get());
    EXPECT_EQ(form.GetText(0), KVString(u"Ann Lee"));

    // The presentation's records replace the settings' texts at load.
    for (const CommonField& field : kCommonFields)
        m_presentation->GetProperty(field.record).m_value = KVString::FromUtf8(std::string(field.settingsKey));
    form.LoadFields();
    form.UpdateData(false);
    EXPECT_FALSE(form.SaveSettings()) << "texts equal to the records";
    EXPECT_EQ(Stored("ContactEmail"), KVString(u"ann@old.example")) << "nothing written";

    form.SetControlText(1122, KVString(u"ann@new.example"));
    EXPECT_TRUE(form.SaveSettings());
    EXPECT_EQ(Stored("ContactEmail"), KVString(u"ann@new.example"));
    EXPECT_EQ(m_presentation->GetProperty(19).m_value, KVString(u"ann@new.example"));
    EXPECT_EQ(Stored("ContactName"), KVString(u"Ann Lee")) << "only the changed field is written";
    EXPECT_EQ(Stored("ContactPhone"), KVString());
    EXPECT_FALSE(form.SaveSettings());
}

TEST_F(CommonInfoFormTest, LineBreaksAreCrLfInTheSettingsAndCrInTheRecords)
{
    KVAppRECommonInfoView form;
    form.SetPresentation(m_presentation.get());
    form.LoadFields();
    form.SetControlText(1133, KVString(u"Staging\r\nPhotography"));
    EXPECT_TRUE(form.SaveSettings());
    EXPECT_EQ(Stored("Services"), KVString(u"Staging\r\nPhotography"));
    EXPECT_EQ(m_presentation->GetProperty(23).m_value, KVString(u"Staging\rPhotography"));
    EXPECT_FALSE(form.SaveSettings()) << "an unchanged two-line text is not written again";

    // A record's single CR shows as a line break and comes back unchanged.
    m_presentation->GetProperty(15).m_value = KVString(u"1 Main St\rSpringfield");
    form.LoadFields();
    form.UpdateData(false);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(form.GetControl(1124))->toPlainText(),
              QStringLiteral("1 Main St\nSpringfield"));
    EXPECT_FALSE(form.SaveSettings());
}

TEST_F(CommonInfoFormTest, TheCountFollowsTheFocusedField)
{
    KVAppRECommonInfoView form;
    Focus(form, 1126);
    EXPECT_EQ(form.GetFocusedField(), 1126);
    EXPECT_EQ(form.GetCountText(), QStringLiteral("  Character Count: 0"));
    QTest::keyClicks(form.GetControl(1126), QStringLiteral("abc"));
    EXPECT_EQ(form.GetCountText(), QStringLiteral("  Character Count: 3"));

    Focus(form, 1124);
    static_cast<QPlainTextEdit*>(form.GetControl(1124))->setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(form.GetCountText(), QStringLiteral("  Character Count: 4")) << "a line break counts as two";

    QLineEdit outside;
    outside.show();
    QApplication::setActiveWindow(&outside);
    outside.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form.GetFocusedField(), -1);
    EXPECT_EQ(form.GetCountText(), QString());
}

TEST_F(CommonInfoFormTest, EditCommandsActOnTheFocusedField)
{
    KVAppRECommonInfoView form;
    form.SetControlText(1128, KVString(u"www.example.com"));
    Focus(form, 1128);
    auto* site = static_cast<QLineEdit*>(form.GetControl(1128));
    EXPECT_TRUE(form.RouteCommand(kEditSelectAll));
    EXPECT_EQ(site->selectedText(), QStringLiteral("www.example.com"));
    QApplication::clipboard()->setText(QStringLiteral("https://example.org"));
    EXPECT_TRUE(form.RouteCommand(kEditPaste));
    EXPECT_EQ(site->text(), QStringLiteral("https://example.org"));
    EXPECT_TRUE(form.RouteCommand(kEditUndo));
    EXPECT_EQ(site->text(), QStringLiteral("www.example.com"));
    kvp::CommandUI undo;
    undo.id = kEditUndo;
    form.RouteUpdate(undo);
    EXPECT_TRUE(undo.enabled.value_or(false));

    // The fields' context menu is the program's "Edit" menu, whose commands are the form's.
    std::unique_ptr<QMenu> menu = form.BuildEditMenu();
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (QAction* item : menu->actions())
        labels << item->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Cu&t\tCtrl+X"), QStringLiteral("&Copy\tCtrl+C"),
                                   QStringLiteral("&Paste\tCtrl+V")}));
    site->selectAll();
    menu->actions()[2]->trigger();
    EXPECT_EQ(site->text(), QStringLiteral("https://example.org"));
}

} // namespace
