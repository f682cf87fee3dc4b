// Loading an undoable map so that it keeps the order it was stored in.
#pragma once

#include "core/file/KVArchive.h"
#include "core/undo/KVUndoHashMap.h"

namespace kvstored {

template <class Key, class Value, class Traits, class Map>
void AddInOrder(const KVUndoHashMap<Key, Value, Traits>& from, Map& to)
{
    for (KVPOSITION pos = from.GetStartPosition(); pos;) {
        Key key{};
        typename KVUndoHashMap<Key, Value, Traits>::ValueArg value{};
        from.GetNextAssoc(pos, key, value);
        to.SetAt(key, value);
    }
}

// Loading puts each entry at the head of its bucket's chain, which turns the stored order round;
// adding the loaded entries again in their own order turns it back, so that a reopened tour
// stores the same bytes. The map takes the entries over what it holds.
template <class Map>
void LoadInStoredOrder(Map& map, KVArchive& ar)
{
    Map loaded;
    loaded.InitHashTable(map.GetHashTableSize(), false);
    loaded.Serialize(ar);
    AddInOrder(loaded, map);
}

} // namespace kvstored
