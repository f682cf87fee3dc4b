// KVActionCycleCollector: counts held from inside the set are subtracted; what keeps a count is
// held from outside and, with all it reaches, stays; the rest only holds itself.
#include "script/interpreter/KVActionCycleCollector.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/value/KVDynamicObject.h"

size_t KVActionCycleCollector::Collect(std::span<KVDynamicObject* const> objects)
{
    // Outside counts per object; a count of 0 or an unknown one means an owner we cannot see.
    constexpr int kHeldOutside = 1 << 30;
    std::unordered_map<KVDynamicObject*, int> counts;
    counts.reserve(objects.size());
    for (KVDynamicObject* object : objects) {
        const int count = object->GetHeldCount();
        counts.emplace(object, count <= 0 ? kHeldOutside : count);
    }
    std::vector<KVDynamicObject*> held;
    for (KVDynamicObject* object : objects) {
        held.clear();
        object->CollectHeldObjects(held);
        for (KVDynamicObject* target : held)
            if (auto found = counts.find(target); found != counts.end())
                --found->second;
    }

    // Everything an outside-held object reaches is alive. A count driven below 0 would mean an
    // edge listed without its count: the object is kept rather than trusted.
    std::unordered_set<KVDynamicObject*> alive;
    std::vector<KVDynamicObject*> work;
    for (const auto& [object, count] : counts)
        if (count != 0 && alive.insert(object).second)
            work.push_back(object);
    while (!work.empty()) {
        KVDynamicObject* object = work.back();
        work.pop_back();
        held.clear();
        object->CollectHeldObjects(held);
        for (KVDynamicObject* target : held)
            if (counts.count(target) && alive.insert(target).second)
                work.push_back(target);
    }
    std::vector<KVDynamicObject*> garbage;
    for (const auto& entry : counts)
        if (!alive.count(entry.first))
            garbage.push_back(entry.first);
    if (garbage.empty())
        return 0;

    // Pinned while they let go of each other, so that none goes before all have cleared.
    for (KVDynamicObject* object : garbage)
        object->AddRef();
    for (KVDynamicObject* object : garbage)
        object->Clear();
    for (KVDynamicObject* object : garbage)
        object->Release();
    return garbage.size();
}
