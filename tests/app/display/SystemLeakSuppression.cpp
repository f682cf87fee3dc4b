// The toolkit's X11 platform opens the session bus and fontconfig, and both keep a few bytes
// until exit; the leak checker is told that loss is not ours.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}
