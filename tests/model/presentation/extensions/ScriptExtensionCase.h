// A script and the lines it must trace, for tables of extension cases.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kvtest {

struct ScriptExtensionCase {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
};

inline std::string CaseName(const ScriptExtensionCase& c)
{
    return c.name;
}

inline void PrintTo(const ScriptExtensionCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace kvtest
