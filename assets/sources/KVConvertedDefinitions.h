// Taking over what a background conversion made in its own dictionary into a document's.
#pragma once

#include <cstdint>
#include <vector>

class KVRenderDictionary;

// Moves the definitions with the given ids from `from` into `to`, in order. Each keeps its id
// when that is free in `to` (or when replacing: the old definition goes); else it moves up to
// the next free id, and references between the moved definitions follow. Returns the new ids
// (-1 for an id `from` does not hold).
std::vector<int32_t> MoveConvertedDefinitions(KVRenderDictionary& from, KVRenderDictionary& to,
                                              const std::vector<int32_t>& ids, bool replace);
