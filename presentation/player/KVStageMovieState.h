// The renderer flag that tells an authoring view its movie is whole: the view paints the surface
// only then. The movie's owner clears it while it rebuilds the movie in steps that may let the
// window paint.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieReadyFlag = 0x0040;
