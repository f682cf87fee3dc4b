// The per-archive state of SWF reading and writing, kept beside the archive for a scope's lifetime.
#include "swf/model/KVRenderArchiveState.h"

#include <algorithm>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

struct ArchiveState {
    const KVArchive* archive;
    KVObject* context;
    uint16_t version;
    KVString folder;
};

// Movies are read and written on the thread that owns the model; scopes nest, innermost last.
thread_local std::vector<ArchiveState> t_states;

ArchiveState* FindState(const KVArchive& ar)
{
    for (auto it = t_states.rbegin(); it != t_states.rend(); ++it) {
        if (it->archive == &ar)
            return &*it;
    }
    return nullptr;
}

} // namespace

KVRenderArchiveScope::KVRenderArchiveScope(KVArchive& ar, KVObject* context, uint16_t version,
                                           const KVString& outputFolder)
    : m_archive(&ar)
{
    t_states.push_back({&ar, context, version, outputFolder});
}

KVRenderArchiveScope::~KVRenderArchiveScope()
{
    for (auto it = t_states.rbegin(); it != t_states.rend(); ++it) {
        if (it->archive == m_archive) {
            t_states.erase(std::next(it).base());
            break;
        }
    }
}

KVObject* GetArchiveContext(const KVArchive& ar)
{
    const ArchiveState* state = FindState(ar);
    return state ? state->context : nullptr;
}

KVRenderDictionary* GetArchiveDictionary(const KVArchive& ar)
{
    KVObject* context = GetArchiveContext(ar);
    if (auto* filter = dynamic_cast<KVRenderSWFFilter*>(context))
        return filter->GetDictionary();
    return dynamic_cast<KVRenderDictionary*>(context);
}

uint16_t GetArchiveSWFVersion(const KVArchive& ar)
{
    const ArchiveState* state = FindState(ar);
    return state ? state->version : 8;
}

void SetArchiveSWFVersion(KVArchive& ar, uint16_t version)
{
    if (ArchiveState* state = FindState(ar))
        state->version = version;
}

KVString GetArchiveOutputFolder(const KVArchive& ar)
{
    const ArchiveState* state = FindState(ar);
    return state ? state->folder : KVString();
}

uint64_t GetRecordBytesAvailable(const KVArchive& ar)
{
    uint64_t left = ar.GetTagBytesLeft();
    if (KVFile* file = ar.GetFile()) {
        uint64_t length = file->GetLength();
        uint64_t position = ar.GetPosition();
        left = std::min<uint64_t>(left, length > position ? length - position : 0);
    }
    return left;
}

KVArchive& WriteSWFRectRecord(KVArchive& ar, const KVRect& rect)
{
    ar.FlushBits();
    if (rect.IsEmpty()) {
        ar.WriteBits(0, 5);
        return ar;
    }
    int n = 0;
    for (int32_t v : {rect.left, rect.right, rect.top, rect.bottom})
        n = std::max(n, KVArchive::CountBitsSigned(v));
    if (n >= 32) {
        ar.WriteBits(0, 5);
        return ar;
    }
    ar.WriteBits(n, 5);
    ar.WriteBits(rect.left, n);
    ar.WriteBits(rect.right, n);
    ar.WriteBits(rect.top, n);
    ar.WriteBits(rect.bottom, n);
    return ar;
}

KVArchive& ReadSWFRectRecord(KVArchive& ar, KVRect& rect)
{
    ar.ResetBits();
    int n = static_cast<int>(ar.ReadUBits(5));
    if (n == 0) {
        rect = KVRect();
        return ar;
    }
    rect.left = ar.ReadSBits(n);
    rect.right = ar.ReadSBits(n);
    rect.top = ar.ReadSBits(n);
    rect.bottom = ar.ReadSBits(n);
    return ar;
}
