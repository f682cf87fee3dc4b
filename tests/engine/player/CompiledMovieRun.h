// Scripts compiled from source into a whole movie and played by the player, for tests that need
// the display list and the player's services around the script.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "swf/tags/KVRenderDoAction.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"
#include "tools/as2c/As2MovieWriter.h"

namespace kvtest {

// The traces of the source compiled into a movie of that version, played for one frame.
inline std::vector<std::string> RunCompiledMovie(const std::string& source, int version)
{
    const kvtools::As2CompiledScript script = CompileScriptSource(version, source);
    std::string error;
    kvtools::As2MovieOptions movieOptions;
    movieOptions.swfVersion = version;
    std::vector<uint8_t> movie;
    EXPECT_TRUE(kvtools::As2WriteMovie(script, movieOptions, movie, error)) << error;
    RecordingPlayer host;
    KVString loadError;
    EXPECT_TRUE(host.player.LoadMovieMemory(movie.data(), movie.size(), 0, &loadError)) << loadError.ToUtf8();
    host.Frames(1);
    return host.Take();
}

// Appends a frame script compiled for version 8 from source to the sprite's frame.
inline void AddSource(KVRenderSpriteDef* sprite, int32_t frame, const std::string& source)
{
    const kvtools::As2CompiledScript script = CompileScriptSource(8, source);
    auto* block = new KVRenderDoAction();
    block->EnableUndo();
    block->SetActionBytes(script.frameActions.data(), static_cast<uint32_t>(script.frameActions.size()));
    sprite->GetFrame(frame)->AddTag(block);
}

} // namespace kvtest
