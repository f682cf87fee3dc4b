// Running assembled script in the interpreter of script/, and the movie the peer player runs.
#include "tests/model/presentation/ScriptRun.h"

#include <fstream>
#include <memory>

#include "script/interpreter/KVActionHost.h"
#include "script/interpreter/KVActionRuntime.h"
#include "tests/model/presentation/StoredBytes.h"

namespace kvtest {
namespace {

class TraceHost : public KVActionHost {
public:
    void Trace(const KVString& text) override { lines.push_back(text.ToUtf8()); }
    void ReportScriptError(const KVString& message) override { lines.push_back("error: " + message.ToUtf8()); }
    std::vector<std::string> lines;
};

} // namespace

std::vector<std::string> RunActions(const Bytes& actions)
{
    TraceHost host;
    {
        KVActionRuntime runtime(&host, 8);
        KVActionRef root = runtime.NewObject();
        KVScopeRef scope = runtime.NewClipScope(root.get());
        runtime.BeginTick();
        auto code = std::make_shared<const KVActionCode>(actions.data(), static_cast<uint32_t>(actions.size()), 8);
        runtime.Execute(code, root.get(), scope.get());
        scope = nullptr;
        root = nullptr;
    }
    return host.lines;
}

Bytes MovieWithActions(const Bytes& actions)
{
    ByteWriter body;
    // RECT 0..8000 x 0..6000 twips: 15-bit fields.
    body.Rect(KVRect(0, 0, 8000, 6000));
    body.U16(12 << 8).U16(1);
    // DoAction (12) with a long header, ShowFrame (1), End (0).
    body.U16((12 << 6) | 0x3F).U32(static_cast<uint32_t>(actions.size())).Raw(actions);
    body.U16(1 << 6).U16(0);
    ByteWriter movie;
    movie.U8('F').U8('W').U8('S').U8(8).U32(static_cast<uint32_t>(body.Get().size() + 8)).Raw(body.Get());
    return movie.Get();
}

std::vector<std::string> ReadTraceFixture(const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(std::string(OW_FIXTURES_DIR) + "/presentation/" + name + ".trace");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kvtest
