// The shared main of the test executables: a headless, private environment, then GoogleTest.
#pragma once

#include <initializer_list>

namespace kvtest {

using RegisterFunction = void (*)();

// Prepares the environment, calls each registration function once, runs every test.
int RunAllTests(int argc, char** argv, std::initializer_list<RegisterFunction> registrations);

} // namespace kvtest
