// A player with the script extensions installed, running a compiled script.
#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"

#include <gtest/gtest.h>

#include "presentation/extensions/KVScriptExtensions.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"

namespace kvtest {

ExtensionTestPlayer::ExtensionTestPlayer(const std::string& script, int swfVersion)
{
    KVRendererHostCallbacks& callbacks = player.GetHostCallbacks();
    callbacks.context = this;
    callbacks.trace = [](void* self, const KVString& text) {
        static_cast<ExtensionTestPlayer*>(self)->traces.push_back(text.ToUtf8());
    };
    // As the presentation player does when it is constructed.
    InstallScriptExtensions(player.GetRuntime());
    DefineExtensionClasses(player.GetRuntime());

    kvtools::As2CompileOptions options;
    options.swfVersion = swfVersion;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript compiled;
    std::string error;
    EXPECT_TRUE(compiler.CompileSource("main.as", script, compiled, error)) << error;
    kvtools::As2MovieOptions movie;
    movie.swfVersion = swfVersion;
    m_movie = kvtools::As2BuildMovie(compiled, movie, error);
    EXPECT_TRUE(m_movie) << error;
    if (!m_movie)
        return;
    player.SetViewRect(KVRect(0, 0, 40, 30));
    player.LoadDictionary(m_movie.get(), 0);
    TickAt(0);
}

void ExtensionTestPlayer::TickAt(uint64_t milliseconds)
{
    player.Tick(milliseconds, false);
}

std::vector<std::string> ExtensionTestPlayer::Take()
{
    std::vector<std::string> out;
    out.swap(traces);
    return out;
}

KVRenderActionObject ExtensionTestPlayer::Global(const char* name)
{
    KVRenderActionObject value;
    player.GetRuntime().GetGlobal()->GetMember(KVString::FromUtf8(name), value);
    return *value.Dereference();
}

void ExtensionTestPlayer::Call(const char* name)
{
    EXPECT_TRUE(player.GetRuntime().CallFunction(Global(name), nullptr, {}, nullptr)) << name;
}

std::vector<std::string> RunExtensionScript(const std::string& script, int swfVersion)
{
    ExtensionTestPlayer runner(script, swfVersion);
    return runner.Take();
}

} // namespace kvtest
