// Runs arbitrary action bytes through the interpreter: the first byte picks the SWF version.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/interpreter/KVActionRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    int version = 4 + data[0] % 6;
    KVActionRuntime runtime(nullptr, version);
    runtime.SetScriptTimeout(0.05);
    KVActionRef root = runtime.NewObject();
    KVScopeRef scope = runtime.NewClipScope(root.get());
    auto code = std::make_shared<const KVActionCode>(data + 1, static_cast<uint32_t>(size - 1), version);
    runtime.BeginTick();
    runtime.Execute(code, root.get(), scope.get());
    // Functions the bytes left behind run once more, as a player's timers would.
    KVRenderActionObject keep;
    if (runtime.GetGlobal()->GetMember(KVString(u"f"), keep))
        runtime.CallFunction(keep, root.get(), {}, nullptr);
    scope = nullptr;
    root = nullptr;
    return 0;
}
