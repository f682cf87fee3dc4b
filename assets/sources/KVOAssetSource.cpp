// The source asset base: file name and status, dependency and made-asset maps, import and
// stored form.
#include "assets/sources/KVOAssetSource.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/library/KVOAssetBase.h"
#include "assets/sources/KVConversionJob.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVStringUndoList.h"
#include "core/util/KVStoredPath.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSource, KVOAsset, 10012, kKVSchemaVersionable | KVOAssetSource::kVersion)

KVOAssetSource::KVOAssetSource()
    : m_dependencies(new KVUndoMapDWORDToDWORD(10)), m_madeAssets(new KVUndoMapStringToUndoObject(10))
{
    m_dependencies->EnableUndo();
    m_madeAssets->EnableUndo();
    SetKind(kKindSource);
    LoadTypeName(kStrAssetSource);
    (void)m_reservedWord;
}

KVString KVOAssetSource::GetDocumentFolder()
{
    KVOAssetTheme* theme = GetTheme();
    return theme ? KVOAssetBase::FolderOf(theme->GetBasePath()) : KVString();
}

void KVOAssetSource::SetProgress(int32_t percent)
{
    m_progress = percent;
    if (m_observer)
        m_observer(m_observerContext, percent);
}

KVConversionState KVOAssetSource::TakeJobEvents(KVConversionJob* job)
{
    if (!job || !job->IsRunning())
        return KVConversionState::Idle;
    KVConversionState state = KVConversionState::Running;
    for (const KVConversionJob::Event& event : job->TakeEvents()) {
        SetProgress(event.percent);
        if (event.finished)
            state = event.succeeded ? KVConversionState::Made : KVConversionState::Failed;
    }
    return state;
}

void KVOAssetSource::SetFileName(const KVString& text)
{
    if (text == m_fileName)
        return;
    RecordStringChange(m_fileName, kFileName, nullptr, true);
    m_fileName = text;
    NotifyChange(kFileName, 0);
}

void KVOAssetSource::SetFilePath(const KVString& path)
{
    if (path.IsEmpty()) {
        SetFileName(path);
        return;
    }
    SetFileName(MakeRelativePath(GetDocumentFolder(), ToStoredPath(path.ToUtf8())));
}

KVString KVOAssetSource::GetNativePath()
{
    return KVString::FromUtf8(ToNativePath(GetAbsolutePath()));
}

KVString KVOAssetSource::GetAbsolutePath()
{
    return MakeAbsolutePath(GetDocumentFolder(), m_fileName);
}

void KVOAssetSource::UpdateFileStatus(KVChangeArg argument)
{
    if (!IsUserSource())
        return;
    const KVFileStatus status = KVFileStatus::Read(GetAbsolutePath());
    if (status == m_fileStatus)
        return;
    RecordBufferChange(m_fileStatus.bytes.data(), KVFileStatus::kSize, kFileStatus, nullptr, true);
    m_fileStatus = status;
    NotifyChange(kFileStatus, argument);
}

bool KVOAssetSource::IsFileChanged()
{
    if (!IsUserSource() || m_fileStatus.GetModificationTime() == 0)
        return false;
    const KVFileStatus now = KVFileStatus::Read(GetAbsolutePath());
    if (now.IsZero())
        return false;
    return now.GetModificationTime() > m_fileStatus.GetModificationTime() || now.GetSize() > m_fileStatus.GetSize();
}

void KVOAssetSource::CollectDependents(KVStringList& names)
{
    KVOAssetTheme* theme = GetTheme();
    if (!theme)
        return;
    for (KVPOSITION pos = m_dependencies->GetStartPosition(); pos;) {
        uint32_t key = 0;
        uint32_t value = 0;
        m_dependencies->GetNextAssoc(pos, key, value);
        KVUndoObject* entry = nullptr;
        if (theme->GetSourceMap().Lookup(key, entry))
            if (auto* source = dynamic_cast<KVOAssetSource*>(entry))
                names.AddTail(source->GetName());
    }
}

bool KVOAssetSource::FinishImport(const KVString& path, KVRenderDictionary* dictionary)
{
    if (!m_fileName.IsEmpty()) {
        const int cut = m_fileName.ReverseFind(u'\\');
        SetName(cut >= 0 ? m_fileName.Mid(cut + 1) : path);
    }
    UpdateFileStatus();
    if (dictionary)
        dictionary->SetOwnerTag(GetSourceId());
    return true;
}

bool KVOAssetSource::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t)
{
    return FinishImport(path, dictionary);
}

bool KVOAssetSource::MakeUniqueFileName(uint32_t number, const KVString& text, KVRenderDictionary* dictionary,
                                        const KVString& name)
{
    KVString fileName;
    fileName.Format(u"%s.%u", text.GetString(), number);
    SetFileName(fileName);
    return FinishImport(name, dictionary);
}

bool KVOAssetSource::Reimport(KVRenderDictionary* dictionary)
{
    UpdateFileStatus();
    if (dictionary)
        dictionary->SetOwnerTag(GetSourceId());
    return true;
}

void KVOAssetSource::AttachTree(KVChangeListener* listener)
{
    KVOAsset::AttachTree(listener);
    KVOAsset* root = this;
    while (root->GetOwner())
        root = root->GetOwner();
    std::vector<KVString> keys;
    for (KVPOSITION pos = m_madeAssets->GetStartPosition(); pos;) {
        KVString key;
        KVUndoObject* value = nullptr;
        m_madeAssets->GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    KVUndoSuppressor quiet;
    // A source is named like the asset it made: the search must not take the source for it (its
    // map would then hold itself, and storing it would never end).
    for (const KVString& key : keys)
        if (KVOAsset* found = root->FindDescendant(key); found && !dynamic_cast<KVOAssetSource*>(found))
            m_madeAssets->SetAt(key, found);
}

void KVOAssetSource::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kFileName:
        SetFileName(KVString(record.GetText()));
        break;
    case kFileStatus:
        if (record.GetLength() == KVFileStatus::kSize) {
            RecordBufferChange(m_fileStatus.bytes.data(), KVFileStatus::kSize, kFileStatus, record.m_actionName);
            std::copy_n(record.GetBytes(), KVFileStatus::kSize, m_fileStatus.bytes.begin());
            NotifyChange(kFileStatus, 0);
        }
        break;
    default:
        KVOAsset::ApplyUndo(record);
        break;
    }
}

void KVOAssetSource::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        SerializeSourcePart(ar);
        return;
    }
    SerializeSourcePart(ar);
}

void KVOAssetSource::SerializeSourcePart(KVArchive& ar)
{
    if (ar.IsStoring()) {
        KVOAsset::Serialize(ar);
        ar.WriteString(m_fileName);
        ar.Write(m_fileStatus.bytes.data(), KVFileStatus::kSize);
        m_madeAssets->Serialize(ar);
        m_dependencies->Serialize(ar);
        return;
    }
    const uint32_t version = ar.ReadDWord();
    if (version < 1 || version > kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
    m_fileName = ar.ReadString();
    const std::vector<uint8_t> status = ar.ReadAllocated(KVFileStatus::kSize);
    std::copy(status.begin(), status.end(), m_fileStatus.bytes.begin());
    if (version == 1) {
        KVStringUndoList dropped;
        dropped.Serialize(ar);
    }
    m_madeAssets->Serialize(ar);
    if (version == 3)
        m_dependencies->Serialize(ar);
    m_progress = 100;
    SetLinkageName(KVString());
}

void KVOAssetSource::SerializeVersionOneSource(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVOAssetSource::Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAssetSource::Serialize(ar);
}
