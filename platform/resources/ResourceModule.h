// A resource module: the constant table of strings and data resources linked into a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kvp {

// One text of the string table, UTF-8.
struct ResourceString {
    uint32_t id;
    std::string_view text;
};

// One data resource, found by its type text and numeric id.
struct DataResource {
    std::string_view type;
    uint32_t id;
    std::span<const unsigned char> bytes;
};

struct ResourceModule {
    std::string_view name;
    std::span<const ResourceString> strings;  // sorted by id, ids unique
    std::span<const DataResource> data;       // any order

    // The text of a string id; null when the table has none.
    const ResourceString* FindString(uint32_t id) const;

    // True when the module holds any string of the block of sixteen ids that id belongs to.
    bool HasStringBlock(uint32_t id) const;

    // The data resource of that type (ASCII case ignored) and id; null when absent.
    const DataResource* FindData(std::string_view type, uint32_t id) const;
};

} // namespace kvp
