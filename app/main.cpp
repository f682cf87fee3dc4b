// Entry point of OstrandWalk: the toolkit, the stored classes, then the application object's
// start-up, event loop and shut-down.
#include <QApplication>
#include <string>
#include <vector>

#include "app/KVOstrandApp.h"
#include "core/object/KVObject.h"
#include "presentation/RegisterPresentationClasses.h"

#if defined(__SANITIZE_ADDRESS__)
// The browser engine frees some objects through a base of another size: not ours to report.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char** argv)
{
    // The web views' engine shares the toolkit's drawing contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication toolkit(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrand Walk"));
    QApplication::setOrganizationName(QStringLiteral("Korvent"));
    RegisterCoreClasses();
    // The engine's classes with the model's: documents store both.
    RegisterModelClasses();

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    KVOstrandApp application;
    int result = 0;
    if (application.InitInstance(arguments))
        result = QApplication::exec();
    const int exitCode = application.ExitInstance();
    return result != 0 ? result : exitCode;
}
