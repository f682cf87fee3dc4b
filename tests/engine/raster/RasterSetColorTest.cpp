// Style set colours: a colour kept when a worker drops its sets within a resolve is the one the
// set is worked out with afresh.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "player/raster/KVRasterFillStyle.h"
#include "player/raster/KVRasterSpanContext.h"

namespace {

KVRasterStyleSet* Interned(KVRasterSpanContext& context, const std::vector<KVRasterFillStyle*>& styles)
{
    KVRasterStyleSet* set = context.NewStyleSet();
    for (KVRasterFillStyle* style : styles)
        set->Add(style);
    return context.Intern(set);
}

TEST(RasterSetColorTest, ColoursKeptAcrossADropMatchThoseWorkedOut)
{
    // Translucent solids (one blended by multiply) and a gradient, which makes its sets per pixel.
    std::vector<KVRasterFillStyle> styles(5);
    for (size_t i = 0; i < styles.size(); ++i) {
        const auto a = static_cast<uint16_t>(90 + 40 * i);
        styles[i].color[0] = static_cast<uint16_t>(a / 3);
        styles[i].color[1] = static_cast<uint16_t>(a / (i + 1));
        styles[i].color[2] = static_cast<uint16_t>(a / 2);
        styles[i].color[3] = a;
        styles[i].kind = KVRasterFillStyle::kKindSolid;
    }
    styles[2].blendMode = 3;
    styles[4].kind = KVRasterFillStyle::kKindLinear;
    KVRasterFillStyle* s = styles.data();
    const std::vector<std::vector<KVRasterFillStyle*>> cases = {
        {&s[0], &s[1]}, {&s[1], &s[2], &s[3]}, {&s[2], &s[0]}, {&s[3]}, {&s[4], &s[0]}, {&s[1], &s[4]}};

    KVRasterSpanContext fresh;
    fresh.ForgetColors();
    std::vector<KVRasterStyleSet*> expected;
    for (const auto& c : cases)
        expected.push_back(Interned(fresh, c));

    KVRasterSpanContext context;
    context.ForgetColors();
    // More sets than a worker keeps, the cases last, so that the row's end drops them all.
    for (int i = 0; i <= KVRasterSpanContext::kMaxKeptSets; ++i)
        context.NewStyleSet();
    for (const auto& c : cases)
        Interned(context, c);
    context.ClearRow();
    for (size_t i = 0; i < cases.size(); ++i) {
        const KVRasterStyleSet* got = Interned(context, cases[i]);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->flags & KVRasterStyleSet::kFlagPerPixel, expected[i]->flags & KVRasterStyleSet::kFlagPerPixel)
            << "case " << i;
        EXPECT_EQ(got->packed, expected[i]->packed) << "case " << i;
        if (!(expected[i]->flags & KVRasterStyleSet::kFlagPerPixel)) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(got->color[k], expected[i]->color[k]) << "case " << i << " lane " << k;
        }
    }
}

} // namespace
