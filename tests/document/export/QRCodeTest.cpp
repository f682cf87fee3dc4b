// QR code pictures: read back by a decoder, drawn to size with a white quiet zone, and the
// texts that cannot be encoded.
#include <gtest/gtest.h>

#include <zbar.h>

#include <string>
#include <vector>

#include "document/export/KVQRCode.h"

// The C interface lives in namespace zbar when included from C++.
using namespace zbar;

namespace {

// The texts a decoder reads in the picture.
std::vector<std::string> Decode(const KVMemoryDIB& picture)
{
    const int32_t width = picture.GetWidth();
    const int32_t height = picture.GetHeight();
    std::vector<uint8_t> grey(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < width; ++x)
            grey[size_t(y) * size_t(width) + size_t(x)] = row[3 * x + 1];
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(width), unsigned(height));
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    std::vector<std::string> texts;
    if (zbar_scan_image(scanner, image) > 0)
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol;
             symbol = zbar_symbol_next(symbol))
            if (zbar_symbol_get_type(symbol) == ZBAR_QRCODE)
                texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

bool IsWhite(const KVMemoryDIB& picture, int32_t x, int32_t y)
{
    const uint8_t* pixel = picture.GetScanLine(y) + 3 * x;
    return pixel[0] == 0xFF && pixel[1] == 0xFF && pixel[2] == 0xFF;
}

bool IsBlack(const KVMemoryDIB& picture, int32_t x, int32_t y)
{
    const uint8_t* pixel = picture.GetScanLine(y) + 3 * x;
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

struct QRCase {
    const char* name;
    std::string text;
    int32_t modules;
};

TEST(QRCode, PicturesReadBackWithTheirModulesAtThirtyPixels)
{
    const QRCase cases[] = {
        {"ten letters", "Harbourway", 21},
        {"a tour address", "http://tours.example.test/Tour.aspx?tour=3F2A-99B1-0004", 33},
        {"non-ASCII text", "Leuchtturm \xC3\xBC" "ber dem Hafen \xE2\x80\x93 \xE6\xB8\xAF", 29},
    };
    for (const QRCase& c : cases) {
        SCOPED_TRACE(c.name);
        KVMemoryDIB picture;
        ASSERT_TRUE(RenderQRCode(KVString::FromUtf8(c.text), picture));
        const int32_t side = 30 * (c.modules + 4);
        EXPECT_EQ(picture.GetWidth(), side);
        EXPECT_EQ(picture.GetHeight(), side);
        EXPECT_EQ(picture.GetBitCount(), 24);
        EXPECT_EQ(Decode(picture), std::vector<std::string>{c.text});

        // Two modules of white all round.
        bool quietZoneWhite = true;
        for (int32_t i = 0; i < side; ++i)
            for (int32_t d : {0, 59, side - 60, side - 1})
                quietZoneWhite = quietZoneWhite && IsWhite(picture, i, d) && IsWhite(picture, d, i);
        EXPECT_TRUE(quietZoneWhite);
        // The finder pattern's corner module starts the symbol at the top left, and every module
        // is one colour over its 30 x 30 pixels.
        EXPECT_TRUE(IsBlack(picture, 60, 60));
        EXPECT_TRUE(IsBlack(picture, 89, 89));
        EXPECT_TRUE(IsWhite(picture, 90, 90)) << "the finder's white ring";
        bool modulesUniform = true;
        for (int32_t my = 0; my < c.modules; ++my)
            for (int32_t mx = 0; mx < c.modules; ++mx) {
                const bool black = IsBlack(picture, 60 + 30 * mx, 60 + 30 * my);
                for (int32_t dy : {0, 13, 29})
                    for (int32_t dx : {0, 17, 29})
                        modulesUniform = modulesUniform &&
                                         (black ? IsBlack(picture, 60 + 30 * mx + dx, 60 + 30 * my + dy)
                                                : IsWhite(picture, 60 + 30 * mx + dx, 60 + 30 * my + dy));
            }
        EXPECT_TRUE(modulesUniform);
    }
}

TEST(QRCode, TextsThatCannotBeEncodedLeaveTheSurfaceAlone)
{
    KVMemoryDIB picture;
    ASSERT_TRUE(picture.Create(4, 4, 24));
    // Level M holds at most 2,331 bytes in 8-bit mode.
    for (const KVString& text : {KVString(), KVString::FromUtf8(std::string(2332, 'x'))}) {
        EXPECT_FALSE(RenderQRCode(text, picture)) << text.GetLength();
        EXPECT_EQ(picture.GetWidth(), 4);
    }
    EXPECT_TRUE(RenderQRCode(KVString::FromUtf8(std::string(2331, 'x')), picture));
    EXPECT_EQ(picture.GetWidth(), 30 * (177 + 4)) << "version 40";
}

} // namespace
