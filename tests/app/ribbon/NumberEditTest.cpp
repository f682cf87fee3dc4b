// The number edits: what they take as typed, what they refuse, and the two-decimal form.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "app/ribbon/KVFloatKeyStrokeEdit.h"
#include "app/ribbon/KVIntegerKeyStrokeEdit.h"

namespace {

TEST(NumberEdit, PrefixesOfNumbers)
{
    const struct {
        const char16_t* text;
        bool accepted;
    } cases[] = {
        {u"", true},       {u"-", true},      {u"+", true},     {u".", true},        {u"-.", true},
        {u"-.5", true},    {u"-.5e", true},   {u"-.5e-", true}, {u"-.5e-3", true},   {u"12.50", true},
        {u"1D+7", true},   {u"3E", true},     {u"e", false},    {u"-e", false},      {u".e", false},
        {u"1.2.3", false}, {u"1e5e", false},  {u"--1", false},  {u"1-", false},      {u"1e5.", false},
        {u"abc", false},   {u" 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVFloatKeyStrokeEdit::IsNumberPrefix(c.text), c.accepted) << QString::fromUtf16(c.text).toStdString();
}

TEST(NumberEdit, TwoDecimalForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.05, "0.05"}, {12.5, "12.50"}, {-3, "-3.00"}, {0.5, "0.50"}, {0.004, "0.00"},
        {100, "100.00"}, {-0.25, "-0.25"}, {1234.567, "1234.57"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVFloatKeyStrokeEdit::FormatValue(c.value), c.text) << c.value;
}

TEST(NumberEdit, TypingIntoTheEdits)
{
    KVFloatKeyStrokeEdit number;
    QTest::keyClicks(&number, QStringLiteral("-.5e-3"));
    EXPECT_EQ(number.text(), QStringLiteral("-.5e-3"));
    EXPECT_DOUBLE_EQ(number.GetValue(), -0.0005);
    number.clear();
    QTest::keyClicks(&number, QStringLiteral("e"));
    EXPECT_EQ(number.text(), QString());
    QTest::keyClicks(&number, QStringLiteral("2x.5"));
    EXPECT_EQ(number.text(), QStringLiteral("2.5"));
    EXPECT_TRUE(number.SetValue(12.5));
    EXPECT_EQ(number.text(), QStringLiteral("12.50"));

    KVIntegerKeyStrokeEdit integer;
    int returns = 0;
    integer.SetReturnHandler([&] { ++returns; });
    QTest::keyClicks(&integer, QStringLiteral("12a-3456789"));
    EXPECT_EQ(integer.text(), QStringLiteral("12345678"));  // the ninth digit is refused
    QTest::keyClick(&integer, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

} // namespace

#include <QtTest/QTest>

#include "app/ribbon/KVAppButton.h"
#include "app/ribbon/KVSimpleEdit.h"
#include "app/ribbon/KVSpinButtonControl.h"

namespace {

TEST(SpinControl, DraggingMovesByThePixelsAndStopsOrWrapsAtTheEnds)
{
    const struct {
        int start, startY, currentY, minimum, maximum;
        bool wrap;
        int position;
    } cases[] = {
        {50, 20, 10, 0, 100, false, 60},   {95, 20, 10, 0, 100, false, 100}, {5, 20, 30, 0, 100, false, 0},
        {95, 20, 10, 0, 100, true, 0},     {5, 20, 30, 0, 100, true, 100},   {50, 20, 20, 0, 100, false, 50},
        {0, 11, 1, -100, 100, false, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVSpinButtonControl::DragPosition(c.start, c.startY, c.currentY, c.minimum, c.maximum, c.wrap),
                  c.position);

    // Dragged 10 pixels up from the middle; the owner hears press, drags and release.
    KVSpinButtonControl spin;
    spin.resize(16, 22);
    spin.SetRange(0, 4096);
    spin.SetPos(100);
    std::vector<int> codes;
    spin.SetNotify([&](int code) { codes.push_back(code); });
    auto send = [&](QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(8, y), QPointF(8, y), button, held, {});
        QApplication::sendEvent(&spin, &event);
    };
    send(QEvent::MouseMove, 11, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(spin.IsDragging());
    send(QEvent::MouseButtonPress, 11, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(spin.GetPos(), 110);
    EXPECT_EQ(codes, (std::vector<int>{KVSpinButtonControl::kPressed, KVSpinButtonControl::kDragged,
                                       KVSpinButtonControl::kReleased}));
}

TEST(AppButton, PressesChangeTheCheckStateByKind)
{
    const struct {
        int type, state, after;
    } cases[] = {
        {KVAppButton::kCheckBox, 0, 1},   {KVAppButton::kAutoCheckBox, 1, 0}, {KVAppButton::kCheckBox, 2, 2},
        {KVAppButton::kRadio, 0, 1},      {KVAppButton::kAutoRadio, 1, 1},    {KVAppButton::kThreeState, 2, 1},
        {KVAppButton::kAutoThreeState, 0, 1}, {KVAppButton::kPush, 0, 0},     {7, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVAppButton::PressedState(c.type, c.state), c.after) << c.type << " " << c.state;

    KVAppButton button(nullptr, 4242, KVAppButton::kThreeState);
    button.resize(80, 24);
    std::vector<uint32_t> sent;
    button.SetCommandHandler([&](uint32_t id) { sent.push_back(id); });
    button.SetCheckState(2);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(button.GetCheckState(), 1);
    EXPECT_EQ(sent, (std::vector<uint32_t>{4242}));
    // A push button keeps no check state.
    KVAppButton push(nullptr, 1, KVAppButton::kPush);
    push.SetCheckState(1);
    EXPECT_EQ(push.GetCheckState(), 0);
}

TEST(AppButton, TextAndPicturePlacement)
{
    KVAppButton button(nullptr, 1, KVAppButton::kPush);
    const QSize size(100, 40), text(30, 12), image(16, 16);
    KVAppButton::Placement place = button.Place(size, text, image);
    EXPECT_EQ(place.text, QPoint(18, 13));
    EXPECT_EQ(place.image, QPoint(2, 11));
    button.centred = true;
    place = button.Place(size, text, image);
    EXPECT_EQ(place.text, QPoint(16 + 5 + (100 - 16 - 5 - 30) / 2, 13));
    EXPECT_EQ(place.image, QPoint((100 - 30 - 16 - 5) / 2, 11));
    button.textUnderImage = true;
    place = button.Place(size, text, image);
    EXPECT_EQ(place.text, QPoint(35, (40 - 12 - 16) / 2 + 16 - 1));
    EXPECT_EQ(place.image, QPoint(42, (40 - 12 - 16) / 2 - 1));
}

TEST(SimpleEdit, ReturnTellsTheOwnerAndSelectsTheText)
{
    KVSimpleEdit edit;
    int returns = 0;
    edit.SetReturnHandler([&] { ++returns; });
    QTest::keyClicks(&edit, QStringLiteral("Wide"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Wide"));
}

} // namespace
