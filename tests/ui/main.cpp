// Test main of the window layer: the toolkit on its offscreen platform, no sound device.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/object/KVObject.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The toolkit checks its runtime folder when it starts: a private one from the outset.
    std::string runtime = (std::filesystem::temp_directory_path() / "ow-ui-XXXXXX").string();
    if (mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication toolkit(argc, argv);
    const int result = kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
