// Test main of the embedded web browser. The pages are drawn on a virtual X server whose toolkit
// offers no OpenGL, as on a machine without a GPU driver; without the server, offscreen.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/object/KVObject.h"
#include "tests/app/display/VirtualDisplay.h"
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
    std::optional<kvtest::VirtualDisplay> display;
    if (!kvtest::VirtualDisplay::FindServer().empty())
        display.emplace(800, 600);
    if (display && display->IsRunning()) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DISPLAY", display->GetName().c_str(), 1);
        setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    unsetenv("QT_QUICK_BACKEND");
    // The engine runs its pages in this process. Its helper processes start as forks of this
    // instrumented, many-threaded program, and the engine's start waits for its first helper's
    // answer without a time limit: a fork that never gets to start the helper hung the program.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--single-process", 0);
    std::string runtime = (std::filesystem::temp_directory_path() / "ow-web-XXXXXX").string();
    if (mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    int result = 1;
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication toolkit(argc, argv);
        result = kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
    }
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
