// KVFile: a disk file through the C stdio functions.
#include "core/file/KVFile.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "platform/codepage/Utf8.h"
#include "platform/system/OsError.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVFile, KVObject)

namespace {

// The mode string of the C run-time for these open flags; `text` tells whether it is a text stream.
std::string BuildModeString(uint32_t flags, bool* text)
{
    std::string mode;
    if (flags & KVFile::modeCreate) {
        mode = (flags & KVFile::modeNoTruncate) ? "a" : "w";
        if (!(flags & KVFile::modeWrite))
            mode += '+';
    } else if (flags & KVFile::modeWrite) {
        mode = "a";
    } else {
        mode = "r";
        if (flags & KVFile::modeReadWrite)
            mode += '+';
    }
    *text = (flags & (KVFile::typeUtf8 | KVFile::typeUnicode)) == 0;
    // Text and binary streams are the same here; "e" keeps the descriptor out of child processes.
    mode += "be";
    return mode;
}

void AppendUtf16Le(std::string& bytes, std::u16string_view text)
{
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
}

} // namespace

KVFile::KVFile() = default;

KVFile::KVFile(const KVString& path, uint32_t openFlags)
{
    KVFileException error;
    if (!Open(path, openFlags, &error))
        ThrowFileException(error.m_cause, error.m_osError, KVString());
}

KVFile::~KVFile()
{
    if (m_stream && m_ownsStream)
        Abort();
}

void KVFile::ThrowErrno(int cause) const
{
    ThrowFileException(cause, kvp::LastSystemError(), m_path);
}

void KVFile::SwitchTo(LastIo io)
{
    if (m_lastIo != LastIo::none && m_lastIo != io)
        fseeko(m_stream, 0, SEEK_CUR);
    m_lastIo = io;
}

uint64_t KVFile::GetPosition() const
{
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::invalidFile);
    }
    off_t position = ftello(m_stream);
    if (position < 0)
        ThrowErrno(KVFileException::invalidFile);
    return static_cast<uint64_t>(position);
}

uint64_t KVFile::GetLength() const
{
    uint64_t position = GetPosition();
    if (fseeko(m_stream, 0, SEEK_END) != 0)
        ThrowErrno(KVFileException::badSeek);
    off_t length = ftello(m_stream);
    if (length < 0)
        ThrowErrno(KVFileException::invalidFile);
    if (fseeko(m_stream, static_cast<off_t>(position), SEEK_SET) != 0)
        ThrowErrno(KVFileException::badSeek);
    return static_cast<uint64_t>(length);
}

bool KVFile::Open(const KVString& path, uint32_t openFlags, KVFileException* error)
{
    if (m_stream && m_ownsStream)
        Abort();
    m_stream = nullptr;
    m_ownsStream = false;
    m_path = path;
    m_openFlags = openFlags;
    m_indent = 0;
    m_lastIo = LastIo::none;

    bool text = false;
    std::string mode = BuildModeString(openFlags, &text);
    std::string nativePath = path.ToUtf8();
    errno = 0;
    std::FILE* stream = std::fopen(nativePath.c_str(), mode.c_str());
    if (stream) {
        // A folder opens for reading here but not on the system the formats come from.
        struct stat info {};
        if (fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::fclose(stream);
            stream = nullptr;
            errno = EISDIR;
        }
    }
    if (!stream) {
        if (error) {
            error->m_osError = kvp::SystemErrorFromErrno(errno);
            error->m_cause = KVFileException::CauseFromOsError(error->m_osError);
        }
        return false;
    }
    m_stream = stream;
    m_ownsStream = true;
    return true;
}

size_t KVFile::Read(void* buffer, size_t count)
{
    if (count == 0)
        return 0;
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::genericException);
    }
    SwitchTo(LastIo::read);
    size_t read = std::fread(buffer, 1, count, m_stream);
    if (read < count && std::ferror(m_stream)) {
        int saved = errno;
        std::clearerr(m_stream);
        errno = saved;
        ThrowErrno(KVFileException::genericException);
    }
    return read;
}

void KVFile::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::genericException);
    }
    SwitchTo(LastIo::write);
    if (std::fwrite(buffer, 1, count, m_stream) != count) {
        int saved = errno;
        std::clearerr(m_stream);
        errno = saved;
        ThrowErrno(KVFileException::genericException);
    }
}

uint64_t KVFile::Seek(int64_t offset, int origin)
{
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::badSeek);
    }
    int whence = origin == current ? SEEK_CUR : origin == end ? SEEK_END : SEEK_SET;
    if (fseeko(m_stream, static_cast<off_t>(offset), whence) != 0)
        ThrowErrno(KVFileException::badSeek);
    m_lastIo = LastIo::none;
    return GetPosition();
}

int KVFile::ReleaseStream()
{
    int result = 0;
    if (m_stream && m_ownsStream)
        result = std::fclose(m_stream);
    m_stream = nullptr;
    m_ownsStream = false;
    m_lastIo = LastIo::none;
    return result;
}

int KVFile::Abort()
{
    return ReleaseStream();
}

void KVFile::Flush()
{
    if (m_stream && std::fflush(m_stream) != 0)
        ThrowErrno(KVFileException::diskFull);
}

void KVFile::Close()
{
    if (ReleaseStream() != 0)
        ThrowErrno(KVFileException::diskFull);
}

size_t KVFile::GetBufferPtr(unsigned, size_t, void**, void**)
{
    return 0;
}

bool KVFile::IsOpen() const
{
    return m_stream != nullptr;
}

bool KVFile::IsWideText() const
{
    return (m_openFlags & typeUnicode) != 0;
}

void KVFile::WriteString(const char16_t* text)
{
    if (!text || !*text)
        return;
    std::u16string_view view(text);
    std::string bytes;
    if (m_openFlags & (typeUtf8 | typeUnicode))
        AppendUtf16Le(bytes, view);
    else
        bytes = kvp::Utf16ToUtf8(view);
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::diskFull);
    }
    SwitchTo(LastIo::write);
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size()) {
        int saved = errno;
        std::clearerr(m_stream);
        errno = saved;
        ThrowErrno(KVFileException::diskFull);
    }
}

// The next UTF-16 unit of a line: raw units on a binary file, decoded UTF-8 on a text file
// (where a carriage return before a line feed is dropped). -1 at the end; *ok false on an error.
int KVFile::ReadUnit(bool* ok)
{
    *ok = true;
    auto next = [&]() -> int {
        int c = std::fgetc(m_stream);
        if (c == EOF && std::ferror(m_stream))
            *ok = false;
        return c;
    };
    if (m_openFlags & (typeUtf8 | typeUnicode)) {
        int low = next();
        if (low == EOF)
            return -1;
        int high = next();
        if (high == EOF)
            return *ok ? low : -1;   // an odd last byte stands alone
        return low | (high << 8);
    }
    int c = next();
    if (c == '\r') {
        int after = next();
        if (after == '\n')
            return '\n';
        if (after != EOF)
            std::ungetc(after, m_stream);
        return '\r';
    }
    return c == EOF ? -1 : c;
}

// Reads units up to and including a line feed, at most `limit` units. False when nothing was
// read at the end of the file; a stream error clears the error state and throws cause 1.
bool KVFile::ReadLine(std::u16string& line, size_t limit)
{
    line.clear();
    if (!m_stream) {
        errno = EBADF;
        ThrowErrno(KVFileException::genericException);
    }
    SwitchTo(LastIo::read);
    bool text = (m_openFlags & (typeUtf8 | typeUnicode)) == 0;
    std::string pending;   // UTF-8 bytes of a text line, decoded at its end
    size_t units = 0;
    bool any = false;
    for (;;) {
        if (!text && units >= limit)
            break;
        if (text && pending.size() >= limit)
            break;
        bool ok = true;
        int unit = ReadUnit(&ok);
        if (!ok) {
            int saved = errno;
            std::clearerr(m_stream);
            errno = saved;
            ThrowErrno(KVFileException::genericException);
        }
        if (unit < 0)
            break;
        any = true;
        if (text)
            pending += static_cast<char>(unit);
        else
            line += static_cast<char16_t>(unit);
        ++units;
        if (unit == '\n')
            break;
    }
    if (text)
        line = kvp::Utf8ToUtf16(pending);
    return any;
}

bool KVFile::ReadString(KVString& line)
{
    std::u16string text;
    bool any = ReadLine(text, SIZE_MAX);
    if (!text.empty() && text.back() == u'\n')
        text.pop_back();
    line = KVString(text.data(), static_cast<int>(text.size()));
    return any;
}

char16_t* KVFile::ReadString(char16_t* buffer, unsigned capacity)
{
    if (!buffer || capacity == 0)
        return nullptr;
    std::u16string text;
    // A text line is read in bytes; each byte makes at most one unit, so the units fit.
    if (!ReadLine(text, capacity - 1))
        return nullptr;
    size_t count = std::min<size_t>(text.size(), capacity - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return buffer;
}

void KVFile::WriteText(const KVString& text)
{
    if (m_openFlags & typeUnicode) {
        std::string bytes;
        AppendUtf16Le(bytes, text.View());
        Write(bytes.data(), bytes.size());
    } else if (m_openFlags & typeUtf8) {
        std::string bytes = kvp::Utf16ToUtf8(text.View());
        Write(bytes.data(), bytes.size());
    } else {
        WriteString(text);
    }
}

void KVFile::WriteFormatV(const char16_t* format, std::span<const KVFormatArg> args)
{
    KVString text;
    text.FormatV(format, args);
    WriteText(text);
}

void KVFile::WriteIndentedV(int level, const char16_t* format, std::span<const KVFormatArg> args)
{
    if (level > 0 && m_indent >= 0)
        WriteText(KVString(u'\t', level));
    WriteFormatV(format, args);
}
