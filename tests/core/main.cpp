// Test main of the core library.
#include "core/object/KVObject.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
}
