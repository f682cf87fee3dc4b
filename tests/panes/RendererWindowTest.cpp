// The renderer window: the empty movie it starts with, the built-in movie, the movie's play and
// pause buttons and keys inside a dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "panes/KVAppRendererWindow.h"
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

// Draws a filled square clip named `name` on the window's empty movie at (x, y) pixels.
void AddSquareClip(KVAppRendererWindow& window, const char16_t* name, double x, double y, double depth)
{
    KVRenderer& player = *window.GetRenderer();
    KVActionRuntime& runtime = player.GetRuntime();
    KVRenderActionObject clip;
    runtime.CallMethodByName(*window.GetRootClip(), KVString(u"createEmptyMovieClip"),
                             {KVRenderActionObject(KVString(name)), KVRenderActionObject(depth)}, &clip);
    KVRenderActionObject* target = clip.Dereference();
    ASSERT_NE(target, nullptr);
    KVRenderActionObject ignored;
    runtime.CallMethodByName(*target, KVString(u"beginFill"), {KVRenderActionObject(0x3060C0)}, &ignored);
    const double corners[][2] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}, {x, y}};
    runtime.CallMethodByName(*target, KVString(u"moveTo"),
                             {KVRenderActionObject(corners[0][0]), KVRenderActionObject(corners[0][1])}, &ignored);
    for (int i = 1; i < 5; ++i)
        runtime.CallMethodByName(*target, KVString(u"lineTo"),
                                 {KVRenderActionObject(corners[i][0]), KVRenderActionObject(corners[i][1])}, &ignored);
    runtime.CallMethodByName(*target, KVString(u"endFill"), {}, &ignored);
}

TEST(RendererWindowTest, ANewWindowShowsTheEmptyWhiteMovieWithoutATimer)
{
    KVAppRendererWindow window;
    window.resize(400, 300);
    window.show();
    EXPECT_EQ(window.GetMovieWidth(), 800);
    EXPECT_EQ(window.GetMovieHeight(), 600);
    EXPECT_FALSE(window.IsTimerRunning());
    EXPECT_FALSE(window.IsPlaying());
    EXPECT_EQ(window.GetRenderer()->GetViewRect().Width(), 400) << "scaled to the window";
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(390, 290), qRgb(255, 255, 255));
}

TEST(RendererWindowTest, ReloadMoviePlaysTheBuiltInMovieAtItsFrameSize)
{
    KVAppRendererWindow window;
    window.resize(200, 100);
    window.ReloadMovie();
    const KVRect& frame = window.GetRenderer()->GetFrameRect();
    EXPECT_EQ(window.GetMovieWidth(), frame.Width() / 20);
    EXPECT_EQ(window.GetMovieHeight(), frame.Height() / 20);
    EXPECT_GT(window.GetMovieWidth(), 0);
    EXPECT_TRUE(window.IsTimerRunning());
    EXPECT_TRUE(window.IsPlaying());
    EXPECT_EQ(window.GetRootSprite(), nullptr);
}

TEST(RendererWindowTest, TheMoviesPauseAndPlayButtonsStopAndRestartTheTimer)
{
    KVAppRendererWindow window;
    window.resize(800, 600);
    window.show();
    AddSquareClip(window, u"mPauseButton", 10, 10, 1);
    AddSquareClip(window, u"mPlayButton", 100, 10, 2);
    window.Play();
    ASSERT_TRUE(window.IsTimerRunning());

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_FALSE(window.IsTimerRunning());
    EXPECT_FALSE(window.IsPlaying());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_FALSE(window.IsPlaying()) << "pause while paused changes nothing";
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 30));
    EXPECT_TRUE(window.IsTimerRunning());
    EXPECT_TRUE(window.IsPlaying());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(400, 400));
    EXPECT_TRUE(window.IsPlaying()) << "a release elsewhere changes nothing";
}

TEST(RendererWindowTest, InsideADialogTheWindowGetsArrowKeysAndTab)
{
    QDialog dialog;
    auto* window = new KVAppRendererWindow(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(window);
    layout->addWidget(edit);
    dialog.resize(300, 300);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    window->setFocus();
    ASSERT_TRUE(window->hasFocus());
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->GetRenderer()->GetLastKeyCode(), 9);
    EXPECT_TRUE(window->hasFocus()) << "Tab did not move the focus";
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(window->GetRenderer()->GetLastKeyCode(), 37);
}

} // namespace
