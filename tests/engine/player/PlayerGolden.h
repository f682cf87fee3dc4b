// Comparing a rendered stage with a golden PNG of the player tests (OW_UPDATE_GOLDEN rewrites it).
#pragma once

class KVMemoryDIB;

namespace kvtest {

// Compares the surface's pixels with golden/<name>; fails the test when they differ.
void ExpectMatchesPlayerGolden(KVMemoryDIB& output, const char* name);

} // namespace kvtest
