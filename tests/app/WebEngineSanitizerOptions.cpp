// The browser engine behind the web frames frees some objects through a base of another size and
// keeps a few for the life of the process; neither is ours, so the sanitizers are told.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libdbus-1.so\nleak:libfontconfig.so\n";
}
