// Test main of the document's framework side: offscreen windows, the program's resources and
// stored classes.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "tests/support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunWindowTests(argc, argv, "docui",
        {&RegisterCoreClasses, &RegisterModelClasses},
        [] { SetInstanceHandle(&OstrandWalkResources()); });
}
