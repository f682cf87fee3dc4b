// The information pop-up and the aspect and variation dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "app/ribbon/KVAppDialogEditAspect.h"
#include "app/ribbon/KVAppDialogEditVariation.h"
#include "app/ribbon/KVAppInformationTextWindow.h"
#include "app/ribbon/KVIntegerKeyStrokeEdit.h"
#include "app/ribbon/KVSimpleEdit.h"
#include "app/ribbon/KVSpinButtonControl.h"

namespace {

TEST(InformationText, EmptyTextShowsEmptyAndTheWindowFitsTheText)
{
    QWidget owner;
    KVAppInformationTextWindow window(&owner);
    EXPECT_EQ(window.GetText(), QStringLiteral("Empty"));
    window.SetText(QStringLiteral("00:01.50"));
    const QFontMetrics font(window.font());
    EXPECT_EQ(window.size(), QSize(font.horizontalAdvance(QStringLiteral("00:01.50")) + 6, font.height() + 6));
    window.SetText(QString());
    EXPECT_EQ(window.GetText(), QStringLiteral("Empty"));
}

TEST(EditAspect, TypedSizesAreTakenAsTheyStand)
{
    KVAppDialogEditAspect dialog({QStringLiteral("Wide"), 1024, 576});
    EXPECT_EQ(dialog.GetWidthEdit().text(), QStringLiteral("1024"));
    EXPECT_EQ(dialog.GetHeightSpin().GetPos(), 576);
    dialog.GetWidthEdit().clear();
    QTest::keyClicks(&dialog.GetWidthEdit(), QStringLiteral("5000"));
    // Return in the height edit moves its spin to the typed value.
    dialog.GetHeightEdit().clear();
    QTest::keyClicks(&dialog.GetHeightEdit(), QStringLiteral("0"));
    QTest::keyClick(&dialog.GetHeightEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.GetHeightSpin().GetPos(), 0);
    dialog.GetNameEdit().setText(QStringLiteral("Poster"));
    dialog.accept();
    EXPECT_EQ(dialog.GetAspect().name, QStringLiteral("Poster"));
    EXPECT_EQ(dialog.GetAspect().width, 5000);  // beyond the spin's 4096
    EXPECT_EQ(dialog.GetAspect().height, 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(EditVariation, TheNameComesBackAsEdited)
{
    KVAppDialogEditVariation dialog(QStringLiteral("Summer"));
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Summer"));
    dialog.GetNameEdit().setText(QStringLiteral("Winter"));
    dialog.accept();
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Winter"));
}

} // namespace
