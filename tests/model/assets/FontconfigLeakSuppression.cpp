// fontconfig loses a few bytes while it parses its configuration once per process; that loss is
// not ours to find, so the leak checker of this test program is told to skip it.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
