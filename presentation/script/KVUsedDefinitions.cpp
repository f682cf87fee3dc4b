// MarkUsedDefinition: a used character and everything it draws with.
#include "presentation/script/KVUsedDefinitions.h"

#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

void MarkOne(KVRenderDefinition* definition, KVRenderDictionary* target)
{
    definition->SetMark(true);
    if (target) {
        definition->SetRemapId(target->AllocateId());
        definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExportedFirstFrame);
    }
}

} // namespace

void MarkUsedDefinition(KVRenderDefinition* definition, KVRenderDictionary* target)
{
    if (!definition)
        return;
    MarkOne(definition, target);
    KVRenderDefinitionList list(16);
    definition->CollectDependencies(list, nullptr);
    while (!list.IsEmpty()) {
        KVRenderDefinition* used = list.Pop();
        // The collection flag is only for this walk.
        used->ModifyDefinitionFlags(KVRenderDefinition::kCollected, 0);
        if (used != definition)
            MarkOne(used, target);
    }
}
