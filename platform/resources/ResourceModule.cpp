// Lookups in a resource module's tables.
#include "platform/resources/ResourceModule.h"

#include <algorithm>

namespace kvp {

namespace {

auto LowerBound(std::span<const ResourceString> strings, uint32_t id)
{
    return std::lower_bound(strings.begin(), strings.end(), id,
                            [](const ResourceString& s, uint32_t value) { return s.id < value; });
}

// Type names compare without regard to ASCII case, as resource type names do.
bool SameType(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

const ResourceString* ResourceModule::FindString(uint32_t id) const
{
    const auto it = LowerBound(strings, id);
    return (it != strings.end() && it->id == id) ? &*it : nullptr;
}

bool ResourceModule::HasStringBlock(uint32_t id) const
{
    const uint32_t first = id & ~0xFu;
    const auto it = LowerBound(strings, first);
    return it != strings.end() && (it->id >> 4) == (id >> 4);
}

const DataResource* ResourceModule::FindData(std::string_view type, uint32_t id) const
{
    for (const DataResource& resource : data) {
        if (resource.id == id && SameType(resource.type, type))
            return &resource;
    }
    return nullptr;
}

} // namespace kvp
