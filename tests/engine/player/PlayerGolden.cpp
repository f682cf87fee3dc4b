// Golden PNGs of the player tests.
#include "tests/engine/player/PlayerGolden.h"

#include "tests/support/GoldenImage.h"

namespace kvtest {

void ExpectMatchesPlayerGolden(KVMemoryDIB& output, const char* name)
{
    ExpectMatchesGolden(output, OW_PLAYER_GOLDEN_DIR, name);
}

} // namespace kvtest
