// Test main of the application shell: offscreen windows, the program's resources and stored
// classes.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"
#include "tests/support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunWindowTests(argc, argv, "app",
        {&RegisterCoreClasses, &RegisterEngineClasses},
        [] { SetInstanceHandle(&OstrandWalkResources()); });
}
