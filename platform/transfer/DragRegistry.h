// The in-process registry behind drag payloads: a drag carries a 32-bit handle and the process id,
// never an address, and only the process that issued the handle can turn it back into its object.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvp {

class DragRegistry {
public:
    // Bytes of a payload record: u32 process id, u32 handle, little-endian.
    static constexpr size_t kPayloadSize = 8;

    // The registry of a process: handles are counted from 1 and never reused while it lives.
    explicit DragRegistry(uint32_t processId);
    DragRegistry(const DragRegistry&) = delete;
    DragRegistry& operator=(const DragRegistry&) = delete;

    // Keeps the object under a new handle for the given clipboard format; 0 for a null object.
    uint32_t Issue(const std::string& format, std::shared_ptr<void> object);
    // Drops the handle (the end of a drag); false when it was not live.
    bool Revoke(uint32_t handle);

    // The payload record of a live handle; empty for another.
    std::vector<uint8_t> MakePayload(uint32_t handle) const;
    // The object of a payload record of this process, for that format; null for a record of
    // another process, a revoked or unknown handle, another format or a malformed record.
    std::shared_ptr<void> Resolve(const std::string& format, const uint8_t* bytes, size_t size) const;

    uint32_t GetProcessId() const { return m_processId; }
    size_t GetLiveCount() const;

private:
    struct Entry {
        std::string format;
        std::shared_ptr<void> object;
    };

    mutable std::mutex m_mutex;
    uint32_t m_processId;
    uint32_t m_nextHandle = 1;
    std::unordered_map<uint32_t, Entry> m_entries;
};

// The registry of this process (its id from getpid()).
DragRegistry& ProcessDragRegistry();

} // namespace kvp
