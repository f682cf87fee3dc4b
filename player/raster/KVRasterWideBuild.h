// Whether this processor runs the raster loops built a second time for AVX2 and BMI2.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
// Asked where a loop starts, even for every row: the feature bits are read in place (three
// instructions), with no guard of a static.
[[gnu::always_inline]] inline bool KVRasterHasWideBuild()
{
#if defined(KV_RASTER_PLAIN_ONLY)
    // A test build of the plain loops, for hosts that would otherwise never run them.
    return false;
#else
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif
}
#endif
