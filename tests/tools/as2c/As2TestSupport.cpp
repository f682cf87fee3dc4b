// Helpers of the compiler tests.
#include "tests/tools/as2c/As2TestSupport.h"

#include "swf/tags/KVRenderDoAction.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace kvtest {

std::string HexBytes(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char buffer[4];
    for (uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", byte);
        text += buffer;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string CompactHex(const std::string& hex)
{
    std::string compact;
    for (char c : hex) {
        if (c != ' ')
            compact += c;
    }
    return compact;
}

std::vector<uint8_t> ActionCodes(const std::vector<uint8_t>& actions)
{
    std::vector<uint8_t> codes;
    size_t at = 0;
    while (at < actions.size()) {
        uint8_t code = actions[at++];
        codes.push_back(code);
        if (code >= 0x80) {
            if (at + 2 > actions.size())
                break;
            at += 2 + (actions[at] | (actions[at + 1] << 8));
        }
    }
    return codes;
}

bool HasAction(const std::vector<uint8_t>& actions, uint8_t code)
{
    std::vector<uint8_t> codes = ActionCodes(actions);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

As2Result CompileAs2(const std::string& source, int swfVersion, std::vector<std::string> classPath,
                     const std::string& name)
{
    kvtools::As2CompileOptions options;
    options.swfVersion = swfVersion;
    options.classPath = std::move(classPath);
    As2Result result;
    kvtools::As2Compiler(options).CompileSource(name, source, result.script, result.error);
    return result;
}

As2ReadMovie::As2ReadMovie(const std::vector<uint8_t>& bytes) : dictionary(new KVRenderDictionary())
{
    dictionary->EnableUndo();
    root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 0, dictionary.get());
    root->EnableUndo();
    dictionary->SetAt(KVRenderDictionary::kRootId, root);
    ok = filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, dictionary.get(), root, false);
}

std::vector<uint8_t> ActionBytes(const KVRenderDoAction* tag)
{
    if (!tag || !tag->HasActions())
        return {};
    return std::vector<uint8_t>(tag->GetActionBytes(), tag->GetActionBytes() + tag->GetLength());
}

} // namespace kvtest
