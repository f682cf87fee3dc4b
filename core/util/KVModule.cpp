// The instance handle and the resource lookups on the program's module.
#include "core/util/KVModule.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/codepage/Utf8.h"

namespace {

// Set once by the application object before any other thread runs; atomic so that a worker
// reading a resource later sees it.
std::atomic<KVInstanceHandle> g_instanceHandle{nullptr};

std::string TypeName(const char16_t* type)
{
    return type ? kvp::Utf16ToAnsi(type) : std::string();
}

} // namespace

void SetInstanceHandle(KVInstanceHandle handle)
{
    g_instanceHandle.store(handle, std::memory_order_release);
}

KVInstanceHandle GetInstanceHandle()
{
    return g_instanceHandle.load(std::memory_order_acquire);
}

KVInstanceHandle FindResourceHandle(uint32_t id, const char16_t* type)
{
    // No other module is ever searched before the program's own, so the lookup ends there.
    (void)id;
    (void)type;
    return GetInstanceHandle();
}

std::span<const unsigned char> LoadResourceData(KVInstanceHandle module, const char16_t* type, uint32_t id)
{
    if (!module)
        return {};
    const kvp::DataResource* resource = module->FindData(TypeName(type), id);
    return resource ? resource->bytes : std::span<const unsigned char>();
}

int LoadResourceString(uint32_t id, char16_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    buffer[0] = 0;
    const KVInstanceHandle module = FindResourceHandle(id, nullptr);
    const kvp::ResourceString* entry = module ? module->FindString(id) : nullptr;
    if (!entry)
        return 0;
    const std::u16string text = kvp::Utf8ToUtf16(entry->text);
    const int length = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(capacity - 1)));
    std::copy_n(text.data(), length, buffer);
    buffer[length] = 0;
    return length;
}
