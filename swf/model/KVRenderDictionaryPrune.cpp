// KVRenderDictionary: range marks, dependency trees, and removing what an asset brought in.
#include <vector>

#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDictionaryKinds.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

// Definitions to remove are held while the maps let go of them.
using HeldDefinitions = std::vector<KVRef<KVRenderDefinition>>;

} // namespace

void KVRenderDictionary::MarkIdRange(int32_t first, int32_t last)
{
    ClearMarks(false);
    ForEachDefinition([first, last](int32_t id, KVRenderDefinition* definition) {
        definition->SetMark(id >= first && id <= last);
    });
}

void KVRenderDictionary::CollectTree(KVRenderDefinition* definition, KVRenderDefinitionList& list,
                                     const KVRenderNameMap* filter)
{
    if (definition)
        definition->CollectDependencies(list, filter);
}

void KVRenderDictionary::MarkTree(int32_t id, bool set, const KVRenderNameMap* classNameFilter)
{
    KVRenderDefinitionList list(1024);
    CollectTree(Lookup(id), list, nullptr);
    KVRenderSpriteDef* root = GetRoot();
    while (!list.IsEmpty()) {
        KVRenderDefinition* definition = list.Pop();
        if (definition == root || definition->GetCharacterId() == kRootId)
            continue;
        if (set) {
            definition->SetMark(true);
            continue;
        }
        if (!definition->IsMarked())
            continue;
        uint32_t ignored = 0;
        const KVString& className = definition->GetClassName();
        if (className.IsEmpty() || (classNameFilter && !classNameFilter->Lookup(className, ignored))) {
            definition->SetMark(false);
            m_flags |= kKeptForNamedUser;
        }
    }
}

void KVRenderDictionary::MarkDependencies(const KVString& name)
{
    RegisterFontNames();
    int32_t id = -1;
    if (LookupNameId(name, id))
        MarkTree(id, true, nullptr);
    if (LookupNameId(KVString(KVRenderDoInitAction::kPackagesPrefix) + name, id))
        MarkTree(id, true, nullptr);
    std::vector<int32_t> named;
    ForEachName([&](const KVString& registered, int32_t registeredId) {
        if (registered.IsEmpty())
            return;
        KVRenderDefinition* definition = Lookup(registeredId);
        if (!definition)
            return;
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition);
        if (IsFontKind(definition) || IsSoundKind(definition) || IsBitmapKind(definition) ||
            (sprite && (sprite->IsImageWrapper() || sprite->IsVideoWrapper())))
            named.push_back(registeredId);
    });
    for (int32_t namedId : named)
        MarkTree(namedId, true, nullptr);
}

void KVRenderDictionary::RemoveInitActionsOfSprite(KVRenderDefinition* definition)
{
    KVRenderSpriteDef* root = GetRoot();
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition);
    if (root && sprite && sprite != root && sprite->GetInitAction())
        root->RemoveInitActionsFor(sprite->GetCharacterId());
}

void KVRenderDictionary::RemoveWithDependencies(int32_t id)
{
    KVRenderDefinition* start = Lookup(id);
    if (!start)
        return;
    ClearMarks(false);
    KVRenderDefinitionList list(1024);
    CollectTree(start, list, nullptr);
    HeldDefinitions held;
    KVRenderSpriteDef* root = GetRoot();
    while (!list.IsEmpty()) {
        KVRenderDefinition* definition = list.Pop();
        held.emplace_back(definition);
        RemoveInitActionsOfSprite(definition);
        if (!definition->GetClassName().IsEmpty())
            RemoveName(definition->GetClassName());
        if (definition == root || definition->GetCharacterId() == kRootId)
            continue;
        RemoveAt(definition->GetCharacterId());
        definition->ModifyDefinitionFlags(0, KVRenderDefinition::kWritten);
    }
    ClearMarks(false);
}

void KVRenderDictionary::RemoveNamedWithDependencies(const KVString& name)
{
    int32_t id = -1;
    if (LookupNameId(name, id))
        RemoveWithDependencies(id);
}

void KVRenderDictionary::RemoveNamesOf(int32_t id)
{
    KVRenderDefinition* definition = Lookup(id);
    if (definition && !definition->GetClassName().IsEmpty())
        RemoveName(definition->GetClassName());
}

void KVRenderDictionary::RemoveUnmarkedIdRange(int32_t first, int32_t last)
{
    std::vector<int32_t> doomed;
    ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (id >= first && id <= last && !definition->IsMarked())
            doomed.push_back(id);
    });
    for (int32_t id : doomed) {
        RemoveNamesOf(id);
        RemoveAt(id);
    }
}

void KVRenderDictionary::RemoveMarkedIdRange(int32_t first, int32_t last)
{
    std::vector<int32_t> doomed;
    ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (id >= first && id <= last && definition->IsMarked())
            doomed.push_back(id);
    });
    for (int32_t id : doomed) {
        RemoveInitActionsOfSprite(Lookup(id));
        RemoveNamesOf(id);
        RemoveAt(id);
    }
}

void KVRenderDictionary::RemovePackageClasses()
{
    std::vector<KVRef<KVRenderSpriteDef>> sprites;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition))
            sprites.emplace_back(sprite);
    });
    for (auto& sprite : sprites)
        sprite->RemovePackageInitActions(this);
    std::vector<std::pair<KVString, int32_t>> doomed;
    ForEachName([&](const KVString& name, int32_t id) {
        if (id > 0 && name.Find(KVRenderDoInitAction::kOwnPackagesPrefix) >= 0)
            doomed.emplace_back(name, id);
    });
    for (auto& [name, id] : doomed) {
        RemoveName(name);
        RemoveAt(id);
    }
}

void KVRenderDictionary::RemoveOwnerDefinitions(int32_t ownerTag, bool variants, KVRenderNameMap* outNames)
{
    auto belongs = [ownerTag, variants](const KVRenderDefinition* definition) {
        return definition->GetOwnerTag() == ownerTag || (variants && definition->IsVariantOfOwner(ownerTag));
    };
    if (outNames) {
        ForEachName([&](const KVString& name, int32_t id) {
            KVRenderDefinition* definition = id != kRootId ? Lookup(id) : nullptr;
            if (definition && definition->GetOwnerTag() == ownerTag)
                outNames->SetAt(name, static_cast<uint32_t>(id));
        });
    }
    HeldDefinitions owned;
    ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (belongs(definition) || id == kRootId)
            owned.emplace_back(definition);
    });
    for (auto& definition : owned)
        definition->RemoveOwnerReferences(ownerTag);
    std::vector<std::pair<KVString, int32_t>> doomed;
    ForEachName([&](const KVString& name, int32_t id) {
        KVRenderDefinition* definition = id != kRootId ? Lookup(id) : nullptr;
        if (definition && belongs(definition))
            doomed.emplace_back(name, id);
    });
    for (auto& [name, id] : doomed) {
        RemoveName(name);
        RemoveAt(id);
    }
    std::vector<int32_t> rest;
    ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (belongs(definition))
            rest.push_back(id);
    });
    for (int32_t id : rest)
        RemoveAt(id);
}

bool KVRenderDictionary::CheckNameConflicts(const KVRenderDictionary* other, KVStringList* outNames,
                                            int32_t ownerTag) const
{
    if (!other)
        return true;
    bool clear = true;
    other->ForEachName([&](const KVString& name, int32_t id) {
        int32_t mine = -1;
        if (id == kRootId || !LookupNameId(name, mine))
            return;
        KVRenderDefinition* definition = Lookup(mine);
        if (definition && IsFontKind(definition))
            return;
        if (definition && ownerTag != -1 && definition->GetOwnerTag() == ownerTag)
            return;
        if (outNames)
            outNames->AddTail(name);
        clear = false;
    });
    return clear;
}
