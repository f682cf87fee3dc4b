// The duration text of the media details: days only past 24 hours.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

KVString FormatMediaDuration(int64_t seconds);
