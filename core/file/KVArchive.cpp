// KVArchive: buffering, numbers, strings and bit fields; tags and records live in KVArchiveTags.cpp.
#include "core/file/KVArchive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

#include "core/file/KVStreamFile.h"
#include "platform/codepage/AnsiCodePage.h"

namespace {

// Strings and raw blocks are read in pieces of this size, so that a corrupt length costs no
// more memory than the data that is really there.
constexpr size_t kReadChunk = 1 << 20;

} // namespace

KVArchive::KVArchive(KVFile* file, uint32_t mode, bool bigEndian, uint32_t bufferSize)
    : m_mode(mode),
      m_bigEndian(bigEndian),
      m_bufferSize(std::max(bufferSize, kMinBufferSize)),
      m_buffer(new uint8_t[m_bufferSize]),
      m_file(file)
{
}

KVArchive::KVArchive(KVStorage* storage, uint32_t mode, bool bigEndian, uint32_t bufferSize)
    : m_mode(mode),
      m_bigEndian(bigEndian),
      m_bufferSize(std::max(bufferSize, kMinBufferSize)),
      m_buffer(new uint8_t[m_bufferSize]),
      m_storage(storage)
{
}

KVArchive::~KVArchive()
{
    if (m_file && !(m_mode & modeNoClose)) {
        try {
            Close();
        } catch (KVException* e) {
            KVCaughtException guard(e);
        }
    }
}

void KVArchive::ResetState()
{
    m_cursor = m_end = 0;
    m_bitByte = 0;
    m_bitsUsed = m_bitsLeft = 0;
    m_tags.clear();
    m_unregisteredHandler = nullptr;
}

KVStreamFile* KVArchive::OpenStream(const KVString& name, uint32_t openFlags)
{
    if (!m_storage)
        return nullptr;
    if (m_streamFile)
        CloseStream();
    auto stream = std::make_unique<KVStreamFile>();
    if (!stream->OpenStream(m_storage, name, openFlags, nullptr))
        return nullptr;
    m_streamFile = std::move(stream);
    m_file = m_streamFile.get();
    ResetState();
    return m_streamFile.get();
}

void KVArchive::CloseStream()
{
    if (!m_streamFile) {
        ResetState();
        return;
    }
    std::unique_ptr<KVStreamFile> stream;
    try {
        Flush();
    } catch (...) {
        // The stream is let go even when its last bytes could not be written.
        stream = std::move(m_streamFile);
        m_file = nullptr;
        ResetState();
        throw;
    }
    stream = std::move(m_streamFile);
    m_file = nullptr;
    ResetState();
    stream->Close();
}

void KVArchive::Close()
{
    if (m_storage) {
        CloseStream();
        return;
    }
    if (m_file) {
        Flush();
        m_file = nullptr;
    }
}

KVObject* KVArchive::SetUnregisteredTagHandler(KVObject* handler)
{
    KVObject* previous = m_unregisteredHandler;
    m_unregisteredHandler = handler;
    return previous;
}

const KVTagStackItem* KVArchive::GetCurrentTag() const
{
    return m_tags.empty() ? nullptr : &m_tags.back();
}

// ---- buffering ----

void KVArchive::WriteOut()
{
    if (m_cursor == 0)
        return;
    if (!m_file)
        ThrowFileException(KVFileException::streamNotOpen, 0, KVString());
    size_t count = m_cursor;
    m_cursor = 0;
    m_file->Write(m_buffer.get(), count);
}

void KVArchive::Reserve(size_t n)
{
    if (m_cursor + n > m_bufferSize)
        WriteOut();
}

void KVArchive::Fill(size_t n)
{
    if (m_end - m_cursor >= n)
        return;
    if (!m_file)
        ThrowFileException(KVFileException::streamNotOpen, 0, KVString());
    size_t available = m_end - m_cursor;
    if (available != 0 && m_cursor != 0)
        std::memmove(m_buffer.get(), m_buffer.get() + m_cursor, available);
    m_cursor = 0;
    m_end = available;
    while (m_end < n) {
        size_t got = m_file->Read(m_buffer.get() + m_end, m_bufferSize - m_end);
        if (got == 0)
            ThrowArchiveException(KVArchiveException::endOfFile);
        m_end += got;
    }
}

uint64_t KVArchive::Flush()
{
    if (!m_file)
        return 0;
    if (IsStoring()) {
        EndBitRun();
        WriteOut();
    } else if (m_end > m_cursor) {
        uint64_t unread = m_end - m_cursor;
        m_cursor = m_end = 0;
        m_file->Seek(-static_cast<int64_t>(unread), KVFile::current);
    } else {
        m_cursor = m_end = 0;
    }
    return m_file->GetPosition();
}

uint64_t KVArchive::GetPosition() const
{
    if (!m_file)
        return 0;
    uint64_t filePosition = m_file->GetPosition();
    if (IsStoring())
        return filePosition + m_cursor;
    uint64_t unread = m_end - m_cursor;
    return filePosition >= unread ? filePosition - unread : 0;
}

uint64_t KVArchive::Seek(int64_t offset, int origin)
{
    uint64_t before = Flush();
    if (m_file)
        m_file->Seek(offset, origin);
    return before;
}

// ---- numbers ----

void KVArchive::PutNumber(uint64_t value, int bytes)
{
    EndBitRun();
    Reserve(static_cast<size_t>(bytes));
    uint8_t* out = m_buffer.get() + m_cursor;
    for (int i = 0; i < bytes; ++i) {
        int shift = 8 * (m_bigEndian ? bytes - 1 - i : i);
        out[i] = static_cast<uint8_t>(value >> shift);
    }
    m_cursor += static_cast<size_t>(bytes);
}

uint64_t KVArchive::GetNumber(int bytes)
{
    DropBits();
    Fill(static_cast<size_t>(bytes));
    const uint8_t* in = m_buffer.get() + m_cursor;
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        int shift = 8 * (m_bigEndian ? bytes - 1 - i : i);
        value |= static_cast<uint64_t>(in[i]) << shift;
    }
    m_cursor += static_cast<size_t>(bytes);
    return value;
}

void KVArchive::WriteByte(uint8_t value) { PutNumber(value, 1); }
void KVArchive::WriteWord(uint16_t value) { PutNumber(value, 2); }
void KVArchive::WriteUI24(uint32_t value) { PutNumber(value & 0xFFFFFF, 3); }
void KVArchive::WriteDWord(uint32_t value) { PutNumber(value, 4); }
void KVArchive::WriteFloat(float value) { PutNumber(std::bit_cast<uint32_t>(value), 4); }

void KVArchive::WriteDouble(double value)
{
    // High half first; in big-endian mode that makes all eight bytes most significant first.
    uint64_t bits = std::bit_cast<uint64_t>(value);
    PutNumber(bits >> 32, 4);
    PutNumber(bits & 0xFFFFFFFF, 4);
}

void KVArchive::WriteColor(uint32_t rgba)
{
    WriteByte(static_cast<uint8_t>(rgba >> 24));
    WriteByte(static_cast<uint8_t>(rgba >> 16));
    WriteByte(static_cast<uint8_t>(rgba >> 8));
    if (m_alpha)
        WriteByte(static_cast<uint8_t>(rgba));
}

uint8_t KVArchive::ReadByte() { return static_cast<uint8_t>(GetNumber(1)); }
uint16_t KVArchive::ReadWord() { return static_cast<uint16_t>(GetNumber(2)); }
uint32_t KVArchive::ReadUI24() { return static_cast<uint32_t>(GetNumber(3)); }
uint32_t KVArchive::ReadDWord() { return static_cast<uint32_t>(GetNumber(4)); }
float KVArchive::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(GetNumber(4))); }

double KVArchive::ReadDouble()
{
    uint64_t high = GetNumber(4);
    uint64_t low = GetNumber(4);
    return std::bit_cast<double>((high << 32) | low);
}

uint32_t KVArchive::ReadColor()
{
    uint32_t r = ReadByte();
    uint32_t g = ReadByte();
    uint32_t b = ReadByte();
    uint32_t a = m_alpha ? ReadByte() : 0xFF;
    return (r << 24) | (g << 16) | (b << 8) | a;
}

void KVArchive::WriteCount(uint32_t count)
{
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDWord(count);
    }
}

uint32_t KVArchive::ReadCount()
{
    uint16_t count = ReadWord();
    return count == 0xFFFF ? ReadDWord() : count;
}

// ---- raw blocks ----

void KVArchive::Write(const void* buffer, size_t count)
{
    EndBitRun();
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    size_t room = m_bufferSize - m_cursor;
    if (count < room) {
        if (count != 0)
            std::memcpy(m_buffer.get() + m_cursor, in, count);
        m_cursor += count;
        return;
    }
    std::memcpy(m_buffer.get() + m_cursor, in, room);
    m_cursor += room;
    in += room;
    count -= room;
    WriteOut();
    size_t direct = count - count % m_bufferSize;
    if (direct != 0) {
        if (!m_file)
            ThrowFileException(KVFileException::streamNotOpen, 0, KVString());
        m_file->Write(in, direct);
        in += direct;
        count -= direct;
    }
    if (count != 0)
        std::memcpy(m_buffer.get(), in, count);
    m_cursor = count;
}

size_t KVArchive::Read(void* buffer, size_t count)
{
    DropBits();
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = std::min(count, m_end - m_cursor);
    if (done != 0)
        std::memcpy(out, m_buffer.get() + m_cursor, done);
    m_cursor += done;
    size_t remaining = count - done;
    if (remaining == 0)
        return done;
    if (!m_file)
        ThrowFileException(KVFileException::streamNotOpen, 0, KVString());
    m_cursor = m_end = 0;
    size_t direct = remaining - remaining % m_bufferSize;
    if (direct != 0) {
        size_t got = m_file->Read(out + done, direct);
        done += got;
        remaining -= got;
        if (got < direct)
            return done;
    }
    while (remaining != 0) {
        size_t got = m_file->Read(m_buffer.get() + m_end, m_bufferSize - m_end);
        if (got == 0)
            break;
        m_end += got;
        size_t take = std::min(remaining, m_end - m_cursor);
        std::memcpy(out + done, m_buffer.get() + m_cursor, take);
        m_cursor += take;
        done += take;
        remaining -= take;
        if (m_cursor == m_end)
            m_cursor = m_end = 0;
    }
    return done;
}

void KVArchive::ReadExactly(void* target, size_t count)
{
    if (Read(target, count) != count)
        ThrowArchiveException(KVArchiveException::endOfFile);
}

std::vector<uint8_t> KVArchive::ReadAllocated(size_t count)
{
    std::vector<uint8_t> block;
    while (block.size() < count) {
        size_t piece = std::min(count - block.size(), kReadChunk);
        size_t old = block.size();
        block.resize(old + piece);
        ReadExactly(block.data() + old, piece);
    }
    return block;
}

// ---- strings ----

void KVArchive::WriteCString(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    Write(text ? text : "", length);
    WriteByte(0);
}

size_t KVArchive::ReadCString(char* buffer, size_t capacity)
{
    DropBits();
    // Inside a tag or record the string cannot run past its end.
    bool bounded = !m_tags.empty();
    uint64_t left = bounded ? GetTagBytesLeft() : 0;
    size_t kept = 0;
    for (;;) {
        if (bounded && left-- == 0)
            ThrowArchiveException(KVArchiveException::endOfFile);
        Fill(1);
        uint8_t c = m_buffer[m_cursor++];
        if (c == 0)
            break;
        if (buffer && kept + 1 < capacity)
            buffer[kept++] = static_cast<char>(c);
    }
    if (buffer && capacity != 0)
        buffer[kept] = 0;
    return kept;
}

void KVArchive::WriteString(const KVString& text)
{
    uint32_t length = static_cast<uint32_t>(text.GetLength());
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    if (length < 0xFF) {
        WriteByte(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<uint16_t>(length));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDWord(length);
    }
    // Characters are UTF-16 units, low byte first, whatever the byte order of numbers.
    uint8_t piece[1024];
    const char16_t* chars = text.GetString();
    size_t done = 0;
    while (done < length) {
        size_t count = std::min<size_t>(length - done, sizeof piece / 2);
        for (size_t i = 0; i < count; ++i) {
            piece[2 * i] = static_cast<uint8_t>(chars[done + i] & 0xFF);
            piece[2 * i + 1] = static_cast<uint8_t>(chars[done + i] >> 8);
        }
        Write(piece, 2 * count);
        done += count;
    }
}

KVString KVArchive::ReadString()
{
    bool wide = false;
    uint32_t length = ReadByte();
    if (length == 0xFF) {
        length = ReadWord();
        if (length == 0xFFFE) {
            wide = true;
            length = ReadByte();
            if (length == 0xFF)
                length = ReadWord();
        }
        if (length == 0xFFFF)
            length = ReadDWord();
    }
    if (length > INT32_MAX)
        ThrowArchiveException(KVArchiveException::endOfFile);
    if (wide) {
        std::u16string chars;
        uint8_t piece[2048];
        while (chars.size() < length) {
            size_t count = std::min<size_t>(length - chars.size(), sizeof piece / 2);
            ReadExactly(piece, 2 * count);
            for (size_t i = 0; i < count; ++i)
                chars += static_cast<char16_t>(piece[2 * i] | (piece[2 * i + 1] << 8));
        }
        return KVString(chars.data(), static_cast<int>(chars.size()));
    }
    std::string bytes;
    while (bytes.size() < length) {
        size_t count = std::min<size_t>(length - bytes.size(), kReadChunk);
        size_t old = bytes.size();
        bytes.resize(old + count);
        ReadExactly(bytes.data() + old, count);
    }
    std::u16string chars = kvp::AnsiToUtf16(bytes);
    return KVString(chars.data(), static_cast<int>(chars.size()));
}

// ---- bit fields ----

void KVArchive::EndBitRun()
{
    if (m_bitsUsed == 0)
        return;
    uint8_t pending = m_bitByte;
    m_bitByte = 0;
    m_bitsUsed = 0;
    Reserve(1);
    m_buffer[m_cursor++] = pending;
}

void KVArchive::FlushBits()
{
    EndBitRun();
}

void KVArchive::WriteBits(int32_t value, int bitCount)
{
    if (bitCount <= 0)
        return;
    bitCount = std::min(bitCount, 32);
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = bitCount - 1; i >= 0; --i) {
        if (m_bitsUsed == 8) {
            uint8_t full = m_bitByte;
            m_bitByte = 0;
            m_bitsUsed = 0;
            Reserve(1);
            m_buffer[m_cursor++] = full;
        }
        uint8_t bit = static_cast<uint8_t>((bits >> i) & 1);
        m_bitByte = static_cast<uint8_t>(m_bitByte | (bit << (7 - m_bitsUsed)));
        ++m_bitsUsed;
    }
}

uint32_t KVArchive::ReadUBits(int bitCount)
{
    uint32_t result = 0;
    for (int i = 0; i < bitCount; ++i) {
        if (m_bitsLeft == 0) {
            Fill(1);
            m_bitByte = m_buffer[m_cursor++];
            m_bitsLeft = 8;
        }
        --m_bitsLeft;
        result = (result << 1) | ((m_bitByte >> m_bitsLeft) & 1u);
    }
    return result;
}

int32_t KVArchive::ReadSBits(int bitCount)
{
    uint32_t value = ReadUBits(bitCount);
    if (bitCount > 0 && bitCount < 32 && ((value >> (bitCount - 1)) & 1u))
        value |= ~0u << bitCount;
    return static_cast<int32_t>(value);
}

void KVArchive::ResetBits()
{
    DropBits();
}

int KVArchive::CountBitsUnsigned(uint32_t value)
{
    return value == 0 ? 0 : 32 - std::countl_zero(value);
}

int KVArchive::CountBitsSigned(int32_t value)
{
    if (value >= 0)
        return CountBitsUnsigned(static_cast<uint32_t>(value)) + 1;
    if (value == -1)
        return 2;
    int shifts = 0;
    while (value != -1) {
        value >>= 1;
        ++shifts;
    }
    return shifts + 1;
}
