// A small theme design movie built in the test through the movie model, its scripts compiled
// with the program's ActionScript compiler: actors that answer the theme contract, a media
// container, a text container, a plain movie clip and a picture.
#pragma once

#include <string>

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDictionary.h"

class KVOAssetTheme;

namespace kvtest {

// Frame rate of the design movie: 20 frames a second (8.8 fixed point).
inline constexpr uint32_t kThemeFrameRate = 20 << 8;

// Exported names of the design movie.
inline constexpr const char16_t* kPictureActor = u"PictureActor";
inline constexpr const char16_t* kQuizActor = u"QuizActor";
inline constexpr const char16_t* kSpinner = u"Spinner";
inline constexpr const char16_t* kLogo = u"Logo";

// Builds the movie; fails the test (and gives null) when a script does not compile. Without the
// quiz actor, the movie is the picture actor's later version (its preview takes one frame more).
KVRef<KVRenderDictionary> BuildTestThemeMovie(bool withQuiz = true);
// A movie whose actor asks the host for a web page and another movie and then loops forever.
inline constexpr const char16_t* kRunawayActor = u"RunawayActor";
KVRef<KVRenderDictionary> BuildRunawayMovie();

// The root timeline alone: it registers the actor classes by their export names, so that actors
// imported later from other movies find them.
KVRef<KVRenderDictionary> BuildThemeRootMovie();

// A theme loaded from the theme stream of that root movie (undo enabled, loaded without recording);
// null with a test failure when the movie cannot be built.
KVRef<KVOAssetTheme> LoadThemeOfRootMovie();

} // namespace kvtest
