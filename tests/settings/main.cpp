// Test main of the settings library: the core's stored classes, a private configuration folder.
#include "core/object/KVObject.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
}
