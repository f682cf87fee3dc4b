// Test main of the model library: presentations and theme assets.
#include "core/object/KVObject.h"
#include "presentation/RegisterPresentationClasses.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterModelClasses});
}
