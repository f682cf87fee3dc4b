// Pixel surfaces: layout, header, pixel operations, copies, resampling and the stored record.
#include "core/pixels/KVMemoryDIB.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/file/KVLittleEndian.h"
#include "core/object/KVException.h"
#include "tests/support/ArchiveBytes.h"

namespace {

// A surface whose stored bytes count up from `seed`.
void Patterned(KVMemoryDIB& dib, int32_t width, int32_t height, int bitCount, uint8_t seed = 1)
{
    EXPECT_TRUE(dib.Create(width, height, bitCount));
    for (uint32_t i = 0; i < dib.GetImageSize(); ++i)
        dib.GetBits()[i] = static_cast<uint8_t>(seed + i * 7);
}

std::vector<uint8_t> Pixel32(const KVMemoryDIB& dib, int32_t x, int32_t topDownY)
{
    const uint8_t* p = dib.GetScanLine(topDownY) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void Set32(KVMemoryDIB& dib, int32_t x, int32_t topDownY, std::vector<uint8_t> bgra)
{
    std::memcpy(dib.GetScanLine(topDownY) + 4 * x, bgra.data(), 4);
}

} // namespace

TEST(MemoryDIB, StrideAndHeader)
{
    struct Case {
        int bitCount;
        uint32_t stride;
        uint32_t colors;
    };
    for (const Case& c : {Case{24, 300, 0}, Case{32, 400, 0}, Case{1, 16, 0}, Case{8, 100, 256}, Case{4, 52, 16},
                          Case{16, 200, 3}}) {
        KVMemoryDIB dib;
        ASSERT_TRUE(dib.Create(100, 50, c.bitCount)) << c.bitCount;
        EXPECT_EQ(dib.GetStride(), c.stride) << c.bitCount;
        const KVBitmapInfoHeader& h = dib.GetBitmapInfo()->header;
        EXPECT_EQ(h.biSizeImage, c.stride * 50);
        EXPECT_EQ(h.biHeight, 50);
        EXPECT_EQ(h.biClrUsed, c.colors);
        EXPECT_EQ(dib.GetInfoSize(), 40 + 4 * c.colors);
        EXPECT_EQ(h.biXPelsPerMeter, 3779);
    }
    KVMemoryDIB zeroDpi;
    ASSERT_TRUE(zeroDpi.Create(1, 1, 32, false, 0, 0));
    EXPECT_EQ(zeroDpi.GetBitmapInfo()->header.biYPelsPerMeter, 0);

    KVMemoryDIB palette;
    ASSERT_TRUE(palette.Create(1, 1, 8));
    // Entry 0xFF: red 7 -> 255, green 7 -> 255, blue 3 -> 255; entry 0x4A: red 2, green 1, blue 1.
    EXPECT_EQ(palette.GetBitmapInfo()->colors[0xFF], 0xFFFFFFu & 0xFFFFFF);
    EXPECT_EQ(palette.GetBitmapInfo()->colors[0x4A], (85u) | (36u << 8) | (72u << 16));
    KVMemoryDIB masks;
    ASSERT_TRUE(masks.Create(1, 1, 16));
    EXPECT_EQ(masks.GetBitmapInfo()->colors, (std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F}));
}

TEST(MemoryDIB, RefusesImpossibleSurfaces)
{
    KVMemoryDIB dib;
    EXPECT_FALSE(dib.Create(0, 10, 32));
    EXPECT_FALSE(dib.Create(10, -1, 32));
    EXPECT_FALSE(dib.Create(10, 10, 7));
    EXPECT_FALSE(dib.Create(70000, 70000, 32));   // beyond the 32-bit image size
    EXPECT_FALSE(dib.IsValid());
    EXPECT_FALSE(dib.Fill(0));
}

TEST(MemoryDIB, RowsAreBottomUp)
{
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(2, 3, 32));
    EXPECT_EQ(dib.GetScanLine(0), dib.GetStoredScanLine(2));
    EXPECT_EQ(dib.GetScanLine(2), dib.GetBits());
    EXPECT_EQ(dib.GetPixelPtr32(-5 << 16, 9 << 16), dib.GetStoredScanLine(0) + 4);
    EXPECT_EQ(dib.GetPixelPtr24(0, 0), nullptr);
}

TEST(MemoryDIB, AlphaOperations)
{
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(4, 2, 32));
    dib.Fill(0xFF804020);
    EXPECT_EQ(Pixel32(dib, 3, 1), (std::vector<uint8_t>{0x20, 0x40, 0x80, 0xFF}));
    dib.SetAlpha(0x80FFFFFF);
    EXPECT_EQ(Pixel32(dib, 0, 0)[3], 128);
    EXPECT_TRUE(dib.HasTransparency());
    dib.SetAlpha(0xFF000000);
    EXPECT_FALSE(dib.HasTransparency());

    Set32(dib, 1, 0, {200, 100, 50, 128});
    dib.UpdateTransparency();
    EXPECT_TRUE(dib.HasTransparency());
    dib.PremultiplyAlpha();
    EXPECT_EQ(Pixel32(dib, 1, 0), (std::vector<uint8_t>{100, 50, 25, 128}));
    EXPECT_EQ(Pixel32(dib, 0, 0), (std::vector<uint8_t>{0x20, 0x40, 0x80, 0xFF}));   // opaque: untouched
    dib.InvertAlpha();
    EXPECT_EQ(Pixel32(dib, 1, 0)[3], 127);
}

TEST(MemoryDIB, AlphaGradientStopsOneStepShort)
{
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.Create(4, 2, 32));
    dib.Fill(0xFFC8C8C8);
    ASSERT_TRUE(dib.ApplyAlphaGradient(0, 255, true));
    // step 63.75: 0, 63, 127, 191
    EXPECT_EQ(Pixel32(dib, 0, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel32(dib, 1, 1), (std::vector<uint8_t>{49, 49, 49, 63}));
    EXPECT_EQ(Pixel32(dib, 3, 0)[3], 191);

    dib.Fill(0xFFC8C8C8);
    ASSERT_TRUE(dib.ApplyAlphaGradient(255, 55, false));   // counted from the top
    EXPECT_EQ(Pixel32(dib, 2, 0), (std::vector<uint8_t>{200, 200, 200, 255}));
    EXPECT_EQ(Pixel32(dib, 2, 1)[3], 155);
}

TEST(MemoryDIB, BitBltCutsToFit)
{
    KVMemoryDIB target;
    ASSERT_TRUE(target.Create(4, 4, 32));
    KVMemoryDIB source;
    Patterned(source, 3, 3, 32);
    ASSERT_TRUE(target.BitBlt(source, 2, 3));
    // Source stored row 0 lands on stored row 3, columns 2 and 3 only.
    EXPECT_EQ(std::memcmp(target.GetStoredScanLine(3) + 8, source.GetStoredScanLine(0), 8), 0);
    EXPECT_EQ(target.GetStoredScanLine(2)[8], 0);
    // Negative positions clip instead of writing outside.
    ASSERT_TRUE(target.BitBlt(source, -2, -2));
    EXPECT_EQ(std::memcmp(target.GetStoredScanLine(0), source.GetStoredScanLine(2) + 8, 4), 0);

    KVMemoryDIB other;
    Patterned(other, 2, 2, 24);
    EXPECT_FALSE(target.BitBlt(other, 0, 0));
}

TEST(MemoryDIB, Copies)
{
    KVMemoryDIB source;
    Patterned(source, 3, 2, 32);
    source.SetTransparency();
    source.SetColorWord(0x12345678);

    KVMemoryDIB copy;
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(std::memcmp(copy.GetBits(), source.GetBits(), source.GetImageSize()), 0);
    EXPECT_TRUE(copy.HasTransparency());
    EXPECT_EQ(copy.GetColorWord(), 0x12345678u);

    // Same size and depth: the pixels change, the flag stays as it was.
    copy.ClearTransparency();
    KVMemoryDIB second;
    Patterned(second, 3, 2, 32, 9);
    second.SetTransparency();
    ASSERT_TRUE(copy.CopyFrom(second));
    EXPECT_FALSE(copy.HasTransparency());
    EXPECT_EQ(copy.GetBits()[0], second.GetBits()[0]);

    KVMemoryDIB flipped;
    ASSERT_TRUE(flipped.CopyFlippedFrom(source));
    EXPECT_EQ(std::memcmp(flipped.GetScanLine(0), source.GetStoredScanLine(0), 12), 0);
    EXPECT_FALSE(flipped.HasTransparency());
    KVMemoryDIB flippedWithFlag;
    ASSERT_TRUE(flippedWithFlag.CopyFlippedWithFlagFrom(source));
    EXPECT_TRUE(flippedWithFlag.HasTransparency());

    KVMemoryDIB empty;
    ASSERT_TRUE(copy.CopyFrom(empty));
    EXPECT_FALSE(copy.IsValid());

    KVMemoryDIB narrow;
    Patterned(narrow, 2, 3, 32, 50);
    KVMemoryDIB rows;
    Patterned(rows, 3, 2, 32, 0);
    ASSERT_TRUE(rows.CopyRowsFrom(narrow, false));
    EXPECT_EQ(std::memcmp(rows.GetScanLine(1), narrow.GetScanLine(1), 8), 0);
    EXPECT_NE(rows.GetScanLine(1)[8], narrow.GetScanLine(1)[8]);   // beyond the narrower stride: kept
}

TEST(MemoryDIB, SetBitsConvertsBetween24And32)
{
    KVMemoryDIB source;
    Patterned(source, 3, 2, 24);
    KVMemoryDIB target;
    ASSERT_TRUE(target.Create(3, 2, 32));
    ASSERT_TRUE(target.SetBits(source.GetBitmapInfo()->header, source.GetBits()));
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            EXPECT_EQ(std::memcmp(target.GetStoredScanLine(r) + 4 * c, source.GetStoredScanLine(r) + 3 * c, 3), 0);
            EXPECT_EQ(target.GetStoredScanLine(r)[4 * c + 3], 255);
        }
    KVMemoryDIB mono;
    ASSERT_TRUE(mono.Create(3, 2, 8));
    EXPECT_FALSE(target.SetBits(mono.GetBitmapInfo()->header, mono.GetBits()));
}

TEST(MemoryDIB, CreateFromSpans)
{
    const KVSpanPixel spans[2] = {MakeSpanPixel(1, 2, 3, 255), MakeSpanPixel(4, 5, 6, 100)};
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.CreateFromSpans(spans, 1, 2, false, false));
    EXPECT_EQ(Pixel32(dib, 0, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(Pixel32(dib, 0, 1), (std::vector<uint8_t>{4, 5, 6, 100}));
    EXPECT_TRUE(dib.HasTransparency());
    ASSERT_TRUE(dib.CreateFromSpans(spans, 1, 2, true, true));
    EXPECT_EQ(dib.GetStoredScanLine(0)[3], 0);
    EXPECT_EQ(dib.GetStoredScanLine(1)[3], 155);
}

TEST(MemoryDIB, Resample)
{
    // Exact halving averages each 2 x 2 block, alpha included.
    KVMemoryDIB big;
    ASSERT_TRUE(big.Create(4, 2, 32));
    const uint8_t row0[16] = {10, 20, 30, 255, 11, 21, 31, 255, 0, 0, 0, 0, 100, 100, 100, 100};
    const uint8_t row1[16] = {12, 22, 32, 255, 13, 23, 33, 255, 0, 0, 0, 0, 100, 100, 100, 101};
    std::memcpy(big.GetStoredScanLine(0), row0, 16);
    std::memcpy(big.GetStoredScanLine(1), row1, 16);
    auto half = big.Resample(2, 1);
    ASSERT_TRUE(half);
    const uint8_t expected[8] = {11, 21, 31, 255, 50, 50, 50, 50};
    EXPECT_EQ(std::memcmp(half->GetStoredScanLine(0), expected, 8), 0);

    // Shrinking otherwise: the mean of the clamped neighbourhood.
    KVMemoryDIB three;
    ASSERT_TRUE(three.Create(3, 1, 24));
    const uint8_t pixels[9] = {10, 10, 10, 20, 20, 20, 31, 31, 31};
    std::memcpy(three.GetBits(), pixels, 9);
    auto two = three.Resample(2, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->GetBits()[0], 15);
    EXPECT_EQ(two->GetBits()[3], 31);

    // Enlarging in both directions: bilinear.
    KVMemoryDIB small;
    ASSERT_TRUE(small.Create(2, 2, 24));
    small.GetStoredScanLine(0)[0] = 0;
    small.GetStoredScanLine(0)[3] = 100;
    small.GetStoredScanLine(1)[0] = 200;
    small.GetStoredScanLine(1)[3] = 50;
    auto grown = small.Resample(3, 3);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->GetStoredScanLine(1)[3], 87);   // the mean 87.5, truncated
    EXPECT_EQ(grown->GetStoredScanLine(0)[3], 50);
    EXPECT_EQ(grown->GetStoredScanLine(2)[6], 50);

    KVMemoryDIB mono;
    ASSERT_TRUE(mono.Create(2, 2, 8));
    EXPECT_EQ(mono.Resample(1, 1), nullptr);
}

TEST(MemoryDIB, StoredRecordRoundTrips)
{
    for (int bitCount : {8, 24, 32}) {
        KVMemoryDIB source;
    Patterned(source, 5, 3, bitCount);
        const kvtest::Bytes bytes = kvtest::StoreBytes([&](KVArchive& ar) { source.Serialize(ar); });
        ASSERT_GT(bytes.size(), 8u + 14u);
        EXPECT_EQ(KVGetU32(bytes.data()), 1u);
        EXPECT_EQ(KVGetU32(bytes.data() + 4), bytes.size() - 8);
        const uint8_t* blob = bytes.data() + 8;
        const uint32_t headerSize = source.GetInfoSize();
        EXPECT_EQ(KVGetU16(blob), 0x4D42);
        EXPECT_EQ(KVGetU32(blob + 2), 14 + headerSize + source.GetImageSize());
        EXPECT_EQ(KVGetU32(blob + 10), 14 + headerSize);
        // The stream after the 14 bytes is the header followed by the pixels.
        std::vector<uint8_t> plain(headerSize + source.GetImageSize());
        uLongf plainSize = plain.size();
        ASSERT_EQ(uncompress(plain.data(), &plainSize, blob + 14, bytes.size() - 8 - 14), Z_OK);
        EXPECT_EQ(KVGetU16(plain.data() + 14), bitCount);
        EXPECT_EQ(std::memcmp(plain.data() + headerSize, source.GetBits(), source.GetImageSize()), 0);

        KVMemoryDIB loaded;
        kvtest::LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
        ASSERT_TRUE(loaded.IsValid());
        EXPECT_EQ(loaded.GetBitCount(), bitCount);
        EXPECT_EQ(loaded.GetWidth(), 5);
        EXPECT_EQ(loaded.GetHeight(), 3);
        EXPECT_EQ(loaded.GetBitmapInfo()->colors, source.GetBitmapInfo()->colors);
        EXPECT_EQ(std::memcmp(loaded.GetBits(), source.GetBits(), source.GetImageSize()), 0);
    }
}

TEST(MemoryDIB, StoredRecordEdgeCases)
{
    KVMemoryDIB empty;
    const kvtest::Bytes emptyBytes = kvtest::StoreBytes([&](KVArchive& ar) { empty.Serialize(ar); });
    EXPECT_EQ(emptyBytes, kvtest::MakeBytes({1, 0, 0, 0, 0, 0, 0, 0}));
    KVMemoryDIB loaded;
    Patterned(loaded, 2, 2, 32);
    kvtest::LoadBytes(emptyBytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_FALSE(loaded.IsValid());

    try {
        kvtest::LoadBytes(kvtest::MakeBytes({2, 0, 0, 0, 0, 0, 0, 0}), [&](KVArchive& ar) { loaded.Serialize(ar); });
        FAIL() << "version 2 was accepted";
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* archive = dynamic_cast<KVArchiveException*>(e);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(archive->m_cause, KVArchiveException::badSchema);
    }
}

TEST(MemoryDIB, BrokenBlobsLeaveTheSurface)
{
    KVMemoryDIB source;
    Patterned(source, 4, 4, 32);
    const std::vector<uint8_t> good = source.EncodeBlob();
    ASSERT_FALSE(good.empty());

    auto corrupt = [&](auto change) {
        std::vector<uint8_t> blob = good;
        change(blob);
        return blob;
    };
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        corrupt([](auto& b) { b[0] = 'X'; }),                        // not "BM"
        corrupt([](auto& b) { b.resize(b.size() / 2); }),            // truncated stream
        corrupt([](auto& b) { b[20] ^= 0x55; }),                     // damaged stream
        corrupt([](auto& b) { KVPutU32(b.data() + 2, 0xFFFFFFF0); }),   // absurd total size
        corrupt([](auto& b) { KVPutU32(b.data() + 10, 20); }),       // header offset too small
        corrupt([](auto& b) { KVPutU32(b.data() + 2, KVGetU32(b.data() + 2) - 8); }),   // pixels short
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        KVMemoryDIB target;
    Patterned(target, 2, 2, 24, 77);
        EXPECT_FALSE(target.DecodeBlob(broken[i].data(), broken[i].size())) << i;
        EXPECT_EQ(target.GetBitCount(), 24) << i;
        EXPECT_EQ(target.GetBits()[0], 77) << i;
    }

    // A header whose sizes disagree with its pixels.
    KVMemoryDIB mismatched;
    Patterned(mismatched, 4, 4, 32);
    std::vector<uint8_t> plain(40 + mismatched.GetImageSize());
    KVBitmapInfo info = *mismatched.GetBitmapInfo();
    info.header.biHeight = 400;
    info.WriteTo(plain.data());
    std::vector<uint8_t> blob(14 + compressBound(plain.size()));
    uLongf packed = blob.size() - 14;
    ASSERT_EQ(compress(blob.data() + 14, &packed, plain.data(), plain.size()), Z_OK);
    blob.resize(14 + packed);
    KVPutU16(blob.data(), 0x4D42);
    KVPutU32(blob.data() + 2, static_cast<uint32_t>(14 + plain.size()));
    KVPutU32(blob.data() + 10, 54);
    KVMemoryDIB target;
    EXPECT_FALSE(target.DecodeBlob(blob.data(), blob.size()));
}
