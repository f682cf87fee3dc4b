// Test main of the developer tools.
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {});
}
