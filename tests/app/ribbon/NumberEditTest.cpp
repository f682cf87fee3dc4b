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
