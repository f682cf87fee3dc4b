// OrderThemeInitActions: the theme's init order walked once for every copy of its definitions.
#include "document/model/KVThemeInitOrder.h"

#include <algorithm>
#include <vector>

#include "core/undo/KVRef.h"
#include "core/undo/KVUndoObjectUndoList.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

KVRenderFrame* FirstFrame(KVRenderDictionary& dictionary)
{
    return dictionary.GetRoot() ? dictionary.GetRoot()->GetFrame(0) : nullptr;
}

} // namespace

void OrderThemeInitActions(KVRenderDictionary& movie, KVRenderDictionary& theme,
                           const std::map<int32_t, int32_t>* themeIds, KVInitOrder order)
{
    KVRenderFrame* first = FirstFrame(movie);
    if (!first)
        return;
    // A class must be defined before a subclass extends it and before a symbol is registered with
    // it: the theme's own order has them so.
    std::map<int32_t, size_t> themeOrder;
    if (KVRenderFrame* own = FirstFrame(theme)) {
        for (KVPOSITION pos = own->GetTags().GetHeadPosition(); pos;)
            if (auto* init = dynamic_cast<KVRenderDoInitAction*>(own->GetTags().GetNext(pos)))
                themeOrder.emplace(init->GetSpriteId(), themeOrder.size());
    } else if (order == KVInitOrder::kThemeCopy) {
        return;
    }
    const KVString packages(KVRenderDoInitAction::kPackagesPrefix);
    struct Moved {
        bool registration;
        size_t rank;
        int32_t themeId;
        KVRef<KVUndoObject> tag;
    };
    std::vector<Moved> moved;
    KVUndoObjectUndoList& tags = first->GetTags();
    for (KVPOSITION pos = tags.GetHeadPosition(); pos;) {
        const KVPOSITION at = pos;
        auto* init = dynamic_cast<KVRenderDoInitAction*>(tags.GetNext(pos));
        if (!init)
            continue;
        int32_t themeId = init->GetSpriteId();
        if (themeIds) {
            const auto found = themeIds->find(init->GetSpriteId());
            if (found == themeIds->end())
                continue;
            themeId = found->second;
        }
        bool registration = false;
        if (order == KVInitOrder::kClassesFirst) {
            const KVRenderDefinition* sprite = movie.Lookup(init->GetSpriteId());
            registration = !sprite || !sprite->GetClassName().View().starts_with(packages.View());
        }
        const auto ranked = themeOrder.find(themeId);
        const size_t rank = ranked == themeOrder.end() ? themeOrder.size() : ranked->second;
        moved.push_back({registration, rank, themeId, KVRef<KVUndoObject>(init)});
        tags.RemoveAt(at);
    }
    std::stable_sort(moved.begin(), moved.end(), [order](const Moved& a, const Moved& b) {
        if (a.registration != b.registration)
            return !a.registration;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return order == KVInitOrder::kClassesFirst && a.themeId < b.themeId;
    });
    for (Moved& entry : moved)
        tags.AddTail(entry.tag.get());
}
