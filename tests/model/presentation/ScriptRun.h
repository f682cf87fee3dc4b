// Runs assembled action bytes in our interpreter and wraps them in a movie for the peer player.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ArchiveBytes.h"

namespace kvtest {

// The trace lines of running the bytes as the root's frame script; errors as "error: ...".
std::vector<std::string> RunActions(const Bytes& actions);

// A one-frame version-8 movie whose frame runs the actions.
Bytes MovieWithActions(const Bytes& actions);

// The trace lines recorded from the peer player for a fixture, one per line; empty when absent.
std::vector<std::string> ReadTraceFixture(const std::string& name);

} // namespace kvtest
