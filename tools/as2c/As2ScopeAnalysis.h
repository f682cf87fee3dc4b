// What a function declares, uses and shares with the functions inside it; decides which of its
// variables may live in registers.
#pragma once

#include "tools/as2c/As2Ast.h"

#include <set>
#include <string>
#include <vector>

namespace kvtools {

struct As2FunctionFacts {
    std::vector<std::string> declared;  // parameters first, then variables, in order of appearance
    std::set<std::string> declaredSet;
    std::set<std::string> captured;     // declared here and named by a function inside
    std::set<std::string> free;         // named here or inside, not declared here
    bool usesThis = false;
    bool usesArguments = false;
    bool usesSuper = false;
    bool usesRoot = false;
    bool usesParent = false;
    bool usesGlobal = false;
    bool hasWith = false;  // a with block: names must be looked up by name
    bool hasEval = false;  // eval or inline bytecode here or inside: names must stay named
};

As2FunctionFacts As2AnalyzeFunction(const As2Function& function);

} // namespace kvtools
