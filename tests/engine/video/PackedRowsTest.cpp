// Scaled pictures packed row after row: narrow and odd widths get every pixel and nothing is
// written past the last row, whatever size of block the scaler stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/mediaio/PackedRows.h"
#include "platform/mediaio/PictureConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 256;

struct PackedCase {
    int width;
    int height;
    AVPixelFormat output;
    int bytesPerPixel;
};

// A solid mid-grey picture in 4:2:0 planes as a decoder delivers them.
struct GreyFrame {
    AVFrame* frame = av_frame_alloc();
    GreyFrame(int width, int height)
    {
        frame->width = width;
        frame->height = height;
        frame->format = AV_PIX_FMT_YUV420P;
        if (av_frame_get_buffer(frame, 0) < 0)
            return;
        std::fill_n(frame->data[0], size_t(frame->linesize[0]) * size_t(height), uint8_t{126});
        for (int plane = 1; plane < 3; ++plane)
            std::fill_n(frame->data[plane], size_t(frame->linesize[plane]) * size_t((height + 1) / 2), uint8_t{128});
    }
    ~GreyFrame() { av_frame_free(&frame); }
    GreyFrame(const GreyFrame&) = delete;
    GreyFrame& operator=(const GreyFrame&) = delete;
};

TEST(PackedRows, EveryWidthGetsItsPixelsAndNothingPastTheLastRow)
{
    const PackedCase cases[] = {
        {1, 1, AV_PIX_FMT_BGRA, 4},  {2, 3, AV_PIX_FMT_BGRA, 4},   {2, 16, AV_PIX_FMT_BGRA, 4},
        {3, 5, AV_PIX_FMT_BGRA, 4},  {6, 9, AV_PIX_FMT_BGRA, 4},   {17, 4, AV_PIX_FMT_BGRA, 4},
        {2, 7, AV_PIX_FMT_BGR24, 3}, {5, 6, AV_PIX_FMT_BGR24, 3},  {11, 3, AV_PIX_FMT_BGR24, 3},
        {64, 2, AV_PIX_FMT_BGRA, 4}, {100, 3, AV_PIX_FMT_BGR24, 3},
    };
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bytesPerPixel << " bytes");
        GreyFrame grey(c.width, c.height);
        ASSERT_NE(grey.frame->data[0], nullptr);
        SwsContext* scaler = sws_getContext(c.width, c.height, AV_PIX_FMT_YUV420P, c.width, c.height, c.output,
                                            SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        ASSERT_NE(scaler, nullptr);
        const size_t packedBytes = size_t(c.width) * size_t(c.height) * size_t(c.bytesPerPixel);
        std::vector<uint8_t> packed(packedBytes + kGuardBytes, kGuard);
        std::vector<uint8_t> scratch;
        const bool scaled = kvp::ScaleToPackedRows(scaler, grey.frame->data, grey.frame->linesize, c.height, c.width,
                                                   c.height, c.bytesPerPixel, scratch, packed.data());
        sws_freeContext(scaler);
        ASSERT_TRUE(scaled);
        EXPECT_TRUE(std::all_of(packed.begin() + packedBytes, packed.end(), [](uint8_t b) { return b == kGuard; }))
            << "written past the last row";
        for (size_t pixel = 0; pixel < packedBytes / size_t(c.bytesPerPixel); ++pixel) {
            const uint8_t* p = packed.data() + pixel * size_t(c.bytesPerPixel);
            ASSERT_NEAR(p[0], 128, 3) << "pixel " << pixel;
            ASSERT_NEAR(p[1], 128, 3) << "pixel " << pixel;
            ASSERT_NEAR(p[2], 128, 3) << "pixel " << pixel;
            if (c.bytesPerPixel == 4) {
                ASSERT_EQ(p[3], 255) << "pixel " << pixel;
            }
        }
    }
}

// The converter to 4:2:0 writes the caller's planes exactly: 2-pixel-wide pictures included.
TEST(PackedRows, ConversionToPlanesWritesOnlyTheCallersRows)
{
    const int sizes[][2] = {{2, 2}, {2, 6}, {4, 8}, {6, 4}, {34, 2}};
    kvp::PictureConverter converter;
    for (const auto& size : sizes) {
        const int width = size[0];
        const int height = size[1];
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<uint8_t> bgr(size_t(width) * size_t(height) * 3, 128);
        std::vector<uint8_t> luma(size_t(width) * size_t(height) + kGuardBytes, kGuard);
        const size_t chromaBytes = size_t(width / 2) * size_t(height / 2);
        std::vector<uint8_t> blue(chromaBytes + kGuardBytes, kGuard);
        std::vector<uint8_t> red(chromaBytes + kGuardBytes, kGuard);
        ASSERT_TRUE(converter.ToYUV420(bgr.data(), width * 3, kvp::PackedLayout::BGR24, width, height, luma.data(),
                                       width, blue.data(), red.data(), width / 2));
        const auto guarded = [](const std::vector<uint8_t>& plane, size_t used) {
            return std::all_of(plane.begin() + used, plane.end(), [](uint8_t b) { return b == kGuard; });
        };
        EXPECT_TRUE(guarded(luma, size_t(width) * size_t(height)));
        EXPECT_TRUE(guarded(blue, chromaBytes));
        EXPECT_TRUE(guarded(red, chromaBytes));
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            ASSERT_NEAR(luma[i], 126, 2) << "luma " << i;
        for (size_t i = 0; i < chromaBytes; ++i) {
            ASSERT_NEAR(blue[i], 128, 2) << "blue " << i;
            ASSERT_NEAR(red[i], 128, 2) << "red " << i;
        }
    }
}

} // namespace
