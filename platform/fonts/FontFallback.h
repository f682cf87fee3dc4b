// The installed face that draws a character a font lacks: fontconfig's choice for a generic
// family and style, among the faces whose character map holds the character.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fonts/FontConfigList.h"

namespace kvp {

enum class GenericFamily { kSans, kSerif, kMonospace };

// The face closest to the family and style that maps the character; none when no installed face
// maps it.
std::optional<FontFileEntry> FindFaceForCharacter(uint32_t code, GenericFamily family, bool bold, bool italic);

} // namespace kvp
