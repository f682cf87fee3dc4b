// Test main of the developer tools.
#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterEngineClasses});
}
