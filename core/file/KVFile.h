// Byte streams under the archive: a disk file through the C stdio functions and a growable memory file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/object/KVException.h"
#include "core/object/KVObject.h"
#include "core/string/KVFormatArg.h"
#include "core/string/KVString.h"

class KVFile : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVFile)
public:
    // Open flags; storages and their streams use the same values.
    enum OpenFlags : uint32_t {
        modeRead = 0x1,
        modeWrite = 0x2,
        modeReadWrite = 0x4,
        shareExclusive = 0x10,   // share modes are honoured by storage files only
        shareDenyWrite = 0x20,
        shareDenyRead = 0x30,
        shareDenyNone = 0x40,
        shareMask = 0x70,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeUtf8 = 0x20000,      // binary; formatted text written as UTF-8
        typeUnicode = 0x80000,   // binary; formatted text written as UTF-16
    };

    enum SeekOrigin { begin = 0, current = 1, end = 2 };

    // Commands of GetBufferPtr.
    enum BufferCommand { bufferRead = 0, bufferWrite = 1, bufferCommit = 2, bufferCheck = 3 };

    // Returned by a seek that did not move (a memory file given an unknown origin).
    static constexpr uint64_t kSeekFailed = UINT64_MAX;

    KVFile();
    // Opens the file; a failure throws a file exception with the open's cause and error, no path.
    KVFile(const KVString& path, uint32_t openFlags);
    KVFile(const KVFile&) = delete;
    KVFile& operator=(const KVFile&) = delete;
    // Closes an owned stream; errors are swallowed.
    ~KVFile() override;

    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    // Paths are the UTF-16 form of the native path. On failure `error` (if given) gets the
    // operating-system error number and its cause; nothing is thrown.
    virtual bool Open(const KVString& path, uint32_t openFlags, KVFileException* error = nullptr);
    // Returns the count read; fewer than asked at the end.
    virtual size_t Read(void* buffer, size_t count);
    virtual void Write(const void* buffer, size_t count);
    // Returns the new position.
    virtual uint64_t Seek(int64_t offset, int origin);
    // Closes without throwing; returns the close result (0 when it succeeded).
    virtual int Abort();
    virtual void Flush();
    virtual void Close();
    // Direct access to the file's block; 0 when the file has none (disk files).
    virtual size_t GetBufferPtr(unsigned command, size_t count, void** start, void** end);
    virtual bool IsOpen() const;
    virtual bool IsWideText() const;
    // Text output: UTF-16 units on a binary file, UTF-8 on a text file.
    virtual void WriteString(const char16_t* text);
    // Reads one line without its line feed; false at the end of the file.
    virtual bool ReadString(KVString& line);
    // Reads one line (line feed kept, at most capacity - 1 characters); null at the end.
    virtual char16_t* ReadString(char16_t* buffer, unsigned capacity);

    // Formats with KVString::Format and writes the text in the file's text form.
    template <typename... Args>
    void WriteFormat(const char16_t* format, const Args&... args)
    {
        const KVFormatArg list[] = {KVFormatArg(args)..., KVFormatArg(0)};
        WriteFormatV(format, std::span<const KVFormatArg>(list, sizeof...(Args)));
    }
    void WriteFormatV(const char16_t* format, std::span<const KVFormatArg> args);

    // As WriteFormat, preceded by `level` tabs unless the indentation flag is negative.
    template <typename... Args>
    void WriteIndented(int level, const char16_t* format, const Args&... args)
    {
        const KVFormatArg list[] = {KVFormatArg(args)..., KVFormatArg(0)};
        WriteIndentedV(level, format, std::span<const KVFormatArg>(list, sizeof...(Args)));
    }
    void WriteIndentedV(int level, const char16_t* format, std::span<const KVFormatArg> args);

    int GetIndentFlag() const { return m_indent; }
    void SetIndentFlag(int indent) { m_indent = indent; }
    uint32_t GetOpenFlags() const { return m_openFlags; }
    const KVString& GetFilePath() const { return m_path; }

protected:
    // Throws a file exception with this file's path and the current errno.
    [[noreturn]] void ThrowErrno(int cause) const;

    uint32_t m_openFlags = 0;
    bool m_ownsStream = false;
    KVString m_path;
    std::FILE* m_stream = nullptr;
    int m_indent = 0;

private:
    enum class LastIo { none, read, write };
    // stdio needs a positioning call between reading and writing on an update stream.
    void SwitchTo(LastIo io);
    // Closes an owned stream and forgets it; returns the close result (0 when it succeeded).
    int ReleaseStream();
    // Writes formatted text in the form the open flags choose.
    void WriteText(const KVString& text);
    int ReadUnit(bool* ok);
    bool ReadLine(std::u16string& line, size_t limit);

    LastIo m_lastIo = LastIo::none;
};

// A file over a memory block that grows by whole grow steps.
class KVMemoryFile : public KVFile {
    KV_DECLARE_RUNTIME_CLASS(KVMemoryFile)
public:
    // Empty; owns the block it will allocate.
    explicit KVMemoryFile(size_t growBytes = 1024, uint32_t openFlags = 0);
    // Over a caller's block (from malloc when owned): with grow step 0 the block is read (length =
    // size), otherwise written into (length 0).
    KVMemoryFile(uint8_t* buffer, size_t size, bool ownsBuffer, size_t growBytes = 0, uint32_t openFlags = 0);
    ~KVMemoryFile() override;

    // The same for an existing object: position 0, the block never owned.
    void Attach(uint8_t* buffer, size_t size, size_t growBytes = 0, uint32_t openFlags = 0);
    // Hands the block to the caller (release with std::free) and empties the file.
    uint8_t* Detach();
    // The written bytes as a vector; the file is emptied.
    std::vector<uint8_t> DetachBytes();

    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, int origin) override;
    int Abort() override;
    void Flush() override;
    void Close() override;
    size_t GetBufferPtr(unsigned command, size_t count, void** start, void** end) override;
    bool IsOpen() const override;

    virtual void SetLength(uint64_t newLength);

    size_t GetBufferSize() const { return m_bufferSize; }

protected:
    virtual uint8_t* Alloc(size_t bytes);
    virtual uint8_t* Realloc(uint8_t* buffer, size_t bytes);
    virtual uint8_t* Memcpy(uint8_t* target, const uint8_t* source, size_t bytes);
    virtual void Free(uint8_t* buffer);
    // Makes the block at least `needed` bytes; the memory exception when it cannot.
    virtual void GrowFile(uint64_t needed);

private:
    void Release();
    // Makes room for `count` bytes at the position; a gap before it reads as zeros.
    void PrepareWrite(size_t count);

    size_t m_growBytes = 0;
    size_t m_position = 0;
    size_t m_bufferSize = 0;
    size_t m_length = 0;
    uint8_t* m_buffer = nullptr;
    bool m_ownsBuffer = false;
};
