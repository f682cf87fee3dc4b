// Test main of the embedded web browser: the toolkit offscreen with the browser engine, which
// runs its pages in helper processes of its own.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/object/KVObject.h"
#include "tests/support/TestMain.h"

// The browser engine frees some objects through a base of another size, and keeps a few for the
// life of the process; neither is ours.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libdbus-1.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    std::string runtime = (std::filesystem::temp_directory_path() / "ow-web-XXXXXX").string();
    if (mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication toolkit(argc, argv);
    const int result = kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
