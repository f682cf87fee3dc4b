// The per-archive state of SWF reading and writing, set on the archive for a scope's lifetime.
#include "swf/model/KVRenderArchiveState.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "core/geometry/KVGeometryArchive.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"

KVRenderArchiveScope::KVRenderArchiveScope(KVArchive& ar, KVObject* context, uint16_t version,
                                           const KVString& outputFolder)
    : m_archive(&ar),
      m_previousContext(ar.GetContext()),
      m_previousVersion(ar.GetSWFVersion()),
      m_previousFolder(ar.GetOutputFolder())
{
    ar.SetContext(context);
    ar.SetSWFVersion(version);
    ar.SetOutputFolder(outputFolder);
}

KVRenderArchiveScope::~KVRenderArchiveScope()
{
    m_archive->SetContext(m_previousContext);
    m_archive->SetSWFVersion(m_previousVersion);
    m_archive->SetOutputFolder(m_previousFolder);
}

KVObject* GetArchiveContext(const KVArchive& ar) { return ar.GetContext(); }

KVRenderDictionary* GetArchiveDictionary(const KVArchive& ar)
{
    KVObject* context = GetArchiveContext(ar);
    if (auto* filter = dynamic_cast<KVRenderSWFFilter*>(context))
        return filter->GetDictionary();
    return dynamic_cast<KVRenderDictionary*>(context);
}

uint16_t GetArchiveSWFVersion(const KVArchive& ar) { return ar.GetSWFVersion(); }

void SetArchiveSWFVersion(KVArchive& ar, uint16_t version) { ar.SetSWFVersion(version); }

KVString GetArchiveOutputFolder(const KVArchive& ar) { return ar.GetOutputFolder(); }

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
    WriteSWFRect(ar, rect);
    return ar;
}

KVArchive& ReadSWFRectRecord(KVArchive& ar, KVRect& rect)
{
    ar.ResetBits();
    ReadSWFRect(ar, rect);
    return ar;
}
