// The program's pictures: every id is embedded as a PNG of the size its users cut it by, and
// every cursor names a pointing pixel on its drawn shape.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"

namespace kvtest {
namespace {

struct Picture {
    uint32_t id;
    int32_t width, height;
    bool cursor;
};

// Gallery palettes hold five items of the gallery's item width; strips hold square images (the
// ribbon's lists one a command picture up to the highest index the ribbon uses).
const Picture kPictures[] = {
    {324, 32, 32, true},    {326, 32, 32, true},   {411, 296, 541, false}, {413, 60, 600, false},   {338, 32, 32, true},   {339, 32, 32, true},
    {446, 3, 35, false},    {452, 256, 256, false}, {467, 250, 50, false}, {476, 525, 78, false},
    {519, 60, 20, false},   {531, 32, 32, false},  {538, 32, 32, true},   {539, 32, 32, true},
    {543, 32, 32, true},    {33297, 24, 24, false}, {33299, 24, 24, false}, {57600, 48, 48, false},
    {57601, 48, 48, false},   {358, 5 * 32, 32, false}, {359, 5 * 16, 16, false}, {465, 19 * 38, 38, false},
    {466, 19 * 19, 19, false}, {516, 40 * 16, 16, false}, {517, 40 * 32, 32, false},
};

uint8_t Alpha(KVMemoryDIB& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return 0;
    return image.GetScanLine(y)[4 * x + 3];
}

TEST(ProgramPicturesTest, EveryPictureIsAPngOfItsSizeAndCursorsPointAtTheirShape)
{
    SetInstanceHandle(&OstrandWalkResources());
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE("picture " + std::to_string(picture.id));
        const std::span<const unsigned char> bytes =
            LoadResourceData(FindResourceHandle(picture.id, u"PNG"), u"PNG", picture.id);
        ASSERT_FALSE(bytes.empty());
        KVMemoryDIB image;
        ASSERT_TRUE(image.LoadFromMemory(bytes.data(), bytes.size(), nullptr, nullptr, nullptr));
        EXPECT_EQ(image.GetWidth(), picture.width);
        EXPECT_EQ(image.GetHeight(), picture.height);

        const std::string text(bytes.begin(), bytes.end());
        const size_t hotspot = text.find(std::string("Hotspot\0", 8));
        EXPECT_EQ(hotspot != std::string::npos, picture.cursor);
        if (hotspot == std::string::npos)
            continue;
        int x = -1, y = -1;
        ASSERT_EQ(std::sscanf(text.c_str() + hotspot + 8, "%d,%d", &x, &y), 2);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.width && y < picture.height);
        // Something is drawn within two pixels of the pointing pixel.
        bool drawn = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                drawn = drawn || Alpha(image, x + dx, y + dy) > 0x80;
        EXPECT_TRUE(drawn) << x << "," << y;
    }
}

} // namespace
} // namespace kvtest
