// Tooltip texts, cursors by id, web addresses, window timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QObject>

#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowTimers.h"

namespace {

TEST(ToolTipTest, TitleInBoldDescriptionBelowBothEscaped)
{
    struct Case {
        const char* title;
        const char* description;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", ""},
        {"Font", "", "<b>Font</b>"},
        {"", "Change the font", "<p style='white-space:pre-wrap'>Change the font</p>"},
        {"Bold", "Make <b> text\nbold", "<b>Bold</b><p style='white-space:pre-wrap'>Make &lt;b&gt; text<br>bold</p>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvp::ToolTipText(c.title, c.description).toStdString(), c.expected) << c.title;
}

TEST(CursorsTest, IdsAndPointerKindsChooseShapes)
{
    const std::pair<uint32_t, Qt::CursorShape> ids[] = {
        {324, Qt::PointingHandCursor}, {326, Qt::ClosedHandCursor}, {339, Qt::IBeamCursor}, {1, Qt::ArrowCursor},
        {329, Qt::SizeBDiagCursor},    {330, Qt::SizeVerCursor},    {331, Qt::SizeFDiagCursor}, {336, Qt::SizeHorCursor},
        {387, Qt::SizeAllCursor}};
    for (const auto& [id, shape] : ids)
        EXPECT_EQ(kvp::CursorById(id).shape(), shape) << id;
    const std::pair<int, Qt::CursorShape> kinds[] = {
        {1, Qt::PointingHandCursor}, {2, Qt::ClosedHandCursor}, {3, Qt::IBeamCursor}, {0, Qt::ArrowCursor},
        {7, Qt::ArrowCursor}};
    for (const auto& [kind, shape] : kinds)
        EXPECT_EQ(kvp::CursorForPointerKind(kind).shape(), shape) << kind;
}

TEST(ShellOpenTest, OnlyHttpAndHttpsAddressesAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/", true}, {"https://example.org/a?b=c", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"ftp://example.org/", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"example.org", false},        {"http://", false},          {"", false},
    };
    for (const auto& [address, web] : cases) {
        EXPECT_EQ(kvp::IsWebAddress(address), web) << address;
        if (!web) {
            EXPECT_FALSE(kvp::OpenWebAddress(address)) << address;
        }
    }
    EXPECT_FALSE(kvp::OpenLocalPage("https://example.org/"));
}

TEST(VirtualKeysTest, KeysMapToTheirVirtualKeyCodes)
{
    const std::pair<int, uint16_t> cases[] = {
        {Qt::Key_A, 0x41},     {Qt::Key_Z, 0x5A},   {Qt::Key_0, 0x30},     {Qt::Key_F1, 0x70},  {Qt::Key_F12, 0x7B},
        {Qt::Key_Left, 0x25},  {Qt::Key_Down, 0x28}, {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
        {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D}, {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20},
        {Qt::Key_Shift, 0x10}, {Qt::Key_Minus, 0xBD}, {Qt::Key_unknown, 0},   {Qt::Key_Eacute, 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(kvp::VirtualKeyFromQtKey(key), code) << std::hex << key;
}

TEST(WindowTimersTest, TimersFireByIdUntilKilled)
{
    QObject owner;
    std::vector<uint32_t> fired;
    kvp::WindowTimers timers(&owner, [&](uint32_t id) { fired.push_back(id); });
    timers.SetTimer(100, 1);
    EXPECT_TRUE(timers.IsRunning(100));
    QElapsedTimer clock;
    clock.start();
    while (fired.empty() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), 100u);
    EXPECT_TRUE(timers.KillTimer(100));
    EXPECT_FALSE(timers.IsRunning(100));
    EXPECT_FALSE(timers.KillTimer(100));
    fired.clear();
    QApplication::processEvents();
    EXPECT_TRUE(fired.empty());
}

} // namespace
