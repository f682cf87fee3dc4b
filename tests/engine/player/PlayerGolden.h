// Comparing a rendered stage with a golden PNG of the player tests (OW_UPDATE_GOLDEN rewrites it).
#pragma once

#include <string>

class KVMemoryDIB;

namespace kvtest {

// Compares the surface's pixels with <directory>/<name>; fails the test when they differ.
void ExpectMatchesGolden(KVMemoryDIB& output, const std::string& directory, const std::string& name);

// The same against the player tests' golden/<name>.
void ExpectMatchesPlayerGolden(KVMemoryDIB& output, const char* name);

} // namespace kvtest
