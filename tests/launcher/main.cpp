// Test main of the launcher stub and the payload and process layers it stands on.
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {});
}
