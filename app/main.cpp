// Entry point of OstrandWalk: the toolkit, the stored classes, then the application object's
// start-up, event loop and shut-down.
#include <QApplication>
#include <string>
#include <vector>

#include "app/KVOstrandApp.h"
#include "core/object/KVObject.h"
#include "presentation/RegisterPresentationClasses.h"

int main(int argc, char** argv)
{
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
