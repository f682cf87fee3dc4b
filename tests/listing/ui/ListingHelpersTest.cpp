// The fetched price as currency of a locale, and fetched photos decoded and fitted to the theme's
// default container.
#include <gtest/gtest.h>

#include <QLocale>

#include "listing/KVListingPhoto.h"
#include "listing/ui/KVAppREFormView.h"
#include "listing/ui/KVListingPrice.h"

namespace {

TEST(ListingPriceTest, AmountsFollowTheLocalesCurrencyAndFractionRules)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        const char* raw;
        const QLocale* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"250000", &us, "$250,000"},
        {"250000.00", &us, "$250,000"},
        {"250000", &de, "250.000 €"},     // not "250": the '.' groups thousands here
        {"250000.00", &de, "250.000 €"},
        {"1234.5", &us, "$1,234.50"},     // a real fraction is kept
        {"1234.5", &de, "1.234,50 €"},
        {" 99 ", &us, "$99"},
        {"Call agent", &us, "Call agent"},  // not a number: the server's text stays
        {"1.2.3", &us, "1.2.3"},
        {"-5", &us, "-5"},
        {"", &us, ""},
    };
    for (const Case& c : cases) {
        QString shown = KVAppREFormView::ToQString(KVListingPrice::Format(KVString::FromUtf8(c.raw), *c.locale));
        shown.replace(QChar(0x00A0), QLatin1Char(' '));
        EXPECT_EQ(shown.toStdString(), c.expected) << c.raw;
    }
}

std::unique_ptr<KVMemoryDIB> Photo(int width, int height, uint32_t color)
{
    auto photo = std::make_unique<KVMemoryDIB>();
    EXPECT_TRUE(photo->Create(width, height, 32));
    photo->Fill(color);
    return photo;
}

TEST(ListingPhotoTest, PhotosCoverACroppingContainerAndFitInsideAnyOther)
{
    const std::unique_ptr<KVMemoryDIB> photo = Photo(800, 600, 0xFF2040C0);
    struct Case {
        int photoWidth, photoHeight;
        bool crop;
        int width, height;
    };
    const Case cases[] = {
        {800, 600, true, 300, 225},   // ratio below the container's: the width is the container's
        {800, 600, false, 300, 200},  // 267 x 200 centred on the container's size
        {600, 800, true, 300, 400},
        {1000, 200, true, 1000, 200},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<KVMemoryDIB> source = Photo(c.photoWidth, c.photoHeight, 0xFF2040C0);
        std::unique_ptr<KVMemoryDIB> fitted = KVListingPhoto::Fit(*source, 6000, 4000, c.crop);
        ASSERT_TRUE(fitted) << c.photoWidth << " " << c.crop;
        EXPECT_EQ(fitted->GetWidth(), c.width) << c.photoWidth << " " << c.crop;
        EXPECT_EQ(fitted->GetHeight(), c.height) << c.photoWidth << " " << c.crop;
    }
    // Without crop the padding is colour 0 and the photo sits in the middle, 267 pixels wide.
    std::unique_ptr<KVMemoryDIB> fitted = KVListingPhoto::Fit(*photo, 6000, 4000, false);
    ASSERT_TRUE(fitted);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = fitted->GetScanLine(y) + x * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(pixel(5, 100), 0u);
    EXPECT_EQ(pixel(294, 100), 0u);
    EXPECT_EQ(pixel(150, 100) & 0xFFFFFF, 0x2040C0u);
    EXPECT_EQ(pixel(18, 100) & 0xFFFFFF, 0x2040C0u);  // (300 - 267) / 2 = 16 pixels of padding

    EXPECT_FALSE(KVListingPhoto::Fit(*photo, 0, 4000, true)) << "no container: the photo stays as it is";
    EXPECT_FALSE(KVListingPhoto::Fit(*photo, 6000, 19, false));
}

TEST(ListingPhotoTest, BytesThatAreNoPictureLeaveTheSurfaceAsItWas)
{
    std::unique_ptr<KVMemoryDIB> photo = Photo(4, 3, 0xFFFFFFFF);
    KVMemoryDIB& surface = *photo;
    const uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    EXPECT_FALSE(KVListingPhoto::Decode(garbage, sizeof garbage, surface));
    EXPECT_FALSE(KVListingPhoto::Decode(nullptr, 0, surface));
    EXPECT_EQ(surface.GetWidth(), 4);
    EXPECT_EQ(surface.GetHeight(), 3);
}

} // namespace
