// Test main of the tour windows: the toolkit on its offscreen platform, the program's resources
// and stored classes.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string runtime = (std::filesystem::temp_directory_path() / "ow-docwin-XXXXXX").string();
    if (mkdtemp(runtime.data()))
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication toolkit(argc, argv);
    SetInstanceHandle(&OstrandWalkResources());
    const int result =
        kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterEngineClasses, &RegisterModelClasses});
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
