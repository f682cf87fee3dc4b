// The Sorenson Spark encoder's parts: quantiser rules, block and vector codes, the picture header,
// picture types, skipping, motion estimation, settings and refused input.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "media/video/KVSorensonBitstream.h"
#include "media/video/KVSorensonTransform.h"
#include "platform/mediaio/VideoDecoder.h"
#include "tests/engine/video/VideoTestSupport.h"

namespace {

using Encoder = KVRenderCodecSorensonEncoder;
using kvtest::BitReader;

// Writes through a sink and returns the bytes and the bit count.
template <typename Write>
std::vector<uint8_t> WriteBits(Write write, uint64_t& bits)
{
    KVMemoryFile file;
    {
        KVArchive archive(&file, KVArchive::modeStore | KVArchive::modeNoClose, true);
        KVSorensonBitSink sink(archive);
        write(sink);
        bits = sink.GetBits();
        archive.FlushBits();
        archive.Flush();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.Seek(0, KVFile::begin);
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

struct Header {
    uint32_t startCode, version, temporalReference, sizeCode, width, height, type, deblocking, quantizer, extra;
};

Header ReadHeader(const std::vector<uint8_t>& bytes)
{
    BitReader r(bytes);
    Header h{};
    h.startCode = r.Read(17);
    h.version = r.Read(5);
    h.temporalReference = r.Read(8);
    h.sizeCode = r.Read(3);
    h.width = r.Read(16);
    h.height = r.Read(16);
    h.type = r.Read(2);
    h.deblocking = r.Read(1);
    h.quantizer = r.Read(5);
    h.extra = r.Read(1);
    return h;
}

TEST(SorensonTransform, QuantiserRules)
{
    struct Case {
        int value, quantizer, index;
        bool intra;
        int level;
    } cases[] = {
        {1016, 5, 0, true, 127},   {1024, 5, 0, true, 128},   {2040, 5, 0, true, 254},  {4, 5, 0, true, 1},
        {-100, 5, 0, true, 1},     {100, 4, 3, true, 12},     {-100, 4, 3, true, -12},  {100, 4, 3, false, 12},
        {3, 8, 0, false, 0},       {-37, 5, 9, false, -3},    {50000, 1, 5, true, 1023}, {-50000, 1, 5, false, -1023},
    };
    for (const Case& c : cases) {
        int scanned[64] = {};
        int levels[64];
        scanned[c.index] = c.value;
        SorensonQuantize(scanned, c.quantizer, c.intra, levels);
        EXPECT_EQ(levels[c.index], c.level) << c.value << " at " << c.index << " q" << c.quantizer;
    }
    struct Back {
        int level, quantizer, index;
        bool intra;
        int value;
    } backs[] = {{3, 5, 1, false, 35}, {3, 4, 1, false, 27}, {-2, 4, 1, true, -19}, {127, 9, 0, true, 1016}, {0, 7, 2, false, 0}};
    for (const Back& b : backs) {
        int levels[64] = {};
        int16_t coefficients[64];
        levels[b.index] = b.level;
        SorensonDequantize(levels, b.quantizer, b.intra, coefficients);
        EXPECT_EQ(coefficients[kH263ZigZag[b.index]], b.value) << b.level << " q" << b.quantizer;
    }
}

TEST(SorensonTransform, FlatBlockHasOnlyDC)
{
    int samples[64];
    for (int& s : samples)
        s = 100;
    int scanned[64];
    SorensonForwardDCT(samples, scanned);
    EXPECT_EQ(scanned[0], 800);
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(scanned[i], 0);
}

TEST(SorensonBitstream, BlockEventsAndEscapes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> levels;   // scan index, level
        bool intra;
        uint64_t bits;
        std::vector<std::pair<int, uint32_t>> fields;   // widths and values read back
    } cases[] = {
        // +64 alone: escape, 11-bit flag, last, run 0, 11-bit level.
        {"wide escape", {{0, 64}}, false, 26, {{7, 3}, {1, 1}, {1, 1}, {6, 0}, {11, 64}}},
        // -5 after 30 zeros: escape with a 7-bit level of 128 - 5.
        {"narrow escape", {{30, -5}}, false, 22, {{7, 3}, {1, 0}, {1, 1}, {6, 30}, {7, 123}}},
        // -5 then +1: a TCOEF code with its sign, then the last event's code.
        {"table codes", {{0, -5}, {1, 1}}, false, 14, {{8, 0x1f}, {1, 1}, {4, 0x7}, {1, 0}}},
        // Intra: the DC first; 128 is written as 255.
        {"intra dc 128", {{0, 128}}, true, 8, {{8, 255}}},
        {"intra dc and ac", {{0, 127}, {2, -1}}, true, 8 + 6 + 1, {{8, 127}, {5, 0x07}, {1, 1}}},
    };
    for (const Case& c : cases) {
        int levels[64] = {};
        for (auto [index, level] : c.levels)
            levels[index] = level;
        uint64_t bits = 0;
        std::vector<uint8_t> bytes =
            WriteBits([&](KVSorensonBitSink& sink) { WriteSorensonBlock(sink, levels, c.intra); }, bits);
        EXPECT_EQ(bits, c.bits) << c.name;
        BitReader reader(bytes);
        for (auto [width, value] : c.fields)
            EXPECT_EQ(reader.Read(width), value) << c.name;
    }
}

TEST(SorensonBitstream, VectorDifferences)
{
    struct Case {
        int value, predictor;
        uint64_t bits;
        uint32_t code;   // the code and sign bit as read back
    } cases[] = {
        {0, 0, 1, 1}, {1, 0, 3, 0b010}, {-1, 0, 3, 0b011}, {5, 3, 4, 0b0010},
        {31, -31, 4, 0b0011},   // 62 wraps to -2
        {-16, 16, 13, 0b0000000000101},   // -32: the code of 32, sign set
    };
    for (const Case& c : cases) {
        uint64_t bits = 0;
        std::vector<uint8_t> bytes =
            WriteBits([&](KVSorensonBitSink& sink) { WriteSorensonVector(sink, c.value, c.predictor); }, bits);
        EXPECT_EQ(bits, c.bits) << c.value << " - " << c.predictor;
        BitReader reader(bytes);
        EXPECT_EQ(reader.Read(static_cast<int>(c.bits)), c.code) << c.value << " - " << c.predictor;
    }
}

TEST(SorensonEncoder, HeaderAndPaddedSizes)
{
    struct Case {
        int width, height, paddedWidth, paddedHeight, columns, rows;
    } cases[] = {{320, 240, 320, 240, 20, 15}, {321, 241, 336, 256, 21, 16}, {16, 16, 16, 16, 1, 1}};
    for (const Case& c : cases) {
        Encoder encoder(25, true, true);
        encoder.SetQuantizer(7);
        encoder.SetSize(c.width, c.height);
        ASSERT_TRUE(encoder.Open());
        EXPECT_EQ(encoder.GetPaddedWidth(), c.paddedWidth);
        EXPECT_EQ(encoder.GetPaddedHeight(), c.paddedHeight);
        EXPECT_EQ(encoder.GetMacroblockColumns(), c.columns);
        EXPECT_EQ(encoder.GetMacroblockRows(), c.rows);
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, kvtest::MakeGradient(c.width, c.height, 0));
        const Header h = ReadHeader(bytes);
        EXPECT_EQ(h.startCode, 1u);
        EXPECT_EQ(h.version, 1u);
        EXPECT_EQ(h.temporalReference, 0u);
        EXPECT_EQ(h.sizeCode, 1u);
        EXPECT_EQ(h.width, uint32_t(c.width));
        EXPECT_EQ(h.height, uint32_t(c.height));
        EXPECT_EQ(h.type, 0u);
        EXPECT_EQ(h.deblocking, 0u);
        EXPECT_EQ(h.quantizer, 7u);
        EXPECT_EQ(h.extra, 0u);
    }
}

TEST(SorensonEncoder, PadsWithBlack)
{
    // The rows and columns past a 17 x 17 picture are coded black (luma 16).
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(1);
    encoder.SetSize(17, 17);
    ASSERT_TRUE(encoder.Open());
    kvtest::VideoPicture white = kvtest::MakeColourBars(17, 17);
    std::fill(white.bgr.begin(), white.bgr.end(), uint8_t{255});
    ASSERT_FALSE(kvtest::EncodePicture(encoder, white).empty());
    const uint8_t* y = encoder.GetReconstruction(0);
    EXPECT_NEAR(y[0], 235, 2);
    EXPECT_NEAR(y[31 * 32 + 31], 16, 2);
    EXPECT_NEAR(y[5 * 32 + 28], 16, 2);
}

TEST(SorensonEncoder, PictureTypesAndTemporalReference)
{
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(10);
    encoder.SetKeyFrameInterval(6);
    encoder.SetSize(16, 16);
    ASSERT_TRUE(encoder.Open());
    const kvtest::VideoPicture picture = kvtest::MakeGradient(16, 16, 0);
    for (int n = 0; n < 258; ++n) {
        const Header h = ReadHeader(kvtest::EncodePicture(encoder, picture));
        ASSERT_EQ(h.type, n % 6 == 0 ? 0u : 1u) << "picture " << n;
        ASSERT_EQ(h.temporalReference, n <= 255 ? uint32_t(n) : 0u) << "picture " << n;
    }
    EXPECT_EQ(encoder.GetPictureNumber(), 258);
}

TEST(SorensonEncoder, StaticSceneSkipsMacroblocks)
{
    // A flat picture is rebuilt exactly, so its repeat is nothing but COD bits.
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(3);
    encoder.SetSize(64, 48);
    ASSERT_TRUE(encoder.Open());
    kvtest::VideoPicture flat = kvtest::MakeGradient(64, 48, 0);
    std::fill(flat.bgr.begin(), flat.bgr.end(), uint8_t{120});
    kvtest::EncodePicture(encoder, flat);
    const std::vector<uint8_t> inter = kvtest::EncodePicture(encoder, flat);
    // The 74-bit header, then one COD bit for each of the 12 macroblocks.
    ASSERT_EQ(inter.size(), size_t{11});
    BitReader reader(inter);
    reader.Read(74);
    EXPECT_EQ(reader.Read(12), 0xFFFu);

    // A detailed picture repeated: a few macroblocks refine what the first picture lost.
    Encoder detailed(25, false, true);
    detailed.SetQuantizer(3);
    detailed.SetSize(64, 48);
    ASSERT_TRUE(detailed.Open());
    const kvtest::VideoPicture shapes = kvtest::MakeMovingShapes(64, 48, 0);
    const size_t intraBytes = kvtest::EncodePicture(detailed, shapes).size();
    const size_t interBytes = kvtest::EncodePicture(detailed, shapes).size();
    EXPECT_LT(interBytes * 8, intraBytes);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const Encoder::MotionEntry& m = detailed.GetMotion(row, column);
            EXPECT_EQ(m.x | m.y | m.halfX | m.halfY, 0);
        }
}

TEST(SorensonEncoder, MotionFollowsTheContent)
{
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(1);
    encoder.SetSize(96, 64);
    ASSERT_TRUE(encoder.Open());
    kvtest::EncodePicture(encoder, kvtest::MakeShiftedNoise(96, 64, 0, 0));
    // The content moves 5 right and 3 up: each block is found 5 left and 3 down in the reference.
    kvtest::EncodePicture(encoder, kvtest::MakeShiftedNoise(96, 64, 5, -3));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column) {
            const Encoder::MotionEntry& m = encoder.GetMotion(row, column);
            EXPECT_GE(column * 16 + m.x, 0);
            EXPECT_GE(2 * (column * 16 + m.x) + m.halfX, 0);
            if (column >= 1 && row <= 2) {
                EXPECT_EQ(m.mode, Encoder::kModeInter) << row << "," << column;
                EXPECT_EQ(m.x, -5) << row << "," << column;
                EXPECT_EQ(m.y, 3) << row << "," << column;
                EXPECT_EQ(m.halfX | m.halfY, 0) << row << "," << column;
            }
        }
}

TEST(SorensonEncoder, SceneCutToAFlatPictureCodesIntraMacroblocks)
{
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(4);
    encoder.SetSize(48, 32);
    ASSERT_TRUE(encoder.Open());
    kvtest::EncodePicture(encoder, kvtest::MakeShiftedNoise(48, 32, 0, 0));
    kvtest::VideoPicture flat = kvtest::MakeColourBars(48, 32);
    std::fill(flat.bgr.begin(), flat.bgr.end(), uint8_t{90});
    kvtest::EncodePicture(encoder, flat);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(encoder.GetMotion(row, column).mode, Encoder::kModeIntra);
}

TEST(SorensonEncoder, SetQuantizerClampsAndStopsRateControl)
{
    struct Case {
        int requested, expected;
    } cases[] = {{-4, 1}, {0, 1}, {1, 1}, {17, 17}, {31, 31}, {40, 31}};
    for (const Case& c : cases) {
        Encoder encoder(25, false, true);
        encoder.SetTargetBitRate(300000);
        encoder.SetQuantizer(c.requested);
        EXPECT_EQ(encoder.GetQuantizer(), c.expected);
        EXPECT_EQ(encoder.GetTargetBitRate(), 0);
    }
}

TEST(SorensonEncoder, LowerTargetRaisesTheQuantiser)
{
    double meanQuantizer[2];
    size_t bytes[2] = {0, 0};
    const int rates[2] = {400000, 40000};
    for (int i = 0; i < 2; ++i) {
        Encoder encoder(10, false, true);
        encoder.SetQuantizer(6);
        encoder.SetKeyFrameInterval(20);
        encoder.SetTargetBitRate(rates[i]);
        encoder.SetSize(64, 48);
        ASSERT_TRUE(encoder.Open());
        for (int frame = 0; frame < 6; ++frame)
            bytes[i] += kvtest::EncodePicture(encoder, kvtest::MakeMovingShapes(64, 48, frame)).size();
        meanQuantizer[i] = encoder.GetMeanQuantizer();
    }
    EXPECT_LT(meanQuantizer[0], meanQuantizer[1]);
    EXPECT_GT(bytes[0], bytes[1]);
}

TEST(SorensonEncoder, RefusesBadSizesAndSurfaces)
{
    struct SizeCase {
        int width, height;
    } sizes[] = {{0, 0}, {0, 48}, {64, 0}, {-16, 16}, {Encoder::kMaxDimension + 1, 16}, {16, 70000}};
    for (const SizeCase& s : sizes) {
        Encoder encoder(25, false, true);
        encoder.SetSize(s.width, s.height);
        EXPECT_FALSE(encoder.Open()) << s.width << " x " << s.height;
    }

    Encoder encoder(25, false, true);
    encoder.SetSize(32, 32);
    KVMemoryFile output;
    auto right = kvtest::MakeUprightSurface(kvtest::MakeGradient(32, 32, 0));
    EXPECT_FALSE(encoder.EncodeFrame(right.get(), output)) << "not open";
    ASSERT_TRUE(encoder.Open());
    auto wrongSize = kvtest::MakeUprightSurface(kvtest::MakeGradient(48, 32, 0));
    KVMemoryDIB sixteen;
    ASSERT_TRUE(sixteen.Create(32, 32, 16));
    KVMemoryDIB empty;
    const KVMemoryDIB* refused[] = {nullptr, wrongSize.get(), &sixteen, &empty};
    for (const KVMemoryDIB* surface : refused)
        EXPECT_FALSE(encoder.EncodeFrame(surface, output));
    EXPECT_EQ(output.GetLength(), 0u);
    EXPECT_EQ(encoder.GetPictureNumber(), 0);
    EXPECT_TRUE(encoder.EncodeFrame(right.get(), output));
    encoder.Close();
    EXPECT_FALSE(encoder.EncodeFrame(right.get(), output));
}

TEST(SorensonEncoder, FullHighDefinitionPicture)
{
    // 120 x 68 macroblocks: past the fixed table of 88 x 71 the motion table grows with the picture.
    Encoder encoder(25, false, true);
    encoder.SetQuantizer(8);
    encoder.SetSize(1920, 1080);
    ASSERT_TRUE(encoder.Open());
    EXPECT_EQ(encoder.GetMacroblockColumns(), 120);
    EXPECT_EQ(encoder.GetMacroblockRows(), 68);
    // Flat, so the repeat finds its perfect zero vector at once and the test stays quick.
    const kvtest::VideoPicture picture{1920, 1080, std::vector<uint8_t>(size_t{1920} * 1080 * 3, 77)};
    kvp::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
    for (int n = 0; n < 2; ++n) {
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, picture);
        ASSERT_EQ(decoder.Decode(bytes.data(), bytes.size()), kvp::VideoDecoder::Result::Picture);
        EXPECT_EQ(decoder.GetWidth(), 1920);
        EXPECT_EQ(kvtest::CountReconstructionDifferences(decoder, encoder), 0u);
    }
    EXPECT_EQ(encoder.GetMotion(67, 119).mode, Encoder::kModeInter);
}

} // namespace
