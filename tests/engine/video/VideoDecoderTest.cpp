// The video decoders of embedded SWF video: frames into surfaces, refused and damaged frames,
// and the alpha rules of the picture copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "media/video/KVRenderCodecSorenson.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "media/video/KVRenderCodecVP6.h"
#include "player/surface/KVRenderBitmap.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "tests/engine/video/VideoTestSupport.h"

namespace {

const KVSpanPixel kMarker = MakeSpanPixel(1, 2, 3, 4);

// Encoded frames of a clip, as VideoFrame tags.
std::vector<std::unique_ptr<KVRenderVideoFrame>> EncodeClip(int width, int height, int frames)
{
    KVRenderCodecSorensonEncoder encoder(15, false, true);
    encoder.SetQuantizer(2);
    encoder.SetSize(width, height);
    std::vector<std::unique_ptr<KVRenderVideoFrame>> tags;
    if (!encoder.Open())
        return tags;
    for (int n = 0; n < frames; ++n) {
        const kvtest::VideoPicture picture =
            n == 0 ? kvtest::MakeColourBars(width, height) : kvtest::MakeMovingShapes(width, height, n);
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, picture);
        tags.push_back(std::make_unique<KVRenderVideoFrame>(bytes.data(), uint32_t(bytes.size()), 1, n));
    }
    return tags;
}

bool SurfaceIsMarked(const KVRenderBitmap& surface)
{
    const KVSpanPixel* pixels = surface.GetPixels();
    return std::all_of(pixels, pixels + surface.GetPixelCount(), [](const KVSpanPixel& p) { return p == kMarker; });
}

TEST(VideoDecoder, SorensonFrameFillsTheSurface)
{
    auto tags = EncodeClip(128, 32, 1);
    ASSERT_EQ(tags.size(), 1u);
    KVRenderBitmap surface;
    surface.SetSize(128, 32);
    surface.SetFlags(KVRenderBitmap::kFlagTransparent);
    KVRenderCodecSorenson codec;
    codec.SetTarget(&surface);
    EXPECT_EQ(codec.GetFrameWidth(), 128);
    EXPECT_EQ(codec.GetFrameHeight(), 32);
    codec.Open();
    KVRect changed;
    EXPECT_EQ(codec.Decode(changed, tags[0].get(), 0), KVRect(0, 0, 128, 32));
    EXPECT_EQ(changed, KVRect(0, 0, 128, 32));
    EXPECT_FALSE(surface.HasTransparency());
    for (int bar = 0; bar < 8; ++bar) {
        const KVSpanPixel& p = surface.GetRow(16)[bar * 16 + 8];
        EXPECT_NEAR(p.R(), kvtest::kColourBarsRGB[bar][0], 8) << "bar " << bar;
        EXPECT_NEAR(p.G(), kvtest::kColourBarsRGB[bar][1], 8) << "bar " << bar;
        EXPECT_NEAR(p.B(), kvtest::kColourBarsRGB[bar][2], 8) << "bar " << bar;
        EXPECT_EQ(p.A(), 255);
    }
    codec.Close();
}

TEST(VideoDecoder, FramesDecodeInStreamOrderIntoASmallerSurface)
{
    // An odd-sized stream shown on a surface smaller than its pictures: only the shared area is written.
    auto tags = EncodeClip(35, 29, 4);
    KVRenderBitmap surface;
    surface.SetSize(20, 10);
    KVRenderCodecSorenson codec;
    codec.SetTarget(&surface);
    codec.Open();
    for (const auto& tag : tags) {
        KVRect changed;
        EXPECT_EQ(codec.Decode(changed, tag.get(), tag->m_frameNumber), KVRect(0, 0, 20, 10));
    }
}

TEST(VideoDecoder, RefusedAndDamagedFramesLeaveTheSurface)
{
    auto tags = EncodeClip(64, 48, 1);
    const KVRenderVideoFrame& good = *tags[0];
    const uint8_t garbage[] = {0x00, 0x00, 0x84, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33};
    // A header that claims a 60000 x 60000 picture.
    const uint8_t huge[] = {0x00, 0x00, 0x84, 0x00, 0x7F, 0x30, 0x7F, 0x30, 0x00, 0x20, 0x00};
    // One that claims 20224 x 8192 (found by fuzzing): small enough for the library, which took
    // seconds and hundreds of megabytes to make the picture before refusing the frame.
    const uint8_t large[] = {0x00, 0x00, 0x84, 0x00, 0xA7, 0x80, 0x10, 0x00, 0x0C, 0x04, 0x1E, 0xA3};
    std::vector<std::unique_ptr<KVRenderVideoFrame>> bad;
    bad.push_back(std::make_unique<KVRenderVideoFrame>(nullptr, 0, 1, 0));
    bad.push_back(std::make_unique<KVRenderVideoFrame>(good.GetData(), 3, 1, 0));
    bad.push_back(std::make_unique<KVRenderVideoFrame>(good.GetData(), good.GetFrameByteCount() / 2, 1, 0));
    bad.push_back(std::make_unique<KVRenderVideoFrame>(garbage, uint32_t(sizeof garbage), 1, 0));
    bad.push_back(std::make_unique<KVRenderVideoFrame>(huge, uint32_t(sizeof huge), 1, 0));
    bad.push_back(std::make_unique<KVRenderVideoFrame>(large, uint32_t(sizeof large), 1, 0));
    for (size_t i = 0; i < bad.size(); ++i) {
        KVRenderBitmap surface;
        surface.SetSize(64, 48);
        surface.Fill(kMarker);
        KVRenderCodecSorenson codec;
        codec.SetTarget(&surface);
        codec.Open();
        KVRect changed(1, 2, 3, 4);
        EXPECT_EQ(codec.Decode(changed, bad[i].get(), 0), KVRect::Unset()) << "frame " << i;
        EXPECT_EQ(changed, KVRect::Unset()) << "frame " << i;
        EXPECT_TRUE(SurfaceIsMarked(surface)) << "frame " << i;
        // The decoder recovers at the next good key frame.
        EXPECT_EQ(codec.Decode(changed, &good, 0), KVRect(0, 0, 64, 48)) << "frame " << i;
    }
}

TEST(VideoDecoder, NothingWithoutATargetOrAFrameSize)
{
    auto tags = EncodeClip(32, 32, 1);
    KVRect changed;
    KVRenderCodecSorenson noTarget;
    noTarget.Open();
    EXPECT_EQ(noTarget.Decode(changed, tags[0].get(), 0), KVRect::Unset());

    KVRenderBitmap empty;
    KVRenderCodecSorenson zeroSize;
    zeroSize.SetTarget(&empty);
    zeroSize.Open();
    EXPECT_EQ(zeroSize.Decode(changed, tags[0].get(), 0), KVRect::Unset());
    EXPECT_EQ(zeroSize.Decode(changed, nullptr, 0), KVRect::Unset());
}

TEST(VideoDecoder, VP6RefusesShortAndBrokenFrames)
{
    const uint8_t oneByte[] = {0x00};
    const uint8_t broken[] = {0x00, 0x00, 0x04, 0x46, 0x12, 0x34, 0xFF, 0xEE, 0x01, 0x02, 0x03};
    for (uint32_t flags : {0u, KVRenderCodecVideo::kFlagAlpha}) {
        KVRenderBitmap surface;
        surface.SetSize(32, 16);
        surface.Fill(kMarker);
        KVRenderCodecVP6 codec;
        codec.SetFlags(flags);
        codec.SetTarget(&surface);
        codec.Open();
        KVRenderVideoFrame shortFrame(oneByte, sizeof oneByte, 1, 0);
        KVRenderVideoFrame brokenFrame(broken, sizeof broken, 1, 0);
        KVRect changed;
        EXPECT_EQ(codec.Decode(changed, &shortFrame, 0), KVRect::Unset());
        EXPECT_EQ(codec.Decode(changed, &brokenFrame, 1), KVRect::Unset());
        EXPECT_TRUE(SurfaceIsMarked(surface));
    }
}

// The picture copy the decoders share, driven directly with pictures of chosen alpha.
class PictureCopy : public KVRenderCodecVideo {
public:
    using KVRenderCodecVideo::CopyPicture;
};

TEST(VideoDecoder, AlphaPicturesArePremultipliedOnlyWhenTransparent)
{
    struct Case {
        const char* name;
        bool premultiply;   // the VP6 path
        uint8_t alphaOfOnePixel;
        bool transparent;
    } cases[] = {
        {"vp6 opaque", true, 255, false},
        {"vp6 one pixel 254", true, 254, true},
        {"sorenson ignores alpha", false, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bgra(4 * 3 * 2);
        for (size_t i = 0; i < bgra.size(); i += 4) {
            bgra[i] = 200;
            bgra[i + 1] = 100;
            bgra[i + 2] = 50;
            bgra[i + 3] = 255;
        }
        bgra[4 * 4 + 3] = c.alphaOfOnePixel;   // pixel (1, 1)
        KVRenderBitmap surface;
        surface.SetSize(3, 2);
        surface.SetFlags(c.transparent ? 0 : KVRenderBitmap::kFlagTransparent);
        PictureCopy copy;
        copy.SetTarget(&surface);
        copy.CopyPicture(bgra.data(), 3, 2, c.premultiply);
        EXPECT_EQ(surface.HasTransparency(), c.transparent) << c.name;
        const KVSpanPixel& odd = surface.GetRow(1)[1];
        const KVSpanPixel& other = surface.GetRow(0)[0];
        if (c.transparent) {
            EXPECT_EQ(odd, MakeSpanPixel(200 * 254 >> 8, 100 * 254 >> 8, 50 * 254 >> 8, 254)) << c.name;
            // Every pixel passes through the premultiplication, even the opaque ones.
            EXPECT_EQ(other, MakeSpanPixel(200 * 255 >> 8, 100 * 255 >> 8, 50 * 255 >> 8, 255)) << c.name;
        } else {
            EXPECT_EQ(odd, MakeSpanPixel(200, 100, 50, c.alphaOfOnePixel)) << c.name;
            EXPECT_EQ(other, MakeSpanPixel(200, 100, 50, 255)) << c.name;
        }
    }
}

} // namespace
