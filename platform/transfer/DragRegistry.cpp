// The in-process drag registry: handles, payload records and their checks.
#include "platform/transfer/DragRegistry.h"

#include <unistd.h>

namespace kvp {
namespace {

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetWord(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

} // namespace

DragRegistry::DragRegistry(uint32_t processId) : m_processId(processId) {}

uint32_t DragRegistry::Issue(const std::string& format, std::shared_ptr<void> object)
{
    if (!object)
        return 0;
    std::lock_guard lock(m_mutex);
    // Handle 0 means "none"; after a wrap the live handles are skipped, so a stale record can
    // never name a newer object by accident while its handle is still live.
    uint32_t handle = m_nextHandle;
    while (handle == 0 || m_entries.count(handle))
        ++handle;
    m_nextHandle = handle + 1;
    m_entries.emplace(handle, Entry{format, std::move(object)});
    return handle;
}

bool DragRegistry::Revoke(uint32_t handle)
{
    std::lock_guard lock(m_mutex);
    return m_entries.erase(handle) != 0;
}

std::vector<uint8_t> DragRegistry::MakePayload(uint32_t handle) const
{
    std::lock_guard lock(m_mutex);
    std::vector<uint8_t> payload;
    if (!m_entries.count(handle))
        return payload;
    PutWord(payload, m_processId);
    PutWord(payload, handle);
    return payload;
}

std::shared_ptr<void> DragRegistry::Resolve(const std::string& format, const uint8_t* bytes, size_t size) const
{
    if (!bytes || size != kPayloadSize || GetWord(bytes) != m_processId)
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(GetWord(bytes + 4));
    if (it == m_entries.end() || it->second.format != format)
        return nullptr;
    return it->second.object;
}

size_t DragRegistry::GetLiveCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

DragRegistry& ProcessDragRegistry()
{
    static DragRegistry registry(static_cast<uint32_t>(getpid()));
    return registry;
}

} // namespace kvp
