// Test main of the listing library.
#include "tests/support/TestMain.h"

int main(int argc, char** argv)
{
    return kvtest::RunAllTests(argc, argv, {});
}
