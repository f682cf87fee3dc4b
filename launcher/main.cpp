// OstrandProjectorStub: starts the player program carried in this executable, or cleans up after it.
#include <string>
#include <vector>

#include "launcher/LauncherStub.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return RunLauncher(arguments);
}
