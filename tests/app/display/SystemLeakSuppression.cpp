// The toolkit's X11 platform opens the session bus and fontconfig, and both keep a few bytes
// until exit; the browser engine behind the web frames keeps a few too and frees some objects
// through a base of another size. The sanitizers are told that none of it is ours, with the
// unwinder that finds the engine in every stack it is in (tests/support/WebEngineSanitizer.h).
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
