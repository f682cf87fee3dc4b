// The sanitizer settings of a test program that loads the browser engine (see the header).
#include "tests/support/WebEngineSanitizer.h"

extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return kvtest::kWebEngineSanitizerOptions;
}
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return kvtest::kWebEngineLeakSuppressions;
}
