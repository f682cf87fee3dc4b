// The looks: which manager each look id installs, the palettes and the fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QWidget>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "app/CKVAppMenuBar.h"
#include "app/KVAppGradients.h"
#include "app/KVAppLooks.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManager.h"
#include "app/KVAppVisualManagerAqua.h"
#include "app/KVAppVisualManagerBlack.h"
#include "app/KVAppVisualManagerSilver.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/View.h"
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

TEST(VisualManagerTest, StatusBarMenuBarAndRibbonTabTextsReadOnEveryLooksBackground)
{
    auto meanLightness = [](const QImage& image) {
        long long total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += QColor::fromRgb(image.pixel(x, y)).lightness();
        return static_cast<int>(total / (static_cast<long long>(image.width()) * image.height()));
    };
    auto expectReadable = [&](QWidget& bar, QPalette::ColorRole role, const char* what, uint32_t lookId) {
        const int background = meanLightness(bar.grab().toImage());
        const int text = bar.palette().color(role).lightness();
        EXPECT_GE(std::abs(text - background), 100) << "look " << lookId << ": " << what << " text " << text << " on " << background;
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
        expectReadable(*status, QPalette::WindowText, "status", lookId);

        auto* menus = new CKVAppMenuBar(&frame, &looks);
        menus->addMenu(QStringLiteral("&File"));
        menus->setGeometry(0, 240, 900, 24);
        menus->FollowLook();
        expectReadable(*menus, QPalette::ButtonText, "menu", lookId);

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

// The dark look's face is a deep blue; the toolkit's tabs are grey.
bool Bluish(const QImage& row)
{
    long long blue = 0, red = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x) {
            blue += qBlue(row.pixel(x, y));
            red += qRed(row.pixel(x, y));
        }
    return blue > red + 30LL * row.width() * row.height();
}

// Pane captions and the tabs of panes grouped under tabs follow the look: the dark look writes
// its captions in the caption text colour and shades the tabs from its face; the aqua look leaves
// both to the toolkit.
TEST(VisualManagerTest, PaneCaptionsAndPaneTabsTakeTheLooksColours)
{
    for (const auto& [lookId, dark] : {std::pair{9109u, true}, std::pair{9113u, false}}) {
        bool picture = true;
        kvp::VisualManagerHolder looks;
        looks.Install(CreateLookManager(lookId, picture));
        kvp::FrameWindow frame;
        frame.UseFrameLooks(looks);
        frame.resize(600, 400);
        // Panes docked after the frame took the looks.
        QDockWidget* panes[2];
        for (int i = 0; i < 2; ++i) {
            panes[i] = new QDockWidget(i == 0 ? QStringLiteral("Gallery") : QStringLiteral("Sequencer"), &frame);
            panes[i]->setObjectName(panes[i]->windowTitle());
            panes[i]->setWidget(new QWidget);
            frame.addDockWidget(Qt::LeftDockWidgetArea, panes[i]);
        }
        frame.tabifyDockWidget(panes[0], panes[1]);
        frame.show();
        QApplication::processEvents();

        const QImage caption = panes[1]->grab(QRect(0, 0, panes[1]->width(), 18)).toImage();
        int light = 0, darkText = 0;
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x) {
                const int l = QColor::fromRgb(caption.pixel(x, y)).lightness();
                light += l >= 250;
                darkText += l < 80;
            }
        const QColor text = QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
        EXPECT_EQ(light > 10, dark && text.lightness() >= 250) << "look " << lookId;
        EXPECT_EQ(darkText > 10, !dark) << "look " << lookId;

        QTabBar* tabs = nullptr;
        for (QTabBar* each : frame.findChildren<QTabBar*>())
            if (each->parentWidget() == &frame && each->isVisible())
                tabs = each;
        ASSERT_NE(tabs, nullptr) << "look " << lookId;
        EXPECT_EQ(Bluish(tabs->grab().toImage()), dark) << "look " << lookId;
    }
}

// A view's own tab row (the stage's variations) takes the look too, made before or after the
// frame took the looks; a tab row inside a pane keeps the toolkit's style.
TEST(VisualManagerTest, TheViewsOwnTabRowsFollowTheLook)
{
    bool picture = true;
    kvp::VisualManagerHolder looks;
    looks.Install(CreateLookManager(9109, picture));
    kvp::FrameWindow frame;
    auto* early = new kvp::View(nullptr);
    auto* earlyRow = new QTabBar(early);
    frame.AddView(early, "Early");
    frame.UseFrameLooks(looks);
    auto* late = new kvp::View(nullptr);
    frame.AddView(late, "Late");
    auto* pane = new QDockWidget(QStringLiteral("Gallery"), &frame);
    pane->setObjectName(pane->windowTitle());
    auto* paneRow = new QTabBar;
    pane->setWidget(paneRow);
    frame.addDockWidget(Qt::LeftDockWidgetArea, pane);
    frame.resize(600, 400);
    frame.show();
    QApplication::processEvents();
    auto* lateRow = new QTabBar(late);
    for (QTabBar* row : {earlyRow, lateRow, paneRow}) {
        row->addTab(QStringLiteral("Variation 1"));
        row->addTab(QStringLiteral("Variation 2"));
        row->resize(row->sizeHint());
        row->show();
    }
    QApplication::processEvents();
    EXPECT_TRUE(Bluish(earlyRow->grab().toImage()));
    EXPECT_TRUE(Bluish(lateRow->grab().toImage()));
    EXPECT_FALSE(Bluish(paneRow->grab().toImage()));
}

// The fill's colour at a pixel as the painter laid it: the bar's own pixels over white.
QImage FillOf(const kvp::VisualManager& look, const QWidget& bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    look.FillBarBackground(painter, image.rect(), bar);
    return image;
}

QRgb Mix(QRgb under, uint32_t overRef, int alpha)
{
    const QColor over = ColorFromRef(overRef);
    auto channel = [&](int a, int b) { return (a * (255 - alpha) + b * alpha) / 255; };
    return qRgb(channel(qRed(under), over.red()), channel(qGreen(under), over.green()),
                channel(qBlue(under), over.blue()));
}

void ExpectNear(QRgb actual, QRgb expected, const std::string& what)
{
    // The gradient reaches its last colour only at its very end.
    EXPECT_NEAR(qRed(actual), qRed(expected), 6) << what;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 6) << what;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 6) << what;
}

// The dark looks lay their own overlay on the ribbon bar, not the toolbars': the bottom row of
// each bar shows its last overlay colour at the overlay's alpha over the face (picture off).
TEST(VisualManagerTest, RibbonStatusAndToolBarsTakeTheirOwnOverlays)
{
    struct Case {
        uint32_t look;
        int ribbonColour, ribbonAlpha, statusColour, statusAlpha;
        bool statusLightened;
    };
    const Case cases[] = {
        {9109, 9, 160, 6, 128, true},
        {9111, 7, 200, 7, 255, false},
    };
    for (const Case& c : cases) {
        bool picture = true;
        const auto look = CreateLookManager(c.look, picture);
        const auto& manager = dynamic_cast<const KVAppVisualManager&>(*look);
        ASSERT_FALSE(manager.HasBackgroundPicture());
        const auto& gradient = manager.GetPalette().ribbonGradient;
        const QRgb face = ColorFromRef(manager.GetFaceColor()).rgb();

        QWidget frame;
        frame.resize(400, 300);
        auto* ribbon = new KVAppRibbonBar(&frame);
        ribbon->setGeometry(0, 0, 400, 120);
        auto* status = new QWidget(&frame);
        status->setObjectName(QLatin1String(kStatusBarObjectName));
        status->setGeometry(0, 270, 400, 30);
        auto* toolbar = new QWidget(&frame);
        toolbar->setGeometry(0, 130, 400, 120);

        const QImage ribbonFill = FillOf(manager, *ribbon);
        const QImage toolbarFill = FillOf(manager, *toolbar);
        EXPECT_NE(ribbonFill, toolbarFill) << c.look;
        const std::string name = "look " + std::to_string(c.look);
        ExpectNear(ribbonFill.pixel(200, 119), Mix(face, gradient[c.ribbonColour - 1], c.ribbonAlpha), name + " ribbon");

        const QRgb under = c.statusLightened ? Mix(face, RefFromColor(kvp::VisualManager::BarFaceColor()), 51) : face;
        ExpectNear(FillOf(manager, *status).pixel(200, 29), Mix(under, gradient[c.statusColour - 1], c.statusAlpha),
                   name + " status bar");
    }
}

// Ribbon, status bar, toolbar, pane dividers, a separator and the two ribbon button faces of the
// four dark looks (one row each) and of the aqua look, against the stored picture.
TEST(VisualManagerTest, PictureOfTheBarsOfTheLooks)
{
    const uint32_t looks[] = {9109, 9110, 9111, 9112, 9113};
    QImage sheet(560, 60 * static_cast<int>(std::size(looks)), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    int row = 0;
    for (uint32_t id : looks) {
        bool picture = true;
        const auto look = CreateLookManager(id, picture);
        QWidget frame;
        frame.resize(560, 60);
        auto* ribbon = new KVAppRibbonBar(&frame);
        ribbon->setGeometry(0, 0, 140, 60);
        auto* status = new QWidget(&frame);
        status->setObjectName(QLatin1String(kStatusBarObjectName));
        status->setGeometry(140, 30, 120, 30);
        auto* toolbar = new QWidget(&frame);
        toolbar->setGeometry(140, 0, 120, 30);

        QPainter painter(&sheet);
        painter.translate(0, 60 * row);
        for (QWidget* bar : {static_cast<QWidget*>(ribbon), status, toolbar}) {
            painter.save();
            painter.translate(bar->pos());
            look->FillBarBackground(painter, QRect(QPoint(0, 0), bar->size()), *bar);
            painter.restore();
        }
        look->FillPaneDivider(painter, QRect(262, 0, 8, 60), true, &frame);
        look->FillPaneDivider(painter, QRect(272, 26, 60, 8), false, &frame);
        painter.fillRect(QRect(334, 0, 226, 60), QColor(0xF0, 0xF0, 0xF0));
        look->DrawSeparator(painter, QRect(340, 4, 6, 52), true);
        look->DrawSeparator(painter, QRect(352, 27, 50, 6), false);
        look->DrawRibbonButtonFace(painter, QRect(410, 8, 66, 44), kvp::VisualManager::ButtonFace::Highlighted);
        look->DrawRibbonButtonFace(painter, QRect(484, 8, 66, 44), kvp::VisualManager::ButtonFace::Pressed);
        ++row;
    }
    const QString path = QStringLiteral(OW_RIBBON_GOLDEN_DIR "/looks-bars.png");
    if (std::getenv("OW_UPDATE_RIBBON_GOLDEN")) {
        sheet.save(path);
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    EXPECT_EQ(sheet, golden.convertToFormat(QImage::Format_RGB32));
}

} // namespace
