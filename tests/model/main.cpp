// Test main of the model library: presentations and theme assets.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    // The program's resources, as in the program: players find the device fonts there.
    SetInstanceHandle(&OstrandWalkResources());
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterModelClasses});
}
