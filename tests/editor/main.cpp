// Test main of the stage editor: offscreen windows, the program's resources and stored classes.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "tests/support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunWindowTests(argc, argv, "editor",
        {&RegisterCoreClasses, &RegisterModelClasses},
        [] { SetInstanceHandle(&OstrandWalkResources()); });
}
