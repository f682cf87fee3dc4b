// A dictionary's JPEG bitmaps compressed again: each kind becomes a valid, smaller picture of
// close colours; damaged, non-JPEG and already small records stay as read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "player/surface/KVRenderBitmap.h"
#include "swf/bitmap/KVBitmapDecoder.h"
#include "swf/bitmap/KVJPEGEncoder.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/bitmap/KVRenderJPEGTableDef.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace kvtest {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Smooth colours, which a JPEG keeps close at any usual quality, and an alpha ramp; or noise,
// whose low-quality JPEG only grows when compressed again at a higher quality.
void FillPicture(KVRenderBitmap& picture, bool noise = false)
{
    picture.SetSize(kWidth, kHeight);
    uint32_t seed = 1;
    auto next = [&seed] { return uint16_t((seed = seed * 1103515245 + 12345) >> 24); };
    if (noise) {
        for (int64_t i = 0; i < picture.GetPixelCount(); ++i)
            picture.GetPixels()[i] = MakeSpanPixel(next(), next(), next(), 255);
        return;
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.GetRow(y)[x] = MakeSpanPixel(uint16_t(2 * (x + y)), uint16_t(5 * y), uint16_t(4 * x),
                                                 uint16_t(255 - 5 * y));
}

Bytes Encode(const KVRenderBitmap& picture, int quality)
{
    Bytes jpeg;
    EXPECT_TRUE(KVJPEGEncoder::Encode(picture, quality, false, jpeg));
    return jpeg;
}

// The quantization and Huffman segments moved into a tables stream of their own, as a movie's
// JPEGTables and its DefineBits records hold them.
void SplitTables(const Bytes& jpeg, Bytes& tables, Bytes& image)
{
    tables = {0xFF, 0xD8};
    image = {0xFF, 0xD8};
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA) {
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        Bytes& into = jpeg[at + 1] == 0xDB || jpeg[at + 1] == 0xC4 ? tables : image;
        into.insert(into.end(), jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    image.insert(image.end(), jpeg.begin() + long(at), jpeg.end());
    tables.insert(tables.end(), {0xFF, 0xD9});
}

enum Id { kBits = 1, kJPEG2, kJPEG3, kDamaged, kAlreadySmall, kLossless, kPNGInJPEG2 };

struct Case {
    Id id;
    uint16_t kindBefore;
    uint16_t kindAfter;
    bool reencoded;
};

const Case kBitmapReencodeCases[] = {
    {kBits, kTagDefineBits, kTagDefineBitsJPEG2, true},   // no longer leans on the shared tables
    {kJPEG2, kTagDefineBitsJPEG2, kTagDefineBitsJPEG2, true},
    {kJPEG3, kTagDefineBitsJPEG3, kTagDefineBitsJPEG3, true},
    {kDamaged, kTagDefineBitsJPEG2, kTagDefineBitsJPEG2, false},
    {kAlreadySmall, kTagDefineBitsJPEG2, kTagDefineBitsJPEG2, false},
    {kLossless, kTagDefineBitsLossless2, kTagDefineBitsLossless2, false},
    {kPNGInJPEG2, kTagDefineBitsJPEG2, kTagDefineBitsJPEG2, false},
};

class BitmapReencodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillPicture(m_picture);
        m_dictionary = NewMovieDictionary();
        const Bytes best = Encode(m_picture, 100);
        Bytes tables, image;
        SplitTables(best, tables, image);
        auto* tableDef = new KVRenderJPEGTableDef;
        tableDef->SetTagData(tables.data(), uint32_t(tables.size()));
        m_dictionary->SetJPEGTables(tableDef);
        m_tablesLength = tables.size();

        std::vector<uint8_t> alpha;
        ASSERT_TRUE(KVJPEGEncoder::DeflateAlpha(m_picture, false, alpha));
        m_alpha = alpha;
        Bytes withAlpha = best;
        withAlpha.insert(withAlpha.end(), alpha.begin(), alpha.end());
        const Bytes damaged(best.begin(), best.begin() + 40);
        const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'};
        const uint8_t lossless[] = {5, kWidth, 0, kHeight, 0, 0x78, 0x9C, 3, 0, 0, 0, 0, 1};

        Add(kBits, kTagDefineBits, image, 0);
        Add(kJPEG2, kTagDefineBitsJPEG2, best, 0);
        Add(kJPEG3, kTagDefineBitsJPEG3, withAlpha, uint32_t(best.size()));
        Add(kDamaged, kTagDefineBitsJPEG2, damaged, 0);
        KVRenderBitmap noise;
        FillPicture(noise, true);
        Add(kAlreadySmall, kTagDefineBitsJPEG2, Encode(noise, 20), 0);
        Add(kLossless, kTagDefineBitsLossless2, Bytes(lossless, lossless + sizeof lossless), 0);
        Add(kPNGInJPEG2, kTagDefineBitsJPEG2, Bytes(png, png + sizeof png), 0);
    }

    void Add(Id id, uint16_t kind, const Bytes& bytes, uint32_t alphaOffset)
    {
        KVRef<KVRenderBitmapDef> bitmap(
            Counted(new KVRenderBitmapDef(id, m_dictionary.get(), kind, alphaOffset ? alphaOffset : uint32_t(bytes.size()))));
        bitmap->SetTagData(bytes.data(), uint32_t(bytes.size()));
        m_dictionary->SetAt(id, bitmap.get());
        m_before[id] = bytes;
    }

    static KVRenderBitmapDef* Bitmap(KVRenderDictionary& dictionary, int id)
    {
        return dynamic_cast<KVRenderBitmapDef*>(dictionary.Lookup(id));
    }

    // Every pixel within the tolerance of the picture; alpha exactly as it was.
    void ExpectClose(const KVRenderBitmap& decoded, bool withAlpha) const
    {
        ASSERT_EQ(decoded.GetWidth(), kWidth);
        ASSERT_EQ(decoded.GetHeight(), kHeight);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const KVSpanPixel& want = m_picture.GetRow(y)[x];
                const KVSpanPixel& got = decoded.GetRow(y)[x];
                if (withAlpha) {
                    ASSERT_EQ(got.A(), want.A()) << x << "," << y;
                    continue;   // colours under alpha are clamped by the decoder
                }
                for (int lane = kLaneB; lane <= kLaneR; ++lane)
                    worst = std::max(worst, std::abs(int(got.lane[lane]) - int(want.lane[lane])));
            }
        }
        EXPECT_LE(worst, 10);
    }

    KVRenderBitmap m_picture;
    KVRef<KVRenderDictionary> m_dictionary;
    size_t m_tablesLength = 0;
    Bytes m_alpha;
    std::map<int, Bytes> m_before;
};

TEST_F(BitmapReencodeTest, EachJPEGKindBecomesASmallerValidPictureAndTheRestStaysAsRead)
{
    EXPECT_EQ(m_dictionary->ReencodeBitmaps(80), 3);
    for (const Case& c : kBitmapReencodeCases) {
        SCOPED_TRACE(c.id);
        KVRenderBitmapDef* bitmap = Bitmap(*m_dictionary, c.id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetKind(), c.kindAfter);
        const Bytes after(bitmap->GetTagData(), bitmap->GetTagData() + bitmap->GetTagLength());
        const Bytes& before = m_before[c.id];
        if (!c.reencoded) {
            EXPECT_EQ(after, before);
            continue;
        }
        const size_t jpegBefore = c.id == kJPEG3 ? before.size() - m_alpha.size() : before.size();
        const size_t replaced = jpegBefore + (c.kindBefore == kTagDefineBits ? m_tablesLength : 0);
        EXPECT_LT(bitmap->GetJPEGLength(), replaced);
        KVRenderBitmap decoded;
        ASSERT_EQ(KVBitmapDecoder::Decode(*bitmap, decoded), KVBitmapDecodeStatus::ok);
        ExpectClose(decoded, c.id == kJPEG3);
        if (c.id == kJPEG3) {
            EXPECT_EQ(Bytes(after.begin() + bitmap->GetAlphaOffset(), after.end()), m_alpha)
                << "the alpha bytes are kept as they were";
            KVRenderBitmap opaque;
            ASSERT_EQ(KVBitmapDecoder::Decode(kTagDefineBitsJPEG2, after.data(), bitmap->GetAlphaOffset(), 0, nullptr,
                                              0, opaque),
                      KVBitmapDecodeStatus::ok);
            ExpectClose(opaque, false);
        }
    }
}

TEST_F(BitmapReencodeTest, PixelsDecodedBeforeFollowTheNewBytes)
{
    KVRenderBitmapDef* jpeg = Bitmap(*m_dictionary, kJPEG2);
    jpeg->AttachInstance();
    ASSERT_NE(jpeg->GetBitmap(), nullptr);
    ASSERT_EQ(m_dictionary->ReencodeBitmaps(80), 3);
    const KVRenderBitmap* shown = jpeg->GetBitmap();
    ASSERT_NE(shown, nullptr);
    KVRenderBitmap fresh;
    ASSERT_EQ(KVBitmapDecoder::Decode(*jpeg, fresh), KVBitmapDecodeStatus::ok);
    EXPECT_TRUE(std::equal(fresh.GetPixels(), fresh.GetPixels() + fresh.GetPixelCount(), shown->GetPixels()));
    jpeg->DetachInstance();
}

} // namespace
} // namespace kvtest
