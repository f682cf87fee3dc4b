// Comparing a rendered surface with a golden PNG by its pixels (OW_UPDATE_GOLDEN rewrites it).
#pragma once

#include <string>

class KVMemoryDIB;

namespace kvtest {

// Compares the surface's pixels with <directory>/<name>; fails the test when they differ.
void ExpectMatchesGolden(KVMemoryDIB& output, const std::string& directory, const std::string& name);

} // namespace kvtest
