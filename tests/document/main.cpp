// Test main of the upload to the web sharing service: the program's string table, no proxies.
#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "resources/OstrandWalkResources.h"
#include "tests/document/SharingServiceProcess.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    kvtest::ClearProxyEnvironment();
    SetInstanceHandle(&OstrandWalkResources());
    return kvtest::RunAllTests(argc, argv, {&RegisterCoreClasses});
}
