// Moving converted definitions between dictionaries under free ids.
#include "assets/sources/KVConvertedDefinitions.h"

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderDictionary.h"

std::vector<int32_t> MoveConvertedDefinitions(KVRenderDictionary& from, KVRenderDictionary& to,
                                              const std::vector<int32_t>& ids, bool replace)
{
    std::vector<int32_t> result(ids.size(), -1);
    std::vector<KVRef<KVRenderDefinition>> moved;
    KVRenderIdMap remap;
    for (size_t i = 0; i < ids.size(); ++i) {
        KVRef<KVRenderDefinition> definition(from.Lookup(ids[i]));
        if (!definition)
            continue;
        int32_t newId = ids[i];
        if (replace)
            to.RemoveAt(newId);
        else if (to.Lookup(newId))
            newId = to.GetNextFreeId(newId);
        // Keeps the later ids of this batch free for their own definitions.
        for (size_t j = i + 1; !replace && j < ids.size() && newId != ids[i]; ++j)
            if (ids[j] == newId)
                newId = to.GetNextFreeId(newId), j = i;
        from.RemoveAt(ids[i]);
        remap.SetAt(static_cast<uint32_t>(ids[i]), static_cast<uint32_t>(newId));
        definition->SetRemapId(newId);
        definition->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
        definition->SetDictionary(&to);
        to.SetAt(newId, definition.get());
        result[i] = newId;
        moved.push_back(definition);
    }
    for (auto& definition : moved)
        definition->ApplyIdRemap(remap);
    return result;
}
