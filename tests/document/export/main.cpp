// Test main of the exports: the program's string table and resources, core and model classes.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "presentation/RegisterPresentationClasses.h"
#include "resources/OstrandWalkResources.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    SetInstanceHandle(&OstrandWalkResources());
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterModelClasses});
}
