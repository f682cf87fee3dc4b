// Scripts compiled from source for tests, and run as the root's frame script to compare traces.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/script/ScriptTestSupport.h"
#include "tools/as2c/As2Compiler.h"

namespace kvtest {

// The source compiled for the version as a movie's main script; a compile error fails the test.
inline kvtools::As2CompiledScript CompileScriptSource(int version, const std::string& source)
{
    kvtools::As2CompileOptions options;
    options.swfVersion = version;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    EXPECT_TRUE(compiler.CompileSource("main.as", source, script, error)) << error;
    return script;
}

// The traces of the source compiled for the version; errors the runtime reported go to `errors`.
inline std::vector<std::string> RunCompiledScript(int version, const std::string& source,
                                                  std::vector<std::string>* errors = nullptr)
{
    const kvtools::As2CompiledScript script = CompileScriptSource(version, source);
    ScriptRunner runner(version);
    runner.Run(script.frameActions);
    if (errors)
        *errors = runner.host.errors;
    return runner.host.traces;
}

} // namespace kvtest
