// Custom formats in QMimeData, stamped with the writing process.
#include "platform/ui/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <unistd.h>

namespace kvp {
namespace {

QByteArray Stamp(const Bytes& bytes)
{
    const uint32_t pid = static_cast<uint32_t>(getpid());
    QByteArray data;
    data.reserve(static_cast<qsizetype>(bytes.size() + 4));
    for (int shift = 0; shift < 32; shift += 8)
        data.append(static_cast<char>((pid >> shift) & 0xFF));
    data.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return data;
}

std::optional<Bytes> Unstamp(const QByteArray& data, DataSource source)
{
    if (data.size() < 4)
        return std::nullopt;
    uint32_t pid = 0;
    for (int i = 0; i < 4; ++i)
        pid |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << (8 * i);
    if (source == DataSource::ThisProcess && pid != static_cast<uint32_t>(getpid()))
        return std::nullopt;
    return Bytes(data.begin() + 4, data.end());
}

} // namespace

uint16_t ClipboardFormats::Register(std::string_view name)
{
    if (uint16_t id = Find(name))
        return id;
    if (name.empty() || m_names.size() >= 0x3FFF)
        return 0;
    m_names.emplace_back(name);
    return static_cast<uint16_t>(kFirstId + m_names.size() - 1);
}

uint16_t ClipboardFormats::Find(std::string_view name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return static_cast<uint16_t>(kFirstId + i);
    return 0;
}

std::string ClipboardFormats::GetName(uint16_t id) const
{
    if (id < kFirstId || id - kFirstId >= static_cast<int>(m_names.size()))
        return {};
    return m_names[id - kFirstId];
}

std::string ClipboardFormats::MimeType(std::string_view name)
{
    return "application/x-kv-" + std::string(name);
}

void SetFormatData(QMimeData& mime, std::string_view format, const Bytes& bytes)
{
    mime.setData(QString::fromStdString(ClipboardFormats::MimeType(format)), Stamp(bytes));
}

bool HasFormatData(const QMimeData& mime, std::string_view format)
{
    return mime.hasFormat(QString::fromStdString(ClipboardFormats::MimeType(format)));
}

std::optional<Bytes> GetFormatData(const QMimeData& mime, std::string_view format, DataSource source)
{
    const QString type = QString::fromStdString(ClipboardFormats::MimeType(format));
    if (!mime.hasFormat(type))
        return std::nullopt;
    return Unstamp(mime.data(type), source);
}

Bytes HandlePayload(uint32_t handle)
{
    return {static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8), static_cast<uint8_t>(handle >> 16),
            static_cast<uint8_t>(handle >> 24)};
}

std::optional<uint32_t> PayloadHandle(const Bytes& bytes)
{
    if (bytes.size() != 4)
        return std::nullopt;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void SetClipboardData(std::string_view format, const Bytes& bytes)
{
    auto* mime = new QMimeData;
    SetFormatData(*mime, format, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);  // the clipboard takes it
}

std::optional<Bytes> GetClipboardData(std::string_view format, DataSource source)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? GetFormatData(*mime, format, source) : std::nullopt;
}

} // namespace kvp
