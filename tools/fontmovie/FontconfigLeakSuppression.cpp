// fontconfig keeps a few bytes of its configuration until exit; a sanitized build of this tool
// runs during the build, so the leak checker is told that loss is not ours.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
