// Runs a script compiled from source as the root's frame script, for tests compared by traces.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"
#include "tools/as2c/As2Compiler.h"

namespace kvtest {

// The traces of the source compiled for the version; errors the runtime reported go to `errors`.
inline std::vector<std::string> RunCompiledScript(int version, const std::string& source,
                                                  std::vector<std::string>* errors = nullptr)
{
    kvtools::As2CompileOptions options;
    options.swfVersion = version;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(compiler.CompileSource("main.as", source, script, error)) << error;
    ScriptRunner runner(version);
    runner.Run(script.frameActions);
    if (errors)
        *errors = runner.host.errors;
    return runner.host.traces;
}

} // namespace kvtest
