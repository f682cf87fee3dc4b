// Bitmap filters: exact cases on tiny surfaces, and golden images of each kind on a small scene.
#include "player/filters/KVSurfaceFilterApply.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/surface/KVRenderBitmap.h"

namespace {

KVSpanPixel P(int b, int g, int r, int a) { return MakeSpanPixel(b, g, r, a); }

constexpr int32_t kOne = 0x10000;
constexpr int32_t kQuarterTurn = 102944;   // pi / 2 in 16.16
constexpr int32_t kEighthTurn = 51472;     // pi / 4

std::vector<uint16_t> AlphaRow(const KVRenderBitmap& bitmap, int32_t y)
{
    std::vector<uint16_t> row;
    for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
        row.push_back(bitmap.GetRow(y)[x].A());
    return row;
}

// One pixel of the given alpha in a transparent surface.
void Dot(KVRenderBitmap& bitmap, int32_t width, int32_t height, int32_t x, int32_t y, int alpha)
{
    bitmap.SetSize(width, height);
    bitmap.Erase();
    bitmap.GetRow(y)[x] = P(alpha, alpha, alpha, alpha);
}

} // namespace

TEST(SurfaceFilter, BlurBoxWidths)
{
    struct Case {
        int32_t blur;
        std::vector<uint16_t> row;
    };
    const Case cases[] = {
        {0, {0, 0, 210, 0, 0}},
        {kOne, {0, 0, 210, 0, 0}},                 // box of 1
        {2 * kOne, {0, 0, 105, 105, 0}},           // box of 2 reaches one further back
        {2 * kOne + kOne / 2, {0, 70, 70, 70, 0}}, // 2.5 gives a box of 3
    };
    for (const Case& c : cases) {
        KVRenderBitmap bitmap;
        Dot(bitmap, 5, 1, 2, 0, 210);
        KVRenderSurfaceFilterBlur blur;
        blur.m_blurX = c.blur;
        blur.m_flags = 1 << 3;
        ApplySurfaceFilter(blur, bitmap, kOne, kOne);
        EXPECT_EQ(AlphaRow(bitmap, 0), c.row) << c.blur;
    }
}

TEST(SurfaceFilter, PassesComeFromTheFlags)
{
    KVRenderBitmap byFilter;
    KVRenderBitmap byHand;
    Dot(byFilter, 9, 1, 4, 0, 255);
    Dot(byHand, 9, 1, 4, 0, 255);
    KVRenderSurfaceFilterBlur blur;
    blur.m_blurX = 3 * kOne;
    blur.m_flags = 0x18;
    ApplySurfaceFilter(blur, byFilter, kOne, kOne);
    BlurPasses(byHand, 3, 3 * kOne, 0);
    EXPECT_EQ(AlphaRow(byFilter, 0), AlphaRow(byHand, 0));
    // Three box passes of width 3 spread the dot over seven pixels.
    EXPECT_EQ(AlphaRow(byFilter, 0), (std::vector<uint16_t>{0, 9, 28, 56, 65, 56, 28, 9, 0}));
}

TEST(SurfaceFilter, DropShadowOffsets)
{
    struct Case {
        int32_t angle;
        int32_t scale;
        int32_t x;
        int32_t y;
    };
    for (const Case& c : {Case{0, kOne, 7, 3}, Case{kQuarterTurn, kOne, 3, 7}, Case{0, kOne / 2, 5, 3}}) {
        KVRenderBitmap bitmap;
        Dot(bitmap, 12, 12, 3, 3, 255);
        KVRenderSurfaceFilterDropShadow shadow;
        shadow.m_color = 0x0000FFFF;   // blue
        shadow.m_distance = 4 * kOne;
        shadow.m_angle = c.angle;
        shadow.m_strength = 256;
        shadow.m_flags = 0x40 | 1;     // knockout: only the shadow remains
        ApplySurfaceFilter(shadow, bitmap, c.scale, c.scale);
        EXPECT_EQ(bitmap.GetRow(c.y)[c.x], P(254, 0, 0, 255)) << c.angle << " " << c.scale;
        EXPECT_EQ(bitmap.GetRow(3)[3], P(0, 0, 0, 0));
    }
}

TEST(SurfaceFilter, GlowColourAlphaIgnoredAndStrengthDoubles)
{
    KVRenderBitmap results[2];
    const uint32_t colours[2] = {0xFF000000, 0xFF0000FF};
    for (int i = 0; i < 2; ++i) {
        Dot(results[i], 3, 1, 1, 0, 100);
        KVRenderSurfaceFilterGlow glow;
        glow.m_color = colours[i];
        glow.m_strength = 512;
        glow.m_flags = 0x40 | 1;
        ApplySurfaceFilter(glow, results[i], kOne, kOne);
    }
    // Tinted red at alpha 100 (255 * 100 >> 8 = 99), then doubled.
    EXPECT_EQ(results[0].GetRow(0)[1], P(0, 0, 198, 200));
    EXPECT_EQ(results[1].GetRow(0)[1], results[0].GetRow(0)[1]);

    // A strength past 128.0 saturates rather than turning negative.
    KVRenderBitmap strong;
    Dot(strong, 3, 1, 1, 0, 100);
    KVRenderSurfaceFilterGlow glow;
    glow.m_color = 0xFF0000FF;
    glow.m_strength = 200 << 8;
    glow.m_flags = 0x40 | 1;
    ApplySurfaceFilter(glow, strong, kOne, kOne);
    EXPECT_EQ(strong.GetRow(0)[1], P(0, 0, 255, 255));
}

TEST(SurfaceFilter, ColourMatrixUsesStoredLanes)
{
    struct Case {
        float alphaFactor;
        KVSpanPixel in;
        KVSpanPixel out;
    };
    for (const Case& c : {Case{0.5f, P(200, 200, 200, 255), P(99, 99, 99, 127)},
                          Case{1.0f, P(100, 100, 100, 128), P(50, 50, 50, 128)}}) {
        KVRenderSurfaceFilterColor filter;
        filter.m_matrix = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, c.alphaFactor, 0};
        KVRenderBitmap bitmap;
        bitmap.SetSize(1, 1);
        bitmap.GetRow(0)[0] = c.in;
        ApplySurfaceFilter(filter, bitmap, kOne, kOne);
        EXPECT_EQ(bitmap.GetRow(0)[0], c.out);
    }
}

TEST(SurfaceFilter, ConvolutionDrawsNothing)
{
    KVRenderBitmap bitmap;
    Dot(bitmap, 3, 3, 1, 1, 200);
    KVRenderSurfaceFilterConvolution filter;
    filter.m_matrixX = 3;
    filter.m_matrixY = 3;
    filter.m_matrix.assign(9, 1.0f);
    filter.m_divisor = 9;
    ApplySurfaceFilter(filter, bitmap, kOne, kOne);
    EXPECT_EQ(bitmap.GetRow(1)[1], P(200, 200, 200, 200));
    EXPECT_EQ(bitmap.GetRow(0)[0], P(0, 0, 0, 0));
}

namespace {

// A 28 x 28 scene: an opaque orange disc and a half-transparent blue bar, premultiplied.
void Scene(KVRenderBitmap& bitmap)
{
    bitmap.SetSize(28, 28);
    bitmap.Erase();
    for (int32_t y = 0; y < 28; ++y)
        for (int32_t x = 0; x < 28; ++x) {
            const int32_t dx = x - 12;
            const int32_t dy = y - 12;
            if (dx * dx + dy * dy <= 49)
                bitmap.GetRow(y)[x] = P(30, 140, 240, 255);
            else if (y >= 20 && y < 24 && x >= 6 && x < 24)
                bitmap.GetRow(y)[x] = P(128, 40, 0, 128);
        }
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels as a PNG would hold them (encoded and decoded again), for comparing with golden files.
std::vector<uint8_t> PngPixels(const std::vector<uint8_t>& png)
{
    KVMemoryDIB dib;
    if (!dib.LoadFromMemory(png.data(), png.size(), nullptr, nullptr, nullptr))
        return {};
    return std::vector<uint8_t>(dib.GetBits(), dib.GetBits() + dib.GetImageSize());
}

void ExpectGolden(const KVRenderBitmap& bitmap, const std::string& name)
{
    KVMemoryDIB dib;
    ASSERT_TRUE(dib.CreateFromSpans(bitmap.GetPixels(), bitmap.GetWidth(), bitmap.GetHeight(), false, false));
    KVMemoryFile file;
    ASSERT_TRUE(dib.SaveToMemory(file, u"PNG", false));
    std::vector<uint8_t> png(file.GetLength());
    file.Seek(0, KVFile::begin);
    file.Read(png.data(), png.size());
    const std::string path = std::string(OW_RASTER_GOLDEN_DIR "/") + name + ".png";
    if (std::getenv("OW_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return;
    }
    const std::vector<uint8_t> golden = Bytes(path);
    ASSERT_FALSE(golden.empty()) << "missing golden image " << path;
    EXPECT_EQ(PngPixels(png), PngPixels(golden)) << name;
}

KVRenderFilterGradient Stops(std::initializer_list<std::pair<uint8_t, uint32_t>> stops)
{
    KVRenderFilterGradient gradient;
    for (const auto& [ratio, colour] : stops) {
        gradient.m_ratios[size_t(gradient.m_count)] = ratio;
        gradient.m_colors[size_t(gradient.m_count)] = colour;
        ++gradient.m_count;
    }
    return gradient;
}

// A filter of the drop-shadow family with the 3-pixel blur, angle and strength the scene uses.
template <class Filter>
std::unique_ptr<Filter> Angled(int32_t distance, uint8_t flags)
{
    auto filter = std::make_unique<Filter>();
    filter->m_blurX = filter->m_blurY = 3 * kOne;
    filter->m_angle = kEighthTurn;
    filter->m_distance = distance;
    filter->m_strength = 256;
    filter->m_flags = flags;
    return filter;
}

std::unique_ptr<KVRenderSurfaceFilterDropShadow> DropShadow(uint8_t flags)
{
    auto shadow = Angled<KVRenderSurfaceFilterDropShadow>(4 * kOne, flags);
    shadow->m_color = 0x000000FF;
    return shadow;
}

std::unique_ptr<KVRenderSurfaceFilterBevel> Bevel(uint8_t flags)
{
    auto bevel = Angled<KVRenderSurfaceFilterBevel>(2 * kOne, flags);
    bevel->m_color = 0xFFFFFFFF;
    bevel->m_shadowColor = 0x000000FF;
    return bevel;
}

} // namespace

TEST(SurfaceFilter, GoldenImages)
{
    std::vector<std::pair<std::string, std::unique_ptr<KVRenderSurfaceFilter>>> filters;

    auto blur = std::make_unique<KVRenderSurfaceFilterBlur>();
    blur->m_blurX = blur->m_blurY = 4 * kOne;
    blur->m_flags = 2 << 3;
    filters.emplace_back("blur", std::move(blur));

    auto glow = std::make_unique<KVRenderSurfaceFilterGlow>();
    glow->m_color = 0xFF2020FF;
    glow->m_blurX = glow->m_blurY = 5 * kOne;
    glow->m_strength = 512;
    glow->m_flags = 2;
    filters.emplace_back("glow", std::move(glow));

    auto innerGlow = std::make_unique<KVRenderSurfaceFilterGlow>();
    innerGlow->m_color = 0x2020FFFF;
    innerGlow->m_blurX = innerGlow->m_blurY = 4 * kOne;
    innerGlow->m_strength = 384;
    innerGlow->m_flags = 0x80 | 2;
    filters.emplace_back("glow_inner", std::move(innerGlow));

    filters.emplace_back("drop_shadow", DropShadow(1));
    filters.emplace_back("drop_shadow_knockout", DropShadow(0x40 | 1));
    filters.emplace_back("bevel_inner", Bevel(0x80 | 1));

    auto gradientGlow = std::make_unique<KVRenderSurfaceFilterGradientGlow>();
    gradientGlow->m_gradient = Stops({{0, 0xFFFFFF00}, {128, 0xFFFF00FF}, {255, 0xFF0000FF}});
    gradientGlow->m_blurX = gradientGlow->m_blurY = 5 * kOne;
    gradientGlow->m_strength = 256;
    gradientGlow->m_flags = 2;
    filters.emplace_back("gradient_glow", std::move(gradientGlow));

    auto gradientBevel = Angled<KVRenderSurfaceFilterGradientBevel>(2 * kOne, 0x80 | 1);
    gradientBevel->m_gradient = Stops({{0, 0xFFFFFFFF}, {128, 0x80808000}, {255, 0x000000FF}});
    filters.emplace_back("gradient_bevel_inner", std::move(gradientBevel));

    filters.emplace_back("bevel_on_top", Bevel(0x10 | 1));

    auto matrix = std::make_unique<KVRenderSurfaceFilterColor>();
    // Grey by luminance, alpha kept.
    matrix->m_matrix = {0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0,
                        0.3f, 0.59f, 0.11f, 0, 0, 0, 0, 0, 1, 0};
    filters.emplace_back("color_matrix", std::move(matrix));

    for (const auto& [name, filter] : filters) {
        KVRenderBitmap bitmap;
        Scene(bitmap);
        ApplySurfaceFilter(*filter, bitmap, kOne, kOne);
        ExpectGolden(bitmap, name);
    }
}
