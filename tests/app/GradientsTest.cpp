// Gradient fills and colour mixing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/KVAppGradients.h"

namespace {

QImage Fill(const std::function<void(QPainter&, const QRect&)>& draw, int height = 100)
{
    QImage image(4, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter, image.rect());
    return image;
}

TEST(GradientsTest, VerticalGradientRunsFromTopColourToBottomColour)
{
    const QImage image = Fill([](QPainter& p, const QRect& r) { FillVerticalGradient(0x0000FF, 0xFF0000, p, r); });
    EXPECT_NEAR(qBlue(image.pixel(0, 0)), 255, 3);   // top: 0xFF0000 is blue in COLORREF
    EXPECT_NEAR(qRed(image.pixel(0, 99)), 255, 3);   // bottom: red
    EXPECT_NEAR(qRed(image.pixel(0, 50)), 128, 6);
}

TEST(GradientsTest, TwoBandsAtFiftyPercentSplitTheRectangleInHalves)
{
    // Band 1 from B (white) to A (white) over the upper half, band 2 from D (black) to C (black).
    const QImage image = Fill([](QPainter& p, const QRect& r) {
        FillThreeBandGradient(0xFFFFFF, 0xFFFFFF, 0x000000, p, r, 0x000000, 50, 255, true);
    });
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 48), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 50), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 99), qRgb(0, 0, 0));
}

TEST(GradientsTest, ThreeBandsMeetAtTheirColoursAndAlphaLaysTheGradientOverTheTarget)
{
    const QImage bands = Fill([](QPainter& p, const QRect& r) {
        FillThreeBandGradient(0x00FF00, 0x0000FF, 0xFF0000, p, r, 0x00FF00, 20, 255, false);
    });
    EXPECT_NEAR(qRed(bands.pixel(0, 0)), 255, 8);      // B at the top
    EXPECT_NEAR(qGreen(bands.pixel(0, 19)), 255, 16);  // A where band 1 ends
    EXPECT_NEAR(qBlue(bands.pixel(0, 99)), 255, 16);   // C at the bottom
    const QImage half = Fill([](QPainter& p, const QRect& r) {
        FillThreeBandGradient(0, 0, 0, p, r, 0, 20, 128, false);
    });
    EXPECT_NEAR(qRed(half.pixel(1, 50)), 127, 2);
}

TEST(GradientsTest, SmartMixWeighsTheColoursAndScalesTheirLightness)
{
    EXPECT_NEAR(SmartMixColors(0x000000, 0xFFFFFF, 1.0, 1, 1) & 0xFF, 0x7F, 1);
    EXPECT_EQ(SmartMixColors(0x102030, 0x102030, 1.0, 1, 3), 0x102030u);
    EXPECT_NEAR(SmartMixColors(0xFFFFFF, 0xFFFFFF, 0.5, 1, 3) & 0xFF, 0x7F, 1);
    EXPECT_EQ(SmartMixColors(0x123456, 0x654321, 1.0, 0, 0), 0x123456u);
    const QImage bar = Fill([](QPainter& p, const QRect& r) { DrawGradientBar(0x8080FF, p, 0xFFFFFF, 0x000000, r); });
    // The middle band is one flat colour.
    EXPECT_EQ(bar.pixel(0, 55), bar.pixel(0, 70));
}

} // namespace
