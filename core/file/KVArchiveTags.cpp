// KVArchive: object tags, SWF record headers and action records.
#include "core/file/KVArchive.h"

#include <algorithm>

namespace {

constexpr uint32_t kLongSwfLength = 0x3F;
constexpr uint32_t kFirstBadSwfCode = 1024;

} // namespace

void KVArchive::PatchLength(uint64_t at, uint64_t value, int bytes)
{
    uint8_t field[4];
    for (int i = 0; i < bytes; ++i) {
        int shift = 8 * (m_bigEndian ? bytes - 1 - i : i);
        field[i] = static_cast<uint8_t>(value >> shift);
    }
    m_file->Seek(static_cast<int64_t>(at), KVFile::begin);
    m_file->Write(field, static_cast<size_t>(bytes));
    m_file->Seek(0, KVFile::end);
}

void KVArchive::BeginTag(uint32_t id, bool shortHeader)
{
    if (IsSWF() && id >= kFirstBadSwfCode && id != kNullTagId)
        ThrowArchiveException(KVArchiveException::badTagCode);
    KVTagStackItem item;
    item.m_id = id;
    item.m_start = Flush();
    if (!IsSWF()) {
        PutNumber(id, 4);
        PutNumber(0xFFFFFFFF, 4);
        item.m_headerSize = 8;
    } else if (!shortHeader) {
        PutNumber(((id << 6) + kLongSwfLength) & 0xFFFF, 2);
        PutNumber(0xFFFFFFFF, 4);
        item.m_headerSize = 6;
    } else {
        PutNumber((id << 6) & 0xFFFF, 2);
        item.m_headerSize = 2;
    }
    m_tags.push_back(item);
}

void KVArchive::EndTag()
{
    if (m_tags.empty())
        return;
    KVTagStackItem item = m_tags.back();
    uint64_t position = Flush();
    uint64_t length = position - item.m_start - item.m_headerSize;
    if (!IsSWF()) {
        PatchLength(item.m_start + 4, length, 4);
    } else if (item.m_headerSize == 6) {
        PatchLength(item.m_start + 2, length, 4);
    } else {
        // The short header has six bits for the length; a longer record cannot be framed.
        if (length >= kLongSwfLength)
            ThrowArchiveException(KVArchiveException::badTagCode);
        PatchLength(item.m_start, ((item.m_id << 6) | static_cast<uint32_t>(length)) & 0xFFFF, 2);
    }
    m_tags.pop_back();
}

void KVArchive::WriteObject(KVObject* object)
{
    if (!object) {
        // SWF mode uses the long header, whose code 0xFFFF reads back as the null id.
        BeginTag(kNullTagId, !IsSWF());
        EndTag();
        return;
    }
    BeginTag(object->GetClassID(), object->UsesShortTagHeader());
    m_tags.back().m_object = object;
    object->Serialize(*this);
    EndTag();
}

void KVArchive::BeginAction(uint8_t code)
{
    WriteByte(code);
    if (code < 0x80)
        return;
    KVTagStackItem item;
    item.m_id = code;
    item.m_headerSize = 2;
    item.m_start = Flush();
    item.m_isAction = true;
    PutNumber(0xFFFF, 2);
    m_tags.push_back(item);
}

void KVArchive::EndAction()
{
    if (m_tags.empty() || !m_tags.back().m_isAction)
        return;
    KVTagStackItem item = m_tags.back();
    uint64_t position = Flush();
    uint64_t length = position - item.m_start - item.m_headerSize;
    if (length > 0xFFFF)
        ThrowArchiveException(KVArchiveException::badTagCode);
    PatchLength(item.m_start, length, 2);
    m_tags.pop_back();
}

void KVArchive::ReadTagHeader()
{
    KVTagStackItem item;
    item.m_start = GetPosition();
    if (!IsSWF()) {
        item.m_id = static_cast<uint32_t>(GetNumber(4));
        item.m_length = static_cast<uint32_t>(GetNumber(4));
        item.m_headerSize = 8;
    } else {
        uint32_t code = static_cast<uint32_t>(GetNumber(2));
        item.m_id = code == 0xFFFF ? kNullTagId : code >> 6;
        item.m_length = code & kLongSwfLength;
        item.m_headerSize = 2;
        if (item.m_length == kLongSwfLength) {
            item.m_length = static_cast<uint32_t>(GetNumber(4));
            item.m_headerSize = 6;
        }
    }
    m_tags.push_back(item);
}

void KVArchive::SkipToEndOfTag(const KVTagStackItem& item)
{
    DropBits();
    uint64_t target = item.m_start + item.m_headerSize + item.m_length;
    // Still inside the buffered window: move the cursor and keep the data.
    if (m_file && m_end > 0) {
        uint64_t filePosition = m_file->GetPosition();
        uint64_t windowStart = filePosition >= m_end ? filePosition - m_end : 0;
        if (target >= windowStart && target <= filePosition && filePosition >= m_end) {
            m_cursor = static_cast<size_t>(target - windowStart);
            return;
        }
    }
    m_cursor = m_end = 0;
    if (m_file)
        m_file->Seek(static_cast<int64_t>(target), KVFile::begin);
}

KVObject* KVArchive::ReadObject()
{
    ReadTagHeader();
    const size_t depth = m_tags.size() - 1;
    const KVTagStackItem item = m_tags.back();
    // Whatever happens inside, the tag and anything a payload reader left open are popped.
    struct PopGuard {
        std::vector<KVTagStackItem>& tags;
        size_t depth;
        ~PopGuard()
        {
            if (tags.size() > depth)
                tags.resize(depth);
        }
    } guard{m_tags, depth};

    std::unique_ptr<KVObject> object;
    if (item.m_id != kNullTagId) {
        const KVRuntimeClass* runtimeClass = FindRuntimeClassById(item.m_id);
        if (runtimeClass && m_classFilter && !m_classFilter(runtimeClass))
            ThrowArchiveException(KVArchiveException::badSchema);
        if (runtimeClass) {
            object.reset(runtimeClass->CreateObject());
            if (!object)
                ThrowMemoryException();
            m_tags.back().m_object = object.get();
            object->Serialize(*this);
        } else {
            KVObject* receiver = nullptr;
            for (size_t i = depth; i-- > 0 && !receiver;)
                receiver = m_tags[i].m_object;
            if (!receiver)
                receiver = m_unregisteredHandler;
            if (receiver)
                receiver->OnUnregisteredTag(*this, item.m_id, item.m_length);
        }
    }
    SkipToEndOfTag(item);
    return object.release();
}

uint32_t KVArchive::GetTagBytesLeft() const
{
    if (m_tags.empty())
        return 0;
    const KVTagStackItem& item = m_tags.back();
    uint64_t end = item.m_start + item.m_headerSize + item.m_length;
    uint64_t position = GetPosition();
    if (end <= position)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(end - position, UINT32_MAX));
}

std::vector<uint8_t> KVArchive::ReadRestOfTag()
{
    return ReadAllocated(GetTagBytesLeft());
}
