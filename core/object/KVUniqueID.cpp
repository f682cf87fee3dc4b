// Unique ids: the process-wide machine part and sequence counter, and their stored forms.
#include "core/object/KVUniqueID.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/util/KVTime.h"

KV_IMPLEMENT_SERIAL(KVUniqueID, KVObject, 3007, 0x80000001)
KV_IMPLEMENT_SERIAL(KVUniqueIDList, KVObject, 2017, 1)

namespace {

constexpr uint32_t kIdVersion = 1;

// The machine part and the counter shared by every id of the process.
struct IdSource {
    std::mutex mutex;
    uint8_t node[16] = {};
    uint64_t counter = 0;
    uint64_t lastIssued = 0;

    void SetCounterFromClock() { counter = GetCurrentFileTime(false); }

    uint64_t Next()
    {
        const uint32_t low = static_cast<uint32_t>(counter);
        if (counter == 0 || low == 0xFFFFFFFF)
            SetCounterFromClock();
        else
            counter = (counter & 0xFFFFFFFF00000000ull) | (low + 1);
        // The clock can lag behind ids already handed out: never issue one twice.
        if (lastIssued != 0 && counter <= lastIssued)
            counter = lastIssued + 1;
        lastIssued = counter;
        return counter;
    }
};

IdSource& Source()
{
    static IdSource source;
    return source;
}

// Leading decimal digits as the C library's wide conversion with base 10 reads them.
int32_t ParseDecimalPrefix(const char16_t* text, int length)
{
    int i = 0;
    while (i < length && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    while (i < length && text[i] >= u'0' && text[i] <= u'9') {
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t{1} << 31);
        ++i;
    }
    if (negative)
        return static_cast<int32_t>(std::max<int64_t>(-value, INT32_MIN));
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

void PutBigEndian(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

void PutLittleEndian(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLittleEndian(const uint8_t* in)
{
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

} // namespace

KVUniqueID::KVUniqueID() { Generate(); }

KVUniqueID::KVUniqueID(const KVUniqueID& other) : KVObject(other) { *this = other; }

KVUniqueID& KVUniqueID::operator=(const KVUniqueID& other)
{
    if (this != &other) {
        std::memcpy(m_node, other.m_node, sizeof m_node);
        m_sequenceLow = other.m_sequenceLow;
        m_sequenceHigh = other.m_sequenceHigh;
    }
    return *this;
}

void KVUniqueID::Generate()
{
    IdSource& source = Source();
    std::lock_guard lock(source.mutex);
    std::memcpy(m_node, source.node, sizeof m_node);
    const uint64_t sequence = source.Next();
    m_sequenceLow = static_cast<uint32_t>(sequence);
    m_sequenceHigh = static_cast<uint32_t>(sequence >> 32);
}

void KVUniqueID::SetNull()
{
    std::memset(m_node, 0, sizeof m_node);
    m_sequenceLow = m_sequenceHigh = 0;
}

bool KVUniqueID::IsNull() const
{
    return m_sequenceLow == 0 && m_sequenceHigh == 0 &&
           std::all_of(std::begin(m_node), std::end(m_node), [](uint8_t b) { return b == 0; });
}

int KVUniqueID::GetBytes(uint8_t* buffer, int size) const
{
    if (!buffer || size <= 0)
        return kSize;
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (size >= kSize) {
        std::memcpy(buffer, m_node, sizeof m_node);
        PutLittleEndian(buffer + 16, m_sequenceLow);
        PutLittleEndian(buffer + 20, m_sequenceHigh);
    }
    return kSize;
}

void KVUniqueID::SetBytes(const uint8_t* buffer, int size)
{
    if (!buffer || size < kSize)
        return;
    std::memcpy(m_node, buffer, sizeof m_node);
    m_sequenceLow = GetLittleEndian(buffer + 16);
    m_sequenceHigh = GetLittleEndian(buffer + 20);
}

void KVUniqueID::Format(KVString* out) const
{
    if (out)
        out->Format(u"%0.8x-%0.4x-%0.4x", m_sequenceHigh, m_sequenceLow >> 16, m_sequenceLow & 0xFFFF);
}

void KVUniqueID::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kIdVersion);
        ar.Write(m_node, sizeof m_node);
        ar.WriteDWord(m_sequenceLow);
        ar.WriteDWord(m_sequenceHigh);
        return;
    }
    if (ar.ReadDWord() != kIdVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    uint8_t node[16];
    if (ar.Read(node, sizeof node) != sizeof node)
        ThrowArchiveException(KVArchiveException::endOfFile);
    std::memcpy(m_node, node, sizeof node);
    m_sequenceLow = ar.ReadDWord();
    m_sequenceHigh = ar.ReadDWord();
}

bool operator==(const KVUniqueID& a, const KVUniqueID& b)
{
    return std::memcmp(a.m_node, b.m_node, sizeof a.m_node) == 0 && a.m_sequenceLow == b.m_sequenceLow &&
           a.m_sequenceHigh == b.m_sequenceHigh;
}

void KVUniqueID::InitializeNode(const char16_t* hardwareProfileId)
{
    IdSource& source = Source();
    std::lock_guard lock(source.mutex);
    std::memset(source.node, 0, sizeof source.node);
    int length = 0;
    while (hardwareProfileId && hardwareProfileId[length])
        ++length;
    const int offsets[3] = {7, 12, 17};
    for (int piece = 0; piece < 3; ++piece) {
        const int start = offsets[piece];
        const int32_t number = start < length
                                   ? ParseDecimalPrefix(hardwareProfileId + start, std::min(5, length - start))
                                   : 0;
        PutBigEndian(source.node + 4 + 4 * piece, static_cast<uint32_t>(number));
    }
    source.SetCounterFromClock();
}

void KVUniqueID::ResetCounterFromClock()
{
    IdSource& source = Source();
    std::lock_guard lock(source.mutex);
    source.SetCounterFromClock();
}

void KVUniqueIDList::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kIdVersion);
        ar.WriteCount(static_cast<uint32_t>(m_ids.size()));
        for (KVUniqueID& id : m_ids)
            id.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != kIdVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        KVUniqueID id;
        id.Serialize(ar);
        m_ids.push_back(id);
    }
}

void RegisterUniqueIdClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUniqueID));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVUniqueIDList));
}
