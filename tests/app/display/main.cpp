// Test main of the display test: the toolkit is started by the test itself on the virtual X
// server it starts, so nothing window-related happens here.
#include <cstdlib>

#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    SetInstanceHandle(&OstrandWalkResources());
    const int result = kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses, &RegisterEngineClasses});
    return result;
}
