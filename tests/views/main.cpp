// Test main of the start page, print preview, publish and information views: offscreen windows,
// the program's resources and stored classes.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"
#include "tests/support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunWindowTests(argc, argv, "views",
        {&RegisterCoreClasses, &RegisterEngineClasses, &RegisterModelClasses},
        [] { SetInstanceHandle(&OstrandWalkResources()); });
}
