// Helpers of the compiler tests: compiling snippets and class folders, showing bytes as hex.
#pragma once

#include "core/undo/KVRef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tools/as2c/As2Compiler.h"

#include <filesystem>
#include <string>
#include <vector>

class KVRenderDoAction;

namespace kvtest {

// "96 02 00 08 00 ..." for bytes.
std::string HexBytes(const std::vector<uint8_t>& bytes);
// The hex text without spaces, so that expected bytes can be written one action a line.
std::string CompactHex(const std::string& hex);

// The code of every action record in order (function bodies are records too).
std::vector<uint8_t> ActionCodes(const std::vector<uint8_t>& actions);
bool HasAction(const std::vector<uint8_t>& actions, uint8_t code);

// Writes a text file, creating its folders.
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

// Compiles a frame script held in memory; the error text is empty on success.
struct As2Result {
    kvtools::As2CompiledScript script;
    std::string error;
};
As2Result CompileAs2(const std::string& source, int swfVersion = 8, std::vector<std::string> classPath = {},
                     const std::string& name = "/nonexistent-as2c-folder/test.as");

// A movie read back through our SWF reader into a fresh dictionary and root timeline.
struct As2ReadMovie {
    KVRef<KVRenderDictionary> dictionary;
    KVRenderSpriteDef* root = nullptr;
    KVRenderSWFFilter filter;
    bool ok = false;

    explicit As2ReadMovie(const std::vector<uint8_t>& bytes);
};

// The bytes of a DoAction or DoInitAction; empty for none.
std::vector<uint8_t> ActionBytes(const KVRenderDoAction* tag);

} // namespace kvtest
