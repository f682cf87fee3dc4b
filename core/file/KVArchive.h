// The one serialiser: buffered primitives, strings, tagged objects, SWF record headers, bit fields
// and action records over a file or one stream of a storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/file/KVFile.h"
#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVStorage;
class KVStreamFile;

// One open tag or action record.
struct KVTagStackItem {
    uint32_t m_id = 0;           // class id, SWF tag code or action code
    uint32_t m_headerSize = 0;   // 2, 6 or 8 bytes
    uint64_t m_start = 0;        // logical position of the header
    uint32_t m_length = 0;       // payload length
    KVObject* m_object = nullptr;  // the object being read or written, if any
    bool m_isAction = false;
};

class KVArchive {
public:
    enum Mode : uint32_t {
        modeStore = 0,
        modeLoad = 0x1,
        modeNoClose = 0x2,        // the destructor does not close
        modeSWF = 0x4,
        modeUser1 = 0x40000000,   // for the callers' Serialize methods; the archive ignores them
        modeUser2 = 0x80000000,
    };

    static constexpr uint32_t kNullTagId = 0xFFFFFFFF;
    static constexpr uint32_t kMinBufferSize = 128;

    KVArchive(KVFile* file, uint32_t mode, bool bigEndian = false, uint32_t bufferSize = 4096);
    // No stream is open until OpenStream.
    KVArchive(KVStorage* storage, uint32_t mode, bool bigEndian = false, uint32_t bufferSize = 4096);
    KVArchive(const KVArchive&) = delete;
    KVArchive& operator=(const KVArchive&) = delete;
    // Closes unless modeNoClose is set; errors are swallowed (call Close to see them).
    ~KVArchive();

    // Storage archives: closes the current stream and opens the named one; null on failure.
    KVStreamFile* OpenStream(const KVString& name, uint32_t openFlags);
    void CloseStream();
    // A storage archive closes its stream; a file archive flushes and lets go of the file.
    void Close();

    bool IsStoring() const { return (m_mode & modeLoad) == 0; }
    bool IsLoading() const { return (m_mode & modeLoad) != 0; }
    bool IsSWF() const { return (m_mode & modeSWF) != 0; }
    bool IsBigEndian() const { return m_bigEndian; }
    uint32_t GetMode() const { return m_mode; }
    KVFile* GetFile() const { return m_file; }
    KVStorage* GetStorage() const { return m_storage; }

    // Whether colours carry an alpha byte.
    bool GetAlpha() const { return m_alpha; }
    void SetAlpha(bool alpha) { m_alpha = alpha; }

    // Returns the previous handler.
    KVObject* SetUnregisteredTagHandler(KVObject* handler);
    KVObject* GetUnregisteredTagHandler() const { return m_unregisteredHandler; }
    // Loading from outside the process: ReadObject creates only the classes the filter accepts
    // (archive exception badSchema for any other); null accepts every registered class.
    using ClassFilter = bool (*)(const struct KVRuntimeClass* runtimeClass);
    void SetClassFilter(ClassFilter filter) { m_classFilter = filter; }

    // What the movie reader and writer tell the tags: the object the archive works for (a movie
    // filter or a dictionary), the movie's SWF version and the folder beside the output file.
    KVObject* GetContext() const { return m_context; }
    void SetContext(KVObject* context) { m_context = context; }
    // Sets the context for a scope and gives the previous one back at its end, thrown or not.
    class ContextScope {
    public:
        ContextScope(KVArchive& ar, KVObject* context) : m_archive(ar), m_previous(ar.GetContext())
        {
            ar.SetContext(context);
        }
        ~ContextScope() { m_archive.SetContext(m_previous); }
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;

    private:
        KVArchive& m_archive;
        KVObject* m_previous;
    };
    uint16_t GetSWFVersion() const { return m_swfVersion; }
    void SetSWFVersion(uint16_t version) { m_swfVersion = version; }
    const KVString& GetOutputFolder() const { return m_outputFolder; }
    void SetOutputFolder(const KVString& folder) { m_outputFolder = folder; }

    // The innermost open tag or action record, null when none.
    const KVTagStackItem* GetCurrentTag() const;

    // Storing: writes what is buffered; loading: gives back what is buffered. Returns the file position.
    uint64_t Flush();
    uint64_t GetPosition() const;
    // Returns the position before the move.
    uint64_t Seek(int64_t offset, int origin);

    // Writing. Every byte-level write first ends a pending bit-field run.
    void WriteByte(uint8_t value);
    void WriteWord(uint16_t value);
    void WriteUI24(uint32_t value);
    void WriteDWord(uint32_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteColor(uint32_t rgba);   // 0xRRGGBBAA: R, G, B and A when the alpha flag is set
    void Write(const void* buffer, size_t count);
    void WriteCString(const char* text);
    void WriteCount(uint32_t count);
    void WriteString(const KVString& text);
    void WriteBits(int32_t value, int bitCount);   // 1 to 31 bits, most significant first
    void FlushBits();
    void BeginTag(uint32_t id, bool shortHeader = false);
    void EndTag();
    void WriteObject(KVObject* object);
    // Codes 0x80 and above open a record with a length that EndAction fills in; lower codes have
    // no payload and need no EndAction.
    void BeginAction(uint8_t code);
    void EndAction();

    // Reading. Every byte-level read first drops the unread bits of a partly consumed byte.
    uint8_t ReadByte();
    uint8_t ReadUI8() { return ReadByte(); }
    uint16_t ReadWord();
    uint16_t ReadUI16() { return ReadWord(); }
    uint32_t ReadUI24();
    uint32_t ReadDWord();
    uint32_t ReadUI32() { return ReadDWord(); }
    float ReadFloat();
    double ReadDouble();
    uint32_t ReadColor();              // alpha 255 when the alpha flag is clear
    // Returns the count read; short at the end of the data.
    size_t Read(void* buffer, size_t count);
    // Exactly count bytes (archive exception 3 when fewer remain); empty for 0.
    std::vector<uint8_t> ReadAllocated(size_t count);
    // Reads through the terminating zero, stopping at the end of the current tag; keeps at most
    // capacity - 1 characters and always terminates. Returns the length kept.
    size_t ReadCString(char* buffer, size_t capacity);
    uint32_t ReadCount();
    KVString ReadString();
    uint32_t ReadUBits(int bitCount);
    int32_t ReadSBits(int bitCount);
    void ResetBits();
    // Opens a tag-stack item for the header at the current position.
    void ReadTagHeader();
    // Reads one tagged object and continues after its tag; null for a null or unregistered tag.
    KVObject* ReadObject();
    uint32_t GetTagBytesLeft() const;
    // The bytes left in the current tag; empty when none.
    std::vector<uint8_t> ReadRestOfTag();

    // Bits a UB field needs (0 for 0) and an SB field needs (0 needs 1, -1 needs 2).
    static int CountBitsUnsigned(uint32_t value);
    static int CountBitsSigned(int32_t value);

private:
    void ResetState();
    void EndBitRun();
    void DropBits() { m_bitsLeft = 0; }
    // Storing: writes the buffered bytes to the file.
    void WriteOut();
    // Storing: room for n bytes at the cursor.
    void Reserve(size_t n);
    // Loading: at least n bytes at the cursor, or archive exception 3.
    void Fill(size_t n);
    void PutNumber(uint64_t value, int bytes);
    uint64_t GetNumber(int bytes);
    // Writes a length field of a closed record straight into the file, then goes back to the end.
    void PatchLength(uint64_t at, uint64_t value, int bytes);
    void SkipToEndOfTag(const KVTagStackItem& item);
    void ReadExactly(void* target, size_t count);
    uint64_t BytesBuffered() const { return m_end - m_cursor; }

    uint32_t m_mode;
    bool m_bigEndian;
    bool m_alpha = true;
    size_t m_bufferSize;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_cursor = 0;   // storing: bytes buffered; loading: next byte to read
    size_t m_end = 0;      // loading: end of valid data

    // Bit fields: storing packs into m_bitByte (m_bitsUsed bits used); loading takes from it.
    uint8_t m_bitByte = 0;
    int m_bitsUsed = 0;
    int m_bitsLeft = 0;

    KVFile* m_file = nullptr;
    KVStorage* m_storage = nullptr;
    std::unique_ptr<KVStreamFile> m_streamFile;
    std::vector<KVTagStackItem> m_tags;
    KVObject* m_unregisteredHandler = nullptr;
    ClassFilter m_classFilter = nullptr;
    KVObject* m_context = nullptr;
    uint16_t m_swfVersion = 8;
    KVString m_outputFolder;
};
