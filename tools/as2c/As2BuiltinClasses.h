// The classes a version-8 player provides, with the members scripts may name without "this.".
#pragma once

#include <string_view>

namespace kvtools {

struct As2BuiltinClass {
    std::string_view name;
    std::string_view superName; // empty for Object
    std::string_view members;   // instance members, comma separated
};

// The built-in class of that name, or null.
const As2BuiltinClass* As2FindBuiltinClass(std::string_view name);

// True when `members` (comma separated) holds `name`.
bool As2MemberListHas(std::string_view members, std::string_view name);

} // namespace kvtools
