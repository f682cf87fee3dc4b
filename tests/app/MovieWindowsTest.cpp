// Windows that show built-in movies: the splash picture, the movie window, the about box,
// and the shell's small windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include "app/KVAboutDlg.h"
#include "app/KVAppInterfaceFonts.h"
#include "app/KVAppMovieWindow.h"
#include "app/KVAppSplash.h"
#include "app/KVAppTabbedPane.h"
#include "app/KVAppTitleWindow.h"
#include "app/KVAppVisualManager.h"
#include "platform/ui/ModalRunner.h"
#include "player/core/KVRenderer.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace {

TEST(SplashTest, ThePictureIsAFractionOfTheScreenWithTheMoviesAspect)
{
    struct Case {
        int screen, width, height;
        QSize expected;
    };
    const Case cases[] = {
        {1920, 550, 400, QSize(498, 362)},
        {1920, 400, 400, QSize(498, 498)},
        {1280, 550, 400, QSize(332, 241)},
        {1920, 550, 0, QSize(550, 0)},  // height 0 keeps the movie's own size
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVAppSplash::PictureSize(c.screen, c.width, c.height), c.expected) << c.screen << " " << c.width;
}

TEST(SplashTest, OnAScaledScreenThePictureHoldsTheScreensDevicePixels)
{
    const KVAppVersion version = KVAppVersion::FromTexts("2011.00.402", "2011.00.402");
    QImage plain;
    QImage scaled;
    bool transparent = false;
    ASSERT_TRUE(KVAppSplash::RenderPicture(version, QSize(1600, 1000), 1, plain, transparent));
    EXPECT_EQ(plain.size(), KVAppSplash::PictureSize(1600, 640, 360));
    // A 1600x1000 screen at twice the scale is 800x500 logical pixels.
    ASSERT_TRUE(KVAppSplash::RenderPicture(version, QSize(800, 500), 2, scaled, transparent));
    EXPECT_EQ(plain.devicePixelRatio(), 1);
    EXPECT_EQ(scaled.devicePixelRatio(), 2);
    const QSize logical = KVAppSplash::PictureSize(800, 640, 360);  // the splash movie's frame
    EXPECT_EQ(scaled.deviceIndependentSize().toSize(), logical);
    EXPECT_EQ(scaled.size(), logical * 2) << "drawn at the device pixels, not stretched to them";
}

TEST(SplashTest, TheSplashShowsItsShapedMovieAndClosesCleanly)
{
    KVAppSplash::SetShowSplash(false);
    KVAppSplash::ShowSplash(KVAppVersion::FromTexts("2011.00.402", "2011.00.402"));
    EXPECT_EQ(KVAppSplash::GetSplash(), nullptr);
    KVAppSplash::CloseSplash(nullptr);  // nothing shown: nothing to do

    KVAppSplash::SetShowSplash(true);
    KVAppSplash::ShowSplash(KVAppVersion::FromTexts("2011.00.402", "2011.00.402"));
    ASSERT_TRUE(KVAppSplash::GetSplash());
    const QImage& picture = KVAppSplash::GetSplash()->GetPicture();
    EXPECT_GT(picture.width(), 0);
    // The window is shaped exactly when the picture has pixels that are not opaque. (The movie's
    // stage fills the corners of its rounded card, so today the picture is opaque throughout.)
    bool anyTranslucent = false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height() && !anyTranslucent; ++y)
        for (int x = 0; x < argb.width() && !anyTranslucent; ++x)
            anyTranslucent = qAlpha(argb.pixel(x, y)) < 255;
    EXPECT_EQ(KVAppSplash::GetSplash()->HasTransparency(), anyTranslucent);
    KVAppSplash::CloseSplash(nullptr);
    EXPECT_EQ(KVAppSplash::GetSplash(), nullptr);
}

TEST(MovieWindowTest, AMissingMovieLeavesAnEmptyStageThatPlays)
{
    KVAppMovieWindow window;
    EXPECT_FALSE(window.LoadMovie(9999));
    EXPECT_EQ(window.GetMovieSize(), QSize(550, 400));
    window.resize(window.GetMovieSize());
    window.Start();
    EXPECT_TRUE(window.IsPlaying());
    window.Step();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));  // the empty stage's white
    window.Stop();
    EXPECT_FALSE(window.IsPlaying());
}

TEST(MovieWindowTest, ABuiltInMovieTakesItsFrameSize)
{
    KVAppMovieWindow window;
    EXPECT_TRUE(window.LoadMovie(376));  // the content placeholder
    EXPECT_EQ(window.GetMovieSize(), QSize(40, 40));
    window.SetViewSize(QSize(40, 30));
    EXPECT_EQ(window.GetPlayer().GetViewRect().Width(), 40);
}

// A 10 px button clip starts 200 px to the right and jumps under the still pointer at (5, 5) on
// the frame after the one that saw the pointer arrive: the window's cursor becomes the pointing
// hand without the pointer moving again. The jump waits for the pointer, not for a time: the
// window plays by the wall clock, and a loaded machine can reach any frame before the pointer.
TEST(MovieWindowTest, TheHandFollowsAButtonThatMovesUnderAStillPointer)
{
    using kvtest::ActionAssembler;
    using kvtest::Int;
    using kvtest::Str;
    kvtest::TestMovie movie(1);
    movie.root->SetFrameRate(2 << 8);
    movie.NewSquare(1, 200);
    KVRenderSpriteDef* pad = movie.NewSprite(2, 1);
    kvtest::TestMovie::Place(pad, 0, 1, 1, "");
    kvtest::TestMovie::Place(movie.root, 0, 2, 1, "pad", 4000, 0);
    ActionAssembler moveUnder;
    moveUnder.Push({Str("seen")}).Op("GetVariable").Op("Not").Branch("If", "look")
        .Push({Str("pad")}).Op("GetVariable").Push({Str("_x"), Int(0)}).Op("SetMember")
        .Label("look")
        .Push({Str("seen"), Str("_xmouse")}).Op("GetVariable").Push({Int(0)}).Op("Greater").Op("SetVariable");
    ActionAssembler script;
    script.Push({Str("pad")}).Op("GetVariable").Push({Str("onRelease")}).DefineFunction("", {}, ActionAssembler())
        .Op("SetMember")
        .Push({Str("onEnterFrame")}).DefineFunction("", {}, moveUnder).Op("SetVariable");
    kvtest::TestMovie::Script(movie.root, 0, script);

    KVAppMovieWindow window;
    KVRenderer& player = window.GetPlayer();
    player.SetFrameRect(KVRect(0, 0, 8000, 6000));
    player.LoadDictionary(movie.GetDictionary(), 0);
    window.resize(400, 300);
    window.SetViewSize(QSize(400, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    QElapsedTimer waited;
    waited.start();
    while (!player.GetHandCursor() && waited.elapsed() < 3000) {
        QThread::msleep(20);
        window.Step();
    }
    ASSERT_TRUE(player.GetHandCursor());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
}

TEST(AboutBoxTest, TheOkButtonSpansTheMovieBelowIt)
{
    KVAboutDlg about(nullptr, KVAppVersion::FromTexts("2011.00.402", "2011.00.402"));
    const QSize movie = about.GetMovieWindow()->GetMovieSize();
    EXPECT_EQ(about.GetOkButton()->geometry(), QRect(0, movie.height(), movie.width(), about.GetOkButton()->height()));
    EXPECT_EQ(about.size(), QSize(movie.width(), movie.height() + about.GetOkButton()->height()));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Ostrand 2011"));
    kvp::ModalAnswerer answer([&](QDialog&) {
        about.GetOkButton()->click();
        return 0;
    });
    EXPECT_EQ(about.DoModal(), QDialog::Accepted);
}

TEST(InterfaceFontsTest, EachFontChangesTheOneBefore)
{
    KVAppInterfaceFonts fonts;
    QFont base;
    base.setPixelSize(12);
    fonts.Build(base);
    EXPECT_EQ(fonts.GetFont(0).pixelSize(), 12);
    EXPECT_EQ(fonts.GetFont(3).weight(), QFont::Bold);
    EXPECT_TRUE(fonts.GetFont(4).italic());
    EXPECT_FALSE(fonts.GetFont(6).italic());
    EXPECT_EQ(fonts.GetFont(6).pixelSize(), 15);
    EXPECT_EQ(fonts.GetFont(13).pixelSize(), 23);
    EXPECT_GT(fonts.GetHeight(13), fonts.GetHeight(0));
}

TEST(TabbedPaneTest, TheCaptionHasPinAndMenuButtonsAndNoClose)
{
    KVAppTabbedPane pane(QStringLiteral("Gallery"));
    pane.setWidget(new QWidget);
    EXPECT_FALSE(pane.features() & QDockWidget::DockWidgetClosable);
    pane.GetPinButton()->click();
    EXPECT_TRUE(pane.IsFolded());
    EXPECT_TRUE(pane.widget()->isHidden());
    pane.GetPinButton()->click();
    EXPECT_FALSE(pane.IsFolded());
}

TEST(TitleWindowTest, TheStripShowsTheTitleGradientOfTheDarkLook)
{
    kvp::VisualManagerHolder looks;
    looks.Install(std::make_unique<KVAppVisualManager>());
    KVAppTitleWindow title(looks);
    title.resize(20, 40);
    const QImage shot = title.grab().toImage();
    EXPECT_NEAR(qBlue(shot.pixel(5, 0)), 0x84, 4);
    EXPECT_NEAR(qBlue(shot.pixel(5, 39)), 0x60, 4);
}

} // namespace
