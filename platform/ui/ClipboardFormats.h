// Custom clipboard and drag formats: names registered once and given 16-bit ids, and the data of
// a format carried in QMimeData together with the id of the process that wrote it. A receiver
// only sees data its own process wrote: payloads of in-process handles mean nothing elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace kvp {

using Bytes = std::vector<uint8_t>;

class ClipboardFormats {
public:
    // Ids begin where the system's private range begins.
    static constexpr uint16_t kFirstId = 0xC000;

    // The id of the name (registering it on first use); the same name always gives the same id.
    uint16_t Register(std::string_view name);
    // 0 when the name was never registered.
    uint16_t Find(std::string_view name) const;
    // Empty for an unknown id.
    std::string GetName(uint16_t id) const;

    // The MIME type that carries the format.
    static std::string MimeType(std::string_view name);

private:
    std::vector<std::string> m_names;
};

// Data of a format for a drag or the clipboard: the writer's process id, then the bytes.
void SetFormatData(QMimeData& mime, std::string_view format, const Bytes& bytes);
bool HasFormatData(const QMimeData& mime, std::string_view format);
// Whose data a reader takes: handle payloads only from its own process; self-contained records
// (an archive of the data itself) from any.
enum class DataSource { ThisProcess, AnyProcess };
// The bytes, or nothing when the format is absent, broken or written by a process not accepted.
std::optional<Bytes> GetFormatData(const QMimeData& mime, std::string_view format,
                                   DataSource source = DataSource::ThisProcess);

// A 32-bit handle as the bytes of a payload (little-endian).
Bytes HandlePayload(uint32_t handle);
std::optional<uint32_t> PayloadHandle(const Bytes& bytes);

// The system clipboard: replaces its contents with the format's data; reads it back.
void SetClipboardData(std::string_view format, const Bytes& bytes);
std::optional<Bytes> GetClipboardData(std::string_view format, DataSource source = DataSource::ThisProcess);

} // namespace kvp
