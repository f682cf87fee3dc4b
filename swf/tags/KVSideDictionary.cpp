// GiveSideDictionary: a dictionary change that leaves the owner's entry alone.
#include "swf/tags/KVSideDictionary.h"

#include "swf/model/KVRenderDictionary.h"

namespace {

// No dictionary keeps a definition under this id.
constexpr int32_t kIdOutsideDictionaries = -4;

} // namespace

void GiveSideDictionary(KVRenderDefinition& side, KVRenderDictionary* dictionary)
{
    KVRenderDictionary* old = side.GetDictionary();
    if (old == dictionary)
        return;
    if (!old || old->Lookup(side.GetCharacterId()) == &side) {
        side.SetDictionary(dictionary);
        return;
    }
    const int32_t id = side.GetCharacterId();
    side.SetCharacterId(kIdOutsideDictionaries);
    side.SetDictionary(dictionary);
    side.SetCharacterId(id);
}
