// Comparing a rendered stage with a golden PNG of the player tests (OW_UPDATE_GOLDEN rewrites it).
#pragma once

#include "tests/support/GoldenImage.h"

class KVMemoryDIB;

namespace kvtest {

// Compares the surface with the player tests' golden/<name>.
void ExpectMatchesPlayerGolden(KVMemoryDIB& output, const char* name);

} // namespace kvtest
