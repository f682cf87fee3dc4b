// Test main of the embedded web browser: the toolkit offscreen with the browser engine, which
// runs its pages in helper processes of its own.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/object/KVObject.h"
#include "tests/support/TestMain.h"
#include "tests/support/WebEngineSanitizer.h"

// The browser engine's sanitizer settings (tests/support/WebEngineSanitizer.h).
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
