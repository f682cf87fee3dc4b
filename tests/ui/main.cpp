// Test main of the window layer: offscreen windows and stored classes.
#include "core/object/KVObject.h"
#include "tests/support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunWindowTests(argc, argv, "ui", {&RegisterCoreClasses});
}
