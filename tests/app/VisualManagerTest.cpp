// The looks: which manager each look id installs, the palettes and the fills.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

#include "app/KVAppGradients.h"
#include "app/KVAppLooks.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManager.h"
#include "app/KVAppVisualManagerAqua.h"
#include "app/KVAppVisualManagerBlack.h"
#include "app/KVAppVisualManagerSilver.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "platform/ui/VisualManager.h"

namespace {

TEST(VisualManagerTest, LookIdsInstallTheirManagersAndOnlyTheDarkLooksSwitchThePicture)
{
    struct Case {
        uint32_t look;
        const char* kind;
        bool pictureAfter;
    };
    const Case cases[] = {
        {9109, "dark", false}, {9110, "dark", true},     {9111, "black", false}, {9112, "black", true},
        {9113, "aqua", true},  {9114, "silver", true},   {9100, "framework", true}, {9105, "framework", true},
        {9150, "framework", true},
    };
    for (const Case& c : cases) {
        bool picture = true;
        auto manager = CreateLookManager(c.look, picture);
        std::string kind = "framework";
        if (dynamic_cast<KVAppVisualManagerSilver*>(manager.get()))
            kind = "silver";
        else if (dynamic_cast<KVAppVisualManagerAqua*>(manager.get()))
            kind = "aqua";
        else if (dynamic_cast<KVAppVisualManagerBlack*>(manager.get()))
            kind = "black";
        else if (dynamic_cast<KVAppVisualManager*>(manager.get()))
            kind = "dark";
        EXPECT_EQ(kind, c.kind) << c.look;
        EXPECT_EQ(picture, c.pictureAfter) << c.look;
    }
}

TEST(VisualManagerTest, PalettesGiveTheFaceAndTitleColoursOfEachLook)
{
    EXPECT_EQ(KVAppVisualManager().GetFaceColor(), 0x845030u);
    EXPECT_EQ(KVAppVisualManager().GetTitleSecondColor(), 0x603018u);
    EXPECT_EQ(KVAppVisualManagerBlack().GetFaceColor(), 0x848080u);
    EXPECT_EQ(KVAppVisualManagerBlack().GetDefaultDarkening(), 0);
    EXPECT_EQ(KVAppVisualManager().GetDefaultDarkening(), 20);
    EXPECT_EQ(KVAppVisualManagerAqua().GetFaceColor(), RefFromColor(kvp::VisualManager::BarFaceColor()));
    EXPECT_EQ(KVAppVisualManagerSilver().GetFaceColor(), RefFromColor(kvp::VisualManager::InactiveCaptionColor()));
    EXPECT_EQ(KVAppVisualManagerSilver().GetPalette().progress[0], 0x69BDFFu);
    EXPECT_EQ(KVAppVisualManagerAqua().GetPalette().paneAccents[0], 0x55B38Eu);
    EXPECT_EQ(KVAppVisualManagerAqua().GetTitleSecondColor(),
              Darken90(RefFromColor(kvp::VisualManager::ActiveCaptionColor())));
}

TEST(VisualManagerTest, NinetyPercentTruncatesEachChannel)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xFFFFFF, 0xE5E5E5}, {0x000000, 0x000000}, {0x0A0B0C, 0x09090A}, {0x010203, 0x000102}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Darken90(in), out) << std::hex << in;
}

TEST(VisualManagerTest, AquaProgressBarFillsItsInsetRectangleInProportion)
{
    QImage image(110, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        KVAppVisualManagerAqua().DrawProgressBar(painter, image.rect(), 0, 100, 50);
    }
    const QRgb empty = qRgb(0xD9, 0xE5, 0xC7);  // progress colour 1, 0xC7E5D9
    EXPECT_EQ(image.pixel(2, 15), qRgb(255, 255, 255));  // outside the 5-pixel inset
    EXPECT_NE(image.pixel(20, 15), empty);                // filled half
    EXPECT_EQ(image.pixel(90, 15), empty);                // unfilled half
}

TEST(VisualManagerTest, TheDarkLookFillsWindowsWithTheFaceToTitleGradient)
{
    QImage image(10, 100, QImage::Format_RGB32);
    QWidget window;
    {
        QPainter painter(&image);
        KVAppVisualManager().FillWindowBackground(painter, image.rect(), 0, false);
    }
    EXPECT_NEAR(qBlue(image.pixel(5, 0)), 0x84, 3);  // face 0x845030 at the top
    EXPECT_NEAR(qBlue(image.pixel(5, 99)), 0x60, 3);  // title colour 0x603018 at the bottom
}

TEST(VisualManagerTest, TheLooksWithPictureShowBitmap452BehindWindowsAndBars)
{
    const KVAppVisualManager withPicture(true);
    const QImage& picture = withPicture.BackgroundPicture();
    ASSERT_FALSE(picture.isNull()) << "the program carries the picture";
    EXPECT_EQ(picture.size(), QSize(KVAppVisualManager::kBackBufferWidth, KVAppVisualManager::kBackBufferHeight));

    // A pane 30 pixels into its frame shows the part of the picture behind it.
    QWidget frame;
    frame.resize(200, 200);
    auto* pane = new QWidget(&frame);
    pane->setGeometry(30, 40, 50, 50);
    QImage painted(50, 50, QImage::Format_RGB32);
    {
        QPainter painter(&painted);
        withPicture.FillBarBackground(painter, painted.rect(), *pane);
    }
    QImage windowFill(50, 50, QImage::Format_RGB32);
    {
        QPainter painter(&windowFill);
        withPicture.FillWindowBackground(painter, windowFill.rect(), 0, false);
    }
    QImage plain(50, 50, QImage::Format_RGB32);
    {
        QPainter painter(&plain);
        KVAppVisualManager(false).FillWindowBackground(painter, plain.rect(), 0, false);
    }
    // The window fill (no window known: the picture's corner) is the picture, lightened at its
    // edge lines only; the plain look keeps its gradient.
    EXPECT_EQ(windowFill.pixel(25, 25), picture.pixel(25, 25));
    EXPECT_NE(windowFill, plain);
    // The bar's overlay is translucent over the picture behind the pane, so the bar differs
    // from the same fill at the picture's corner only where the picture does.
    QImage corner(50, 50, QImage::Format_RGB32);
    {
        QPainter painter(&corner);
        withPicture.FillBarBackground(painter, corner.rect(), frame);
    }
    EXPECT_EQ(painted == corner, picture.copy(30, 40, 50, 50) == picture.copy(0, 0, 50, 50));
}

TEST(VisualManagerTest, StatusBarAndRibbonTabTextsReadOnEveryLooksBackground)
{
    auto meanLightness = [](const QImage& image) {
        long long total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += QColor::fromRgb(image.pixel(x, y)).lightness();
        return static_cast<int>(total / (static_cast<long long>(image.width()) * image.height()));
    };
    for (uint32_t lookId : {9109u, 9110u, 9111u, 9112u, 9113u, 9114u, 9100u}) {
        bool picture = true;
        kvp::VisualManagerHolder looks;
        looks.Install(CreateLookManager(lookId, picture));

        QWidget frame;
        frame.resize(900, 300);
        auto* status = new KVAppStatusBar(looks, {}, &frame);
        status->setGeometry(0, 270, 900, 26);
        status->FollowLook();
        const int statusBackground = meanLightness(status->grab().toImage());
        const int statusText = status->palette().color(QPalette::WindowText).lightness();
        EXPECT_GE(std::abs(statusText - statusBackground), 100)
            << "look " << lookId << ": status text " << statusText << " on " << statusBackground;

        auto* ribbon = new KVAppRibbonBar(&frame, &looks);
        ribbon->setGeometry(0, 0, 900, 140);
        const QImage bar = ribbon->grab().toImage();
        // The tab row lies along the top of the bar.
        const int tabBackground = meanLightness(bar.copy(0, 0, bar.width(), 22));
        const int tabText = ribbon->TabTextColor().lightness();
        EXPECT_GE(std::abs(tabText - tabBackground), 100)
            << "look " << lookId << ": tab text " << tabText << " on " << tabBackground;
    }
}

} // namespace
