// The toolkit's X11 platform opens the session bus and fontconfig, and both keep a few bytes
// until exit; the browser engine behind the web frames keeps a few too and frees some objects
// through a base of another size. The sanitizers are told that none of it is ours.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libQt6WebEngineCore.so\nleak:libudev.so\n";
}
