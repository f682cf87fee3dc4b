// KVRenderDictionary: merging another movie's dictionary, copying marked definitions, renumbering.
#include <vector>

#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDictionaryKinds.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

const char16_t kOwnPackages[] = u"__Packages.__KV";
// Fonts taken over by a merge carry this owner tag.
constexpr int32_t kMergedFontOwner = 1;

std::vector<std::pair<KVString, int32_t>> NamesOf(const KVRenderDictionary& dictionary)
{
    std::vector<std::pair<KVString, int32_t>> names;
    dictionary.ForEachName([&](const KVString& name, int32_t id) { names.emplace_back(name, id); });
    return names;
}

std::vector<std::pair<int32_t, KVRef<KVRenderDefinition>>> DefinitionsOf(const KVRenderDictionary& dictionary)
{
    std::vector<std::pair<int32_t, KVRef<KVRenderDefinition>>> definitions;
    dictionary.ForEachDefinition(
        [&](int32_t id, KVRenderDefinition* definition) { definitions.emplace_back(id, KVRef<KVRenderDefinition>(definition)); });
    return definitions;
}

} // namespace

void KVRenderDictionary::PrepareRenumbering(int32_t ownerTag, const KVRenderNameMap& otherNames)
{
    KVRenderIdMap remap;
    KVPOSITION pos = otherNames.GetStartPosition();
    while (pos) {
        KVString name;
        uint32_t otherId = 0;
        otherNames.GetNextAssoc(pos, name, otherId);
        int32_t mine = -1;
        if (!name.IsEmpty() && LookupNameId(name, mine) && mine != -1 && static_cast<uint32_t>(mine) != otherId)
            remap.SetAt(otherId, static_cast<uint32_t>(mine));
    }
    if (remap.IsEmpty())
        return;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        int32_t owner = definition->GetOwnerTag();
        if (definition->IsVariantOfOwner(ownerTag) || (owner != ownerTag && owner != -1)) {
            definition->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
            definition->ApplyIdRemap(remap);
        }
    });
}

void KVRenderDictionary::ReplaceNamedDefinitions(const KVStringList& names, KVRenderDictionary* source,
                                                 KVRenderIdMap& outIds)
{
    m_flags &= ~kKeptForNamedUser;
    ClearMarks(false);
    KVRenderNameMap remembered(10, false);
    KVPOSITION pos = names.GetHeadPosition();
    while (pos) {
        const KVString& name = names.GetNext(pos);
        int32_t mine = -1;
        int32_t theirs = -1;
        if (!source || !LookupNameId(name, mine) || !source->LookupNameId(name, theirs))
            continue;
        remembered.SetAt(name, static_cast<uint32_t>(mine));
        outIds.SetAt(static_cast<uint32_t>(mine), static_cast<uint32_t>(theirs));
        RemoveName(name);
    }
    KVPOSITION at = remembered.GetStartPosition();
    while (at) {
        KVString name;
        uint32_t id = 0;
        remembered.GetNextAssoc(at, name, id);
        MarkTree(static_cast<int32_t>(id), true, nullptr);
    }
    ClearMarks(true);
    for (auto& [name, id] : NamesOf(*this)) {
        if (id > 0)
            MarkTree(id, false, &remembered);
    }
    RemoveMarkedIdRange(0, 65535);
    ClearMarks(false);
}

bool KVRenderDictionary::CopyOne(KVRenderDictionary* source, KVRenderDefinition* definition, bool renumber,
                                 KVRenderIdMap& oldToNew, KVRenderIdMap& copied)
{
    uint32_t ignored = 0;
    int32_t oldId = definition->GetCharacterId();
    if (copied.Lookup(static_cast<uint32_t>(oldId), ignored))
        return false;
    copied.SetAt(static_cast<uint32_t>(oldId), 1);
    // Counted from the start, so that the reference below holds it.
    KVRenderDefinition* clone = definition->Clone();
    clone->EnableUndo();
    KVRef<KVRenderDefinition> copy(clone);
    int32_t newId = oldId;
    if (renumber && definition->GetRemapId() != KVRenderDefinition::kNoId) {
        newId = definition->GetRemapId();
        oldToNew.SetAt(static_cast<uint32_t>(oldId), static_cast<uint32_t>(newId));
        copy->SetRemapId(newId);
        copy->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
        definition->ModifyDefinitionFlags(KVRenderDefinition::kRenumbered, 0);
        definition->SetRemapId(KVRenderDefinition::kNoId);
    }
    copy->SetDictionary(this);
    SetAt(newId, copy.get());
    if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(copy.get()))
        sprite->InsertInitActionInto(GetRoot());
    (void)source;
    return true;
}

void KVRenderDictionary::CopyMarkedImpl(KVRenderDictionary* source, bool renumber, KVRenderIdMap& oldToNew)
{
    const KVString packages(KVRenderDoInitAction::kPackagesPrefix);
    KVRenderIdMap copied;
    for (auto& [id, held] : DefinitionsOf(*source)) {
        KVRenderDefinition* definition = held.get();
        if (id == kRootId || !definition->IsMarked())
            continue;
        const KVString& className = definition->GetClassName();
        int32_t other = -1;
        if (className.Find(packages) >= 0 &&
            source->LookupNameId(className.Mid(className.Find(packages) + packages.GetLength()), other))
            continue;
        if (!className.IsEmpty()) {
            KVRenderDefinition* package = source->LookupName(packages + className);
            if (package && package->IsMarked() && package->GetCharacterId() != kRootId)
                CopyOne(source, package, renumber, oldToNew, copied);
        }
        CopyOne(source, definition, renumber, oldToNew, copied);
    }
    for (auto& [name, id] : NamesOf(*source)) {
        uint32_t ignored = 0;
        if (!copied.Lookup(static_cast<uint32_t>(id), ignored))
            continue;
        int32_t newId = RemapId(oldToNew, id);
        int32_t existing = -1;
        if (LookupNameId(name, existing))
            continue;
        m_names->SetAt(name, static_cast<uint32_t>(newId));
        if (KVRenderDefinition* copy = Lookup(newId))
            copy->ModifyDefinitionFlags(0, KVRenderDefinition::kExported);
    }
    if (!renumber)
        return;
    KVRenderSpriteDef* root = GetRoot();
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (definition == root)
            return;
        definition->SetMark(true);
        definition->ApplyIdRemap(oldToNew);
        definition->ModifyDefinitionFlags(KVRenderDefinition::kRenumbered, 0);
        definition->SetRemapId(KVRenderDefinition::kNoId);
    });
}

bool KVRenderDictionary::CopyMarked(KVRenderDictionary* source)
{
    if (!GetRoot())
        return false;
    KVRenderIdMap oldToNew;
    if (source)
        CopyMarkedImpl(source, false, oldToNew);
    return true;
}

bool KVRenderDictionary::CopyMarkedRenumbered(KVRenderDictionary* source)
{
    if (!GetRoot())
        return false;
    KVRenderIdMap oldToNew;
    if (source)
        CopyMarkedImpl(source, true, oldToNew);
    return true;
}

bool KVRenderDictionary::Merge(KVRenderDictionary* source, KVRenderNameMap* seenFontNames, KVRenderIdMap* outRemap,
                               bool keepPackageClasses, bool markedOnly)
{
    if (!source)
        return true;
    KVRenderIdMap localRemap;
    KVRenderIdMap& remap = outRemap ? *outRemap : localRemap;
    int32_t cursor = 0;
    auto takeNewId = [&]() {
        cursor = FirstFreeAbove(cursor);
        return cursor;
    };
    // Moves a definition of the source in under an id of ours.
    auto adopt = [&](KVRenderDefinition* definition, int32_t oldId, int32_t newId) {
        remap.SetAt(static_cast<uint32_t>(oldId), static_cast<uint32_t>(newId));
        definition->SetRemapId(newId);
        definition->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
        definition->SetDictionary(this);
        SetAt(newId, definition);
    };

    // Roots: init actions move over; an exported source root becomes an ordinary definition.
    KVRenderSpriteDef* root = GetRoot();
    KVRenderSpriteDef* sourceRoot = source->GetRoot();
    if (root && sourceRoot)
        root->TakeInitActions(sourceRoot, source, keepPackageClasses, markedOnly);
    if (sourceRoot && sourceRoot->HasDefinitionFlag(KVRenderDefinition::kExported)) {
        KVRef<KVRenderDefinition> held(sourceRoot);
        source->RemoveAt(kRootId);
        adopt(sourceRoot, kRootId, takeNewId());
        if (!sourceRoot->GetClassName().IsEmpty())
            m_names->SetAt(sourceRoot->GetClassName(), static_cast<uint32_t>(sourceRoot->GetRemapId()));
    }

    // Fonts are shared by name: the longer definition of a font wins.
    for (auto& [name, id] : NamesOf(*source)) {
        if (id <= 0)
            continue;
        if (!keepPackageClasses && name.Find(kOwnPackages) >= 0) {
            source->RemoveName(name);
            source->RemoveAt(id);
            continue;
        }
        KVRef<KVRenderDefinition> font(source->Lookup(id));
        if (!font || !IsFontKind(font.get()) || (markedOnly && !font->IsMarked()))
            continue;
        uint32_t seen = 0;
        if (seenFontNames && !seenFontNames->Lookup(name, seen))
            seenFontNames->SetAt(name, 0);
        source->RemoveName(name);
        int32_t mine = -1;
        if (LookupNameId(name, mine)) {
            KVRenderDefinition* present = Lookup(mine);
            if (present && IsFontKind(present)) {
                if (font->GetTagLength() > present->GetTagLength()) {
                    font->SetRemapId(mine);
                    font->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
                    font->SetOwnerTag(kMergedFontOwner);
                    font->SetDictionary(this);
                    SetAt(mine, font.get());
                }
                remap.SetAt(static_cast<uint32_t>(id), static_cast<uint32_t>(mine));
                source->RemoveAt(id);
            } else if (seenFontNames) {
                seenFontNames->RemoveKey(name);
            }
            continue;
        }
        source->RemoveAt(id);
        font->SetOwnerTag(kMergedFontOwner);
        int32_t newId = takeNewId();
        adopt(font.get(), id, newId);
        m_names->SetAt(name, static_cast<uint32_t>(newId));
    }

    // Everything else moves in under fresh ids, in the order the source's map is walked.
    for (auto& [id, held] : DefinitionsOf(*source)) {
        KVRenderDefinition* definition = held.get();
        if (id <= 0 || (markedOnly && !definition->IsMarked()))
            continue;
        if (auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(definition))
            bitmap->ConvertToJPEG2();
        source->RemoveAt(id);
        adopt(definition, id, takeNewId());
    }

    // Names follow their definitions unless we already use them.
    for (auto& [name, id] : NamesOf(*source)) {
        if (id <= 0)
            continue;
        uint32_t mapped = 0;
        if (!remap.Lookup(static_cast<uint32_t>(id), mapped))
            continue;
        KVRenderDefinition* definition = Lookup(static_cast<int32_t>(mapped));
        int32_t existing = -1;
        if (!definition || (markedOnly && !definition->IsMarked()) || LookupNameId(name, existing))
            continue;
        m_names->SetAt(name, mapped);
    }

    ForEachDefinition([&](int32_t id, KVRenderDefinition* definition) {
        if (id <= 0)
            return;
        definition->ApplyIdRemap(remap);
        definition->ModifyDefinitionFlags(KVRenderDefinition::kRenumbered, 0);
        definition->SetRemapId(KVRenderDefinition::kNoId);
    });
    return true;
}
