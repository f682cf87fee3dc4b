// QR code pictures: a text encoded by libqrencode and drawn into a 24-bit surface.
#pragma once

#include <cstdint>

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"

namespace KVQRCode {

inline constexpr int32_t kModulePixels = 30;
inline constexpr int32_t kQuietModules = 2;

// The symbol's side in pixels for a symbol of `modules` modules a side, quiet zone included.
constexpr int32_t PictureSide(int32_t modules) { return kModulePixels * (modules + 2 * kQuietModules); }

} // namespace KVQRCode

// Encodes the text (UTF-8, 8-bit mode, level M, the smallest version that fits) and draws it into
// the out surface, black modules on white, 30 pixels a module, two modules of white around it.
// False, with the out surface left as it was, when the text cannot be encoded or drawn.
bool RenderQRCode(const KVString& text, KVMemoryDIB& out);
