// Decoding the bitmap tags: every code from fixture records, broken data refused without
// over-reads, and the JPEG encoder's round trip.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/bitmap/KVJPEGEncoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "tests/engine/swf/SWFTestSupport.h"

using namespace kvtest;

namespace {

struct Probe {
    int x, y;
    int b, g, r, a;
};

struct DecodeCase {
    int id;
    int width, height;
    bool transparent;
    int tolerance;   // JPEG pictures are near their colours, lossless ones exact
    std::vector<Probe> probes;
};

constexpr Probe kRedLeft{2, 2, 0, 0, 255, 255};
constexpr Probe kBlueRight{13, 5, 255, 0, 0, 255};

const DecodeCase kBitmapDecodeCases[] = {
    {1, 16, 8, false, 12, {kRedLeft, kBlueRight}},      // DefineBits + JPEGTables
    {2, 16, 8, false, 12, {kRedLeft, kBlueRight}},      // DefineBitsJPEG2
    {3, 16, 8, false, 12, {kRedLeft, kBlueRight}},      // tables and image streams in one record
    {4, 16, 8, false, 3, {{2, 2, 51, 51, 51, 255}, {13, 2, 204, 204, 204, 255}}},   // grey
    {5, 16, 8, false, 20, {kRedLeft, kBlueRight}},     // CMYK
    {6, 16, 8, false, 12, {kRedLeft, kBlueRight}},     // progressive
    {7, 16, 8, true, 12, {kRedLeft, {13, 5, 250, 0, 0, 250}, {0, 7, 0, 0, 0, 0}}},   // JPEG3
    {8, 3, 2, false, 0, {{0, 0, 0, 0, 255, 255}, {1, 0, 0, 255, 0, 255}, {2, 0, 255, 0, 0, 255}, {0, 1, 255, 0, 0, 255}}},
    {9, 3, 1, false, 0, {{0, 0, 0, 0, 255, 255}, {1, 0, 0, 255, 0, 255}, {2, 0, 255, 0, 0, 255}}},
    {10, 2, 2, false, 0, {{0, 0, 0, 0, 255, 255}, {1, 0, 0, 255, 0, 255}, {0, 1, 255, 0, 0, 255}, {1, 1, 30, 20, 10, 255}}},
    // Lossless2 colour-mapped: red stays in the red lane; colours are taken as premultiplied.
    {11, 3, 2, true, 0, {{0, 0, 20, 10, 200, 255}, {1, 0, 0, 64, 0, 128}, {2, 0, 0, 0, 0, 0}, {2, 1, 20, 10, 200, 255}}},
    {12, 2, 2, true, 0, {{0, 0, 0, 0, 255, 255}, {1, 0, 0, 128, 0, 128}, {0, 1, 0, 0, 0, 0}, {1, 1, 30, 20, 10, 255}}},
    {13, 16, 8, false, 12, {kRedLeft, kBlueRight}},    // behind the old erroneous header
    {14, 16, 8, false, 12, {kRedLeft, kBlueRight}},    // without its end marker
};

class BitmapDecodeTest : public ::testing::Test {
protected:
    static LoadedMovie& Records()
    {
        static LoadedMovie movie = LoadMovie(FixtureMovie("bitmap_records"));
        return movie;
    }
    static LoadedMovie& Broken()
    {
        static LoadedMovie movie = LoadMovie(FixtureMovie("bitmap_broken"));
        return movie;
    }
    static const KVRenderBitmapDef* Bitmap(LoadedMovie& movie, int id)
    {
        auto* definition = movie.dictionary ? movie.dictionary->Lookup(id) : nullptr;
        return definition && definition->IsKindOf(KV_RUNTIME_CLASS(KVRenderBitmapDef))
                   ? static_cast<const KVRenderBitmapDef*>(definition)
                   : nullptr;
    }
};

std::vector<KVSpanPixel> PixelsOf(const KVRenderBitmap& surface)
{
    return std::vector<KVSpanPixel>(surface.GetPixels(), surface.GetPixels() + surface.GetPixelCount());
}

TEST_F(BitmapDecodeTest, EveryBitmapCodeDecodes)
{
    ASSERT_TRUE(Records().ok);
    for (const DecodeCase& c : kBitmapDecodeCases) {
        SCOPED_TRACE(c.id);
        const KVRenderBitmapDef* bitmap = Bitmap(Records(), c.id);
        ASSERT_NE(bitmap, nullptr);
        KVRenderBitmap surface;
        ASSERT_EQ(KVBitmapDecoder::Decode(*bitmap, surface), KVBitmapDecodeStatus::ok);
        ASSERT_EQ(surface.GetWidth(), c.width);
        ASSERT_EQ(surface.GetHeight(), c.height);
        EXPECT_EQ(surface.HasTransparency(), c.transparent);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
            const KVSpanPixel& px = surface.GetRow(p.y)[p.x];
            EXPECT_NEAR(px.B(), p.b, c.tolerance);
            EXPECT_NEAR(px.G(), p.g, c.tolerance);
            EXPECT_NEAR(px.R(), p.r, c.tolerance);
            EXPECT_EQ(px.A(), p.a);
        }
    }
}

TEST_F(BitmapDecodeTest, OneJPEGStreamDecodesAlikeWhereverItsTablesLive)
{
    KVRenderBitmap reference;
    ASSERT_EQ(KVBitmapDecoder::Decode(*Bitmap(Records(), 2), reference), KVBitmapDecodeStatus::ok);
    for (int id : {1, 3, 13, 14}) {
        KVRenderBitmap surface;
        ASSERT_EQ(KVBitmapDecoder::Decode(*Bitmap(Records(), id), surface), KVBitmapDecodeStatus::ok) << id;
        EXPECT_EQ(PixelsOf(surface), PixelsOf(reference)) << id;
    }
    // A DefineBits in a movie without JPEGTables decodes its bytes on their own.
    const KVRenderBitmapDef& whole = *Bitmap(Records(), 2);
    KVRenderBitmap alone;
    ASSERT_EQ(KVBitmapDecoder::Decode(kTagDefineBits, whole.GetTagData(), whole.GetTagLength(), whole.GetTagLength(),
                                      nullptr, 0, alone),
              KVBitmapDecodeStatus::ok);
    EXPECT_EQ(PixelsOf(alone), PixelsOf(reference));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

std::vector<uint8_t> JPEG3Bytes(const KVRenderBitmapDef& jpeg, const std::vector<uint8_t>& alpha)
{
    std::vector<uint8_t> bytes(jpeg.GetTagData(), jpeg.GetTagData() + jpeg.GetTagLength());
    const std::vector<uint8_t> deflated = Deflate(alpha);
    bytes.insert(bytes.end(), deflated.begin(), deflated.end());
    return bytes;
}

TEST_F(BitmapDecodeTest, JPEGAlphaFrom250OnIsOpaqueAndLowerAlphaClampsTheColour)
{
    const KVRenderBitmapDef& jpeg = *Bitmap(Records(), 2);
    std::vector<uint8_t> alpha(16 * 8, 250);
    alpha[3] = 255;
    std::vector<uint8_t> bytes = JPEG3Bytes(jpeg, alpha);
    KVRenderBitmap surface;
    ASSERT_EQ(KVBitmapDecoder::Decode(kTagDefineBitsJPEG3, bytes.data(), uint32_t(bytes.size()), jpeg.GetTagLength(),
                                      nullptr, 0, surface),
              KVBitmapDecodeStatus::ok);
    EXPECT_FALSE(surface.HasTransparency());
    EXPECT_EQ(surface.GetRow(0)[0].A(), 250);

    alpha[17] = 249;
    bytes = JPEG3Bytes(jpeg, alpha);
    ASSERT_EQ(KVBitmapDecoder::Decode(kTagDefineBitsJPEG3, bytes.data(), uint32_t(bytes.size()), jpeg.GetTagLength(),
                                      nullptr, 0, surface),
              KVBitmapDecodeStatus::ok);
    EXPECT_TRUE(surface.HasTransparency());
    EXPECT_LE(surface.GetRow(1)[1].R(), 249);
    EXPECT_EQ(surface.GetRow(1)[1].A(), 249);
    EXPECT_GT(surface.GetRow(1)[2].R(), 249);   // its neighbour keeps its colour
}

struct BrokenCase {
    int id;
    KVBitmapDecodeStatus status;
};

TEST_F(BitmapDecodeTest, BrokenBitmapsAreRefusedWithAnEmptySurface)
{
    ASSERT_TRUE(Broken().ok);
    const BrokenCase cases[] = {
        {1, KVBitmapDecodeStatus::corrupt},         // JPEG cut inside its header
        {2, KVBitmapDecodeStatus::truncated},       // lossless data shorter than its size
        {3, KVBitmapDecodeStatus::badColorIndex},   // a colour index beyond the table
        {4, KVBitmapDecodeStatus::unknownFormat},
        {6, KVBitmapDecodeStatus::corrupt},         // no picture at all
        {7, KVBitmapDecodeStatus::corrupt},         // pixels not deflated
        {8, KVBitmapDecodeStatus::tooLarge},
        {9, KVBitmapDecodeStatus::noData},
        {10, KVBitmapDecodeStatus::corrupt},        // progressive, cut inside a scan
        {11, KVBitmapDecodeStatus::truncated},      // cut inside the entropy-coded data
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.id);
        const KVRenderBitmapDef* bitmap = Bitmap(Broken(), c.id);
        ASSERT_NE(bitmap, nullptr);
        KVRenderBitmap surface;
        surface.SetSize(4, 4);   // whatever was there before is dropped
        EXPECT_EQ(KVBitmapDecoder::Decode(*bitmap, surface), c.status) << DescribeBitmapDecodeStatus(c.status);
        EXPECT_EQ(surface.GetPixelCount(), 0);
        EXPECT_EQ(surface.GetPixels(), nullptr);
    }
}

TEST_F(BitmapDecodeTest, AlphaThatDoesNotInflateLeavesTheJPEGOpaque)
{
    KVRenderBitmap surface;
    ASSERT_EQ(KVBitmapDecoder::Decode(*Bitmap(Broken(), 5), surface), KVBitmapDecodeStatus::ok);
    ASSERT_EQ(surface.GetPixelCount(), 16 * 8);
    for (int64_t i = 0; i < surface.GetPixelCount(); ++i)
        ASSERT_EQ(surface.GetPixels()[i].A(), 255);
}

TEST_F(BitmapDecodeTest, EveryPrefixOfEveryRecordDecodesOrIsRefused)
{
    // Cut at every length, each record's data is decoded or refused, never read past its end
    // (the sanitizers watch the reads of exactly-sized copies).
    for (LoadedMovie* movie : {&Records(), &Broken()}) {
        for (int id = 1; id <= 14; ++id) {
            const KVRenderBitmapDef* bitmap = Bitmap(*movie, id);
            if (!bitmap)
                continue;
            for (uint32_t n = 0; n <= bitmap->GetTagLength(); n += 1 + n / 16) {
                std::vector<uint8_t> prefix(bitmap->GetTagData(), bitmap->GetTagData() + n);
                KVRenderBitmap surface;
                const KVBitmapDecodeStatus status = KVBitmapDecoder::Decode(
                    bitmap->GetKind(), prefix.data(), n, bitmap->GetAlphaOffset(), nullptr, 0, surface);
                if (status != KVBitmapDecodeStatus::ok) {
                    EXPECT_EQ(surface.GetPixels(), nullptr);
                }
            }
        }
    }
}

TEST(JPEGEncoder, RoundTripKeepsColoursRowOrderAndAlpha)
{
    KVRenderBitmap source;
    source.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            source.GetRow(y)[x] = y < 8 ? MakeSpanPixel(0, 0, 255, 255) : MakeSpanPixel(255, 255, 0, y < 12 ? 255 : 40);
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        std::vector<uint8_t> jpeg, alpha;
        ASSERT_TRUE(KVJPEGEncoder::Encode(source, 100, reverse, jpeg));
        ASSERT_TRUE(KVJPEGEncoder::DeflateAlpha(source, reverse, alpha));
        std::vector<uint8_t> bytes = jpeg;
        bytes.insert(bytes.end(), alpha.begin(), alpha.end());
        KVRenderBitmap decoded;
        ASSERT_EQ(KVBitmapDecoder::Decode(kTagDefineBitsJPEG3, bytes.data(), uint32_t(bytes.size()),
                                          uint32_t(jpeg.size()), nullptr, 0, decoded),
                  KVBitmapDecodeStatus::ok);
        ASSERT_EQ(decoded.GetWidth(), 16);
        const int top = reverse ? 15 : 0, bottom = reverse ? 0 : 15;
        EXPECT_NEAR(decoded.GetRow(top)[3].R(), 255, 3);
        EXPECT_NEAR(decoded.GetRow(top)[3].B(), 0, 3);
        EXPECT_EQ(decoded.GetRow(top)[3].A(), 255);
        EXPECT_EQ(decoded.GetRow(bottom)[3].A(), 40);
        EXPECT_TRUE(decoded.HasTransparency());
    }
    KVRenderBitmap empty;
    std::vector<uint8_t> out;
    EXPECT_FALSE(KVJPEGEncoder::Encode(empty, 100, false, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
