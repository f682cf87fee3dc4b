// A three-act tour of the sample theme "Harbour": its actors, a sound, a transform and removals.
#pragma once

#include "tests/model/presentation/TestTour.h"

namespace kvtest {

struct SampleTour {
    KVRef<TestPresentation> presentation;
    KVPresentationLayout* acts[3] = {};
    int32_t title = 0;
    int32_t picture = 0;
    int32_t point = 0;
};

// Act "Harbour": the title and music at the act's own stop, the picture, then a talking point;
// act "Market" (a cascade): the picture leaves, the point moves; act "Lighthouse": the title
// leaves. Stops wait `delay` ms after their actions (-1: for the viewer).
SampleTour MakeSampleTour(int32_t delay = 0);

} // namespace kvtest
