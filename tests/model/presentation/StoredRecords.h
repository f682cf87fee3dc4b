// Hand-written stored records of the presentation model, for old-version and golden fixtures.
#pragma once

#include "core/object/KVUniqueID.h"
#include "tests/model/presentation/StoredBytes.h"

namespace kvtest {

// Ids with fixed bytes, so that fixtures can name them.
KVUniqueID FixedId(uint32_t sequence);

// An empty text-block list, as the text model stores it.
Bytes EmptyTextBlocks();
// An identity placement at a depth, as the movie model stores it.
Bytes PlacementRecord(int32_t depth);
// An empty plain script object, as the script model stores it.
Bytes EmptyVariables();

void WriteAspect(ByteWriter& w, std::u16string_view name, int32_t width, int32_t height, const KVUniqueID& id);
void WriteProperty(ByteWriter& w, int32_t id, std::u16string_view value, std::u16string_view caption,
                   std::u16string_view key);
// An act without points.
void WriteEmptyAct(ByteWriter& w, std::u16string_view name, const KVUniqueID& id);
// A context without snapshot, texts or nested layouts.
void WriteContext(ByteWriter& w, uint32_t flags, const KVUniqueID& id);
// A layout of the given version over an act, with only its own stop's context.
void WriteLayout(ByteWriter& w, uint32_t version, std::u16string_view name, const KVUniqueID& pointId,
                 const KVUniqueID& actId, const KVUniqueID& contextId, const KVUniqueID& layoutId,
                 uint32_t background);
// A point action in its list-element form (without the custom-action text).
void WriteActionElement(ByteWriter& w, uint32_t version, std::u16string_view sequence, int32_t actor, int32_t actionId,
                        int32_t depth, int32_t dependentActorId);

} // namespace kvtest
