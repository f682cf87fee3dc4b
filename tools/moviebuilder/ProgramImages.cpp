// The program's own pictures by resource id: cursors, gallery palettes, button pictures, badges.
#include "tools/moviebuilder/ProgramImages.h"

#include "tools/moviebuilder/MovieImagePainter.h"
#include "tools/moviebuilder/RibbonIcons.h"

namespace kvtools {
namespace {

// 0xAARRGGBB, the movies' palette.
constexpr uint32_t kInk = 0xFF17212B;
constexpr uint32_t kPanel = 0xFF223140;
constexpr uint32_t kPanelLight = 0xFF2E4255;
constexpr uint32_t kLine = 0xFF3C5268;
constexpr uint32_t kAccent = 0xFF2EC4B6;
constexpr uint32_t kWarm = 0xFFFFB347;
constexpr uint32_t kText = 0xFFF3F6F9;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kStop = 0xFFE0474C;

// The arrow every pointer cursor starts from, tip at (1, 1).
const std::vector<double> kArrow = {1.5, 1.5, 1.5, 21, 6.5, 16.5, 10, 24.5, 13, 23.2, 9.6, 15.5, 16, 15.5};

void WhiteWithBlackEdge(MovieImagePainter& painter, const std::vector<double>& shape)
{
    painter.Polygon(shape, kWhite);
    painter.Outline(shape, 1.2, kBlack);
}

MovieImage HandCursor()
{
    MovieImagePainter p(32, 32);
    // The pointing finger, then the folded fingers and the palm.
    const std::vector<double> hand = {9, 3.5, 10, 2, 12, 2, 13, 3.5, 13, 12, 15, 11, 17, 11.5, 17.5, 12.5, 19.5, 12,
                                      21, 13, 22.5, 12.8, 24, 13.8, 24, 21, 21.5, 27, 12.5, 27, 6.5, 20, 5.5, 17,
                                      6.5, 16, 9, 17.5};
    WhiteWithBlackEdge(p, hand);
    p.Line(17, 13, 17, 18, 1, kBlack);
    p.Line(20.5, 13.5, 20.5, 18, 1, kBlack);
    return p.GetImage();
}

MovieImage GrabCursor()
{
    MovieImagePainter p(32, 32);
    const std::vector<double> fist = {8, 13, 9.5, 10, 12, 10, 13, 11, 14.5, 9.5, 17, 9.5, 18, 11, 19.5, 10, 22,
                                      10.5, 23, 12, 24.5, 12.5, 25, 14, 25, 20, 22, 26, 12, 26, 7, 19};
    WhiteWithBlackEdge(p, fist);
    for (double x : {13.0, 17.5, 21.5})
        p.Line(x, 11.5, x, 15.5, 1, kBlack);
    return p.GetImage();
}

MovieImage VerticalDragCursor()
{
    MovieImagePainter p(32, 32);
    const std::vector<double> arrows = {16, 3, 22, 10, 18, 10, 18, 22, 22, 22, 16, 29, 10, 22, 14, 22, 14, 10, 10, 10};
    WhiteWithBlackEdge(p, arrows);
    return p.GetImage();
}

MovieImage TextCursor()
{
    MovieImagePainter p(32, 32);
    const std::vector<double> beam = {11, 5, 15, 5, 16, 6, 17, 5, 21, 5, 21, 7, 17.2, 7, 17.2, 25, 21, 25, 21, 27,
                                      17, 27, 16, 26, 15, 27, 11, 27, 11, 25, 14.8, 25, 14.8, 7, 11, 7};
    p.Outline(beam, 2, kWhite);
    p.Polygon(beam, kBlack);
    return p.GetImage();
}

MovieImage DropCursor(bool copy)
{
    MovieImagePainter p(32, 32);
    WhiteWithBlackEdge(p, kArrow);
    // The badge: a plus for copy and link, an arrow for move.
    p.RoundedBox(16, 18, 30, 31, 3, kBlack);
    p.RoundedBox(17, 19, 29, 30, 2.5, copy ? kAccent : kWhite);
    if (copy) {
        p.Line(23, 21.5, 23, 27.5, 2, kWhite);
        p.Line(20, 24.5, 26, 24.5, 2, kWhite);
    } else {
        p.Polygon({19, 23.3, 23, 23.3, 23, 20.8, 27, 24.5, 23, 28.2, 23, 25.7, 19, 25.7}, kBlack);
    }
    return p.GetImage();
}

MovieImage CopyCursor() { return DropCursor(true); }
MovieImage MoveCursor() { return DropCursor(false); }

MovieImage NoDropCursor()
{
    MovieImagePainter p(32, 32);
    p.Ring(16, 16, 10, 6, kBlack);
    p.Ring(16, 16, 10, 4, kStop);
    p.Line(9.5, 9.5, 22.5, 22.5, 6, kBlack);
    p.Line(9.5, 9.5, 22.5, 22.5, 4, kStop);
    return p.GetImage();
}

// One item of a gallery palette: a dark card.
void Card(MovieImagePainter& p, double x, double y, double w, double h)
{
    p.RoundedBox(x + 3, y + 3, x + w - 3, y + h - 3, 4, kLine);
    p.RoundedBox(x + 4, y + 4, x + w - 4, y + h - 4, 3, kInk);
}

// The five self-running layouts, each item 105 x 78: viewer, notes and the button bar.
MovieImage LayoutGallery()
{
    MovieImagePainter p(5 * 105, 78);
    for (int item = 0; item < 5; ++item) {
        const double x = item * 105.0;
        Card(p, x, 0, 105, 78);
        const double left = x + 10, top = 9, right = x + 95, bottom = 58;
        double vx0 = left, vy0 = top, vx1 = right, vy1 = bottom;
        if (item == 1) {
            vy1 = 42;
            p.RoundedBox(left, 45, right, bottom, 2, kPanelLight);
        } else if (item == 2) {
            vy0 = 25;
            p.RoundedBox(left, top, right, 22, 2, kPanelLight);
        } else if (item == 3) {
            vx0 = left + 24;
            p.RoundedBox(left, top, left + 21, bottom, 2, kPanelLight);
        } else if (item == 4) {
            vx1 = right - 24;
            p.RoundedBox(right - 21, top, right, bottom, 2, kPanelLight);
        }
        p.RoundedBox(vx0, vy0, vx1, vy1, 2, kAccent);
        p.Triangle((vx0 + vx1) / 2 - 4, (vy0 + vy1) / 2 - 5, (vx0 + vx1) / 2 + 6, (vy0 + vy1) / 2,
                   (vx0 + vx1) / 2 - 4, (vy0 + vy1) / 2 + 5, kInk);
        p.RoundedBox(left, 62, right, 69, 3.5, kPanelLight);
        for (int b = 0; b < 5; ++b)
            p.Disc(x + 40.5 + b * 6, 65.5, 1.6, kText);
    }
    return p.GetImage();
}

// The print layouts, each item 50 x 50: three, four or six stops on a page.
MovieImage PrintLayoutGallery()
{
    MovieImagePainter p(5 * 50, 50);
    // Columns and rows of stops on each page.
    const int grids[5][2] = {{1, 3}, {2, 2}, {1, 4}, {2, 3}, {1, 6}};
    for (int item = 0; item < 5; ++item) {
        const double x = item * 50.0;
        p.RoundedBox(x + 11, 4, x + 39, 46, 2, kLine);
        p.RoundedBox(x + 12, 5, x + 38, 45, 1.5, kWhite);
        const int columns = grids[item][0], rows = grids[item][1];
        const double cellW = 22.0 / columns, cellH = 36.0 / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                p.RoundedBox(x + 14 + c * cellW + 0.6, 7 + r * cellH + 0.6, x + 14 + (c + 1) * cellW - 0.6,
                             7 + (r + 1) * cellH - 0.6, 1, kAccent);
    }
    return p.GetImage();
}

MovieImage NewTourPicture()
{
    MovieImagePainter p(48, 48);
    const std::vector<double> page = {10, 4, 30, 4, 38, 12, 38, 44, 10, 44};
    p.Polygon(page, kText);
    p.Outline(page, 1.5, kLine);
    p.Polygon({30, 4, 30, 12, 38, 12}, kLine);
    p.Disc(34, 36, 10, kAccent);
    p.Line(34, 30, 34, 42, 3, kWhite);
    p.Line(28, 36, 40, 36, 3, kWhite);
    return p.GetImage();
}

MovieImage OpenTourPicture()
{
    MovieImagePainter p(48, 48);
    p.Polygon({4, 10, 18, 10, 22, 14, 42, 14, 42, 40, 4, 40}, 0xFFC98A2E);
    p.Polygon({8, 20, 46, 20, 40, 40, 4, 40}, kWarm);
    p.Triangle(20, 27, 30, 32, 20, 37, kInk);
    return p.GetImage();
}

MovieImage ActorsPicture()
{
    MovieImagePainter p(24, 24);
    p.Disc(12, 7, 4.5, kAccent);
    p.Polygon({3, 22, 4, 16, 8, 13, 16, 13, 20, 16, 21, 22}, kAccent);
    return p.GetImage();
}

MovieImage MediaPicture()
{
    MovieImagePainter p(24, 24);
    p.RoundedBox(2, 4, 22, 20, 2.5, kWarm);
    p.Disc(16, 9, 2.2, kWhite);
    p.Triangle(4, 18, 10, 10, 16, 18, kInk);
    p.Triangle(11, 18, 15, 13, 20, 18, kPanel);
    return p.GetImage();
}

MovieImage TermsIcon()
{
    MovieImagePainter p(32, 32);
    p.RoundedBox(5, 2, 27, 30, 3, kText);
    p.Outline({5, 2, 27, 2, 27, 30, 5, 30}, 1.2, kLine);
    for (double y : {8.0, 12.5, 17.0})
        p.Line(9, y, 23, y, 1.6, kLine);
    p.Disc(22, 24, 7, kAccent);
    p.Line(18.5, 24, 21, 26.5, 2, kWhite);
    p.Line(21, 26.5, 25.5, 21.5, 2, kWhite);
    return p.GetImage();
}

// Preview badges, 20 x 20 each: 0 exchange, 1 adds content, 2 own sequences.
MovieImage BadgeStrip()
{
    MovieImagePainter p(60, 20);
    for (int i = 0; i < 3; ++i)
        p.Disc(i * 20 + 10, 10, 9, i == 2 ? kWarm : kAccent);
    p.Polygon({4, 8, 11, 8, 11, 5.5, 15.5, 9.5, 4, 9.5}, kInk);
    p.Polygon({16, 12, 9, 12, 9, 14.5, 4.5, 10.5, 16, 10.5}, kInk);
    p.Line(30, 5, 30, 15, 2.4, kInk);
    p.Line(25, 10, 35, 10, 2.4, kInk);
    p.Polygon({50, 3.5, 52, 8, 56.5, 8.3, 53, 11.2, 54.2, 15.8, 50, 13.2, 45.8, 15.8, 47, 11.2, 43.5, 8.3, 48, 8},
              kInk);
    return p.GetImage();
}

// The strip the bars' background is filled with: a soft top-to-bottom shade, 3 x 35.
MovieImage BarShade()
{
    MovieImagePainter p(3, 35);
    p.VerticalGradient(0xFFE9EEF3, 0xFFD3DCE5);
    return p.GetImage();
}

// The act map's arrow between acts: a tall chevron pointing right, scaled down to half an act's height.
MovieImage ActMapArrow()
{
    MovieImagePainter p(296, 541);
    p.Polygon({4, 4, 150, 4, 292, 270.5, 150, 537, 4, 537, 146, 270.5}, 0xFF707070);
    p.Outline({4, 4, 150, 4, 292, 270.5, 150, 537, 4, 537, 146, 270.5}, 3, 0xFF505050);
    return p.GetImage();
}

// The act map's column of round markers from an act down to a branch, tiled end to end.
MovieImage ActMapMarkerStrip()
{
    MovieImagePainter p(60, 600);
    for (int i = 0; i < 10; ++i)
        p.Disc(30, 30 + 60 * i, 17, 0xFF808080);
    return p.GetImage();
}

// The picture behind the application's windows, stretched to the window.
MovieImage BackgroundPicture()
{
    MovieImagePainter p(256, 256);
    p.VerticalGradient(0xFFEEF2F6, 0xFFD5DEE7);
    p.Disc(230, 250, 90, 0x182EC4B6);
    p.Disc(40, 10, 70, 0x12FFB347);
    return p.GetImage();
}

MovieImage MainIconsSmall() { return PaintRibbonIcons(RibbonIconSet::main, 16); }
MovieImage MainIconsLarge() { return PaintRibbonIcons(RibbonIconSet::main, 32); }
MovieImage PublishIconsSmall() { return PaintRibbonIcons(RibbonIconSet::publish, 19); }
MovieImage PublishIconsLarge() { return PaintRibbonIcons(RibbonIconSet::publish, 38); }
MovieImage TextIconsSmall() { return PaintRibbonIcons(RibbonIconSet::textTools, 16); }
MovieImage TextIconsLarge() { return PaintRibbonIcons(RibbonIconSet::textTools, 32); }
MovieImage PreviewIconsSmall() { return PaintRibbonIcons(RibbonIconSet::printPreviewSmall, 16); }
MovieImage PreviewIconsLarge() { return PaintRibbonIcons(RibbonIconSet::printPreviewLarge, 32); }
MovieImage AssetPreviewButtons() { return PaintRibbonIcons(RibbonIconSet::assetPreview, 16); }
MovieImage ActStripButtons() { return PaintRibbonIcons(RibbonIconSet::actStrip, 24); }
MovieImage LayoutStopButtons() { return PaintRibbonIcons(RibbonIconSet::layoutStop, 16); }
MovieImage StopButtons() { return PaintRibbonIcons(RibbonIconSet::stop, 16); }

const std::vector<ProgramImage> kImages = {
    {324, "pointing hand cursor", true, 10, 2, HandCursor},
    {326, "grabbing hand cursor", true, 16, 16, GrabCursor},
    {338, "vertical drag cursor", true, 16, 16, VerticalDragCursor},
    {339, "text cursor", true, 16, 16, TextCursor},
    {358, "text tools icons, large", false, 0, 0, TextIconsLarge},
    {359, "text tools icons, small", false, 0, 0, TextIconsSmall},
    {373, "stop pane toolbar buttons", false, 0, 0, StopButtons},
    {376, "act strip toolbar buttons", false, 0, 0, ActStripButtons},
    {411, "act map arrow", false, 0, 0, ActMapArrow},
    {413, "act map marker strip", false, 0, 0, ActMapMarkerStrip},
    {446, "bar background strip", false, 0, 0, BarShade},
    {452, "window background picture", false, 0, 0, BackgroundPicture},
    {461, "asset preview toolbar buttons", false, 0, 0, AssetPreviewButtons},
    {462, "layout stop pane toolbar buttons", false, 0, 0, LayoutStopButtons},
    {465, "publishing icons, large", false, 0, 0, PublishIconsLarge},
    {466, "publishing icons, small", false, 0, 0, PublishIconsSmall},
    {467, "print layout gallery", false, 0, 0, PrintLayoutGallery},
    {476, "self-running layout gallery", false, 0, 0, LayoutGallery},
    {516, "command icons, small", false, 0, 0, MainIconsSmall},
    {517, "command icons, large", false, 0, 0, MainIconsLarge},
    {519, "preview badges", false, 0, 0, BadgeStrip},
    {531, "terms of use icon", false, 0, 0, TermsIcon},
    {538, "drop copy cursor", true, 1, 1, CopyCursor},
    {539, "drop move cursor", true, 1, 1, MoveCursor},
    {543, "no drop cursor", true, 16, 16, NoDropCursor},
    {17095, "print preview icons, small", false, 0, 0, PreviewIconsSmall},
    {17096, "print preview icons, large", false, 0, 0, PreviewIconsLarge},
    {33297, "media button picture", false, 0, 0, MediaPicture},
    {33299, "actors button picture", false, 0, 0, ActorsPicture},
    {57600, "new tour picture", false, 0, 0, NewTourPicture},
    {57601, "open tour picture", false, 0, 0, OpenTourPicture},
};

} // namespace

const std::vector<ProgramImage>& ProgramImages()
{
    return kImages;
}

const ProgramImage* FindProgramImage(uint32_t id)
{
    for (const ProgramImage& image : kImages)
        if (image.id == id)
            return &image;
    return nullptr;
}

} // namespace kvtools
