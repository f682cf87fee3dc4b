// RenderQRCode: libqrencode's symbol drawn module by module into a 24-bit surface.
#include "document/export/KVQRCode.h"

#include <qrencode.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct SymbolFree {
    void operator()(QRcode* symbol) const { QRcode_free(symbol); }
};

} // namespace

bool RenderQRCode(const KVString& text, KVMemoryDIB& out)
{
    const std::string utf8 = text.ToUtf8();
    std::unique_ptr<QRcode, SymbolFree> symbol(QRcode_encodeString(utf8.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!symbol || symbol->width < 1)
        return false;
    const int32_t modules = symbol->width;
    const int32_t side = KVQRCode::PictureSide(modules);
    KVMemoryDIB picture;
    if (!picture.Create(side, side, 24))
        return false;
    const int32_t quiet = KVQRCode::kQuietModules * KVQRCode::kModulePixels;
    const size_t rowBytes = size_t(side) * 3;
    for (int32_t y = 0; y < side; ++y)
        std::memset(picture.GetScanLine(y), 0xFF, rowBytes);
    // Rows counted from the top: the symbol's first module row is the picture's top.
    for (int32_t row = 0; row < modules; ++row) {
        uint8_t* line = picture.GetScanLine(quiet + row * KVQRCode::kModulePixels);
        const unsigned char* data = symbol->data + size_t(row) * size_t(modules);
        for (int32_t column = 0; column < modules; ++column)
            if (data[column] & 1)
                std::memset(line + 3 * size_t(quiet + column * KVQRCode::kModulePixels), 0, 3 * KVQRCode::kModulePixels);
        for (int32_t repeat = 1; repeat < KVQRCode::kModulePixels; ++repeat)
            std::memcpy(picture.GetScanLine(quiet + row * KVQRCode::kModulePixels + repeat), line, rowBytes);
    }
    return out.CopyFrom(picture);
}
