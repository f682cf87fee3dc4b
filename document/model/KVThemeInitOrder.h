// The theme's own order of its init actions, given back to the init actions a copy of the theme
// (the tour's theme snapshot) or a movie built from it (a publish) carries.
#pragma once

#include <cstdint>
#include <map>

class KVRenderDictionary;

enum class KVInitOrder {
    // Every init action of the copy, in the theme's order (the copy keeps the theme's ids).
    kThemeCopy,
    // The init actions of copied theme definitions only; class definitions before the symbols
    // registered with a class, each group in the theme's order, then by theme id.
    kClassesFirst,
};

// Moves the init actions of the movie's first frame to its end in the theme's order: that of the
// theme's root timeline, else of its character ids. `themeIds` maps the movie's ids to the
// theme's; without it the ids are the theme's own.
void OrderThemeInitActions(KVRenderDictionary& movie, KVRenderDictionary& theme,
                           const std::map<int32_t, int32_t>* themeIds, KVInitOrder order);
