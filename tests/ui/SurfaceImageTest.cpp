// Engine surfaces on screen: the image shares the surface's memory and paints upright, one
// rectangle at a time.
#include <gtest/gtest.h>

#include <QPainter>

#include "core/pixels/KVMemoryDIB.h"
#include "platform/ui/SurfaceImage.h"
#include "platform/ui/SurfaceWidget.h"

namespace {

// A 4 by 3 surface whose rows from the top are red, green and blue (B, G, R, A bytes).
void MakeStripes(KVMemoryDIB& surface)
{
    ASSERT_TRUE(surface.Create(4, 3, 32));
    const uint8_t rows[3][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            std::copy(rows[y], rows[y] + 4, surface.GetScanLine(y) + 4 * x);
}

TEST(SurfaceImageTest, TheImageSharesTheSurfacesMemory)
{
    KVMemoryDIB surface;
    MakeStripes(surface);
    const QImage image = kvp::WrapSurface(surface);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.constBits(), surface.GetBits());
    EXPECT_EQ(image.bytesPerLine(), static_cast<qsizetype>(surface.GetStride()));
    KVMemoryDIB eightBit;
    ASSERT_TRUE(eightBit.Create(4, 3, 8));
    EXPECT_TRUE(kvp::WrapSurface(eightBit).isNull());
}

TEST(SurfaceImageTest, PaintingTurnsTheBottomUpSurfaceUprightAndTouchesOnlyTheArea)
{
    KVMemoryDIB surface;
    MakeStripes(surface);
    QImage target(4, 3, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        kvp::PaintSurface(painter, surface, QRect(0, 0, 4, 2), false);
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 255, 255));  // outside the area
    const QImage copy = kvp::CopySurface(surface);
    EXPECT_EQ(copy.pixel(1, 2), qRgb(0, 0, 255));
}

TEST(SurfaceImageTest, BlendingUsesThePremultipliedAlpha)
{
    KVMemoryDIB surface;
    ASSERT_TRUE(surface.Create(1, 1, 32));
    const uint8_t halfBlack[4] = {0, 0, 0, 128};
    std::copy(halfBlack, halfBlack + 4, surface.GetScanLine(0));
    QImage target(1, 1, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        kvp::PaintSurface(painter, surface, QRect(0, 0, 1, 1), true);
    }
    EXPECT_NEAR(qRed(target.pixel(0, 0)), 127, 1);
}

TEST(SurfaceImageTest, TheWidgetPaintsItsSurface)
{
    KVMemoryDIB surface;
    MakeStripes(surface);
    kvp::SurfaceWidget widget;
    widget.resize(6, 3);
    widget.SetBackground(Qt::black);
    widget.SetSurface(&surface);
    const QImage shot = widget.grab().toImage();
    EXPECT_EQ(shot.pixel(0, 2), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(5, 0), qRgb(0, 0, 0));  // beside the surface
}

} // namespace
