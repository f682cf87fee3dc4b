// The two placeholder movies: a content placeholder and a sound placeholder, each one shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

enum class PlaceholderKind { content = 0, sound = 1 };

// Side of both placeholder shapes in twips (40 pixels); the registration point is the centre.
constexpr int32_t kPlaceholderSide = 800;

// Writes the movie of that placeholder (a SWF file); false with a message on failure.
bool WritePlaceholderMovie(PlaceholderKind kind, std::vector<uint8_t>& out, std::string& error);

} // namespace kvtools
