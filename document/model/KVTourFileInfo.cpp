// Reading a tour file's snapshot and theme records for the start page.
#include "document/model/KVTourFileInfo.h"

#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "core/file/KVLittleEndian.h"
#include "document/model/KVDocumentStreams.h"
#include "document/settings/KVThemeCatalog.h"

namespace S = KVDocumentStreams;

namespace {

// The blob opens with "BM" and the u32 size of the inflated bitmap file.
constexpr size_t kBlobHeader = 6;

} // namespace

void KVTourFileInfo::Clear()
{
    m_snapshot.Destroy();
    m_backgroundColor = 0;
    m_theme = KVThemeInfoRecord();
    m_themeVersion = 0;
}

void KVTourFileInfo::ReadSnapshot(KVArchive& ar, KVMemoryDIB& snapshot)
{
    if (ar.ReadDWord() != KVMemoryDIB::kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    const uint32_t length = ar.ReadDWord();
    if (length == 0) {
        snapshot.Destroy();
        return;
    }
    if (length > kMaxSnapshotBlob || length < kBlobHeader)
        ThrowArchiveException(KVArchiveException::badSchema);
    const std::vector<uint8_t> blob = ar.ReadAllocated(length);
    // The inflated size is checked before the decoder allocates it.
    if (KVGetU32(blob.data() + 2) > kMaxSnapshotImage || !snapshot.DecodeBlob(blob.data(), blob.size()))
        ThrowArchiveException(KVArchiveException::badSchema);
}

KVTourFileInfo::Result KVTourFileInfo::Read(const KVString& path)
{
    Clear();
    KVStorage storage;
    if (!storage.Open(path, S::kReadFile))
        return Result::kCannotOpen;
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        if (!ar.OpenStream(KVString(S::kPreviewSnapshot), S::kReadStream))
            ThrowArchiveException(KVArchiveException::badSchema);
        ReadSnapshot(ar, m_snapshot);
        m_backgroundColor = ar.ReadDWord();
        ar.CloseStream();

        if (!ar.OpenStream(KVString(S::kPresentationTheme), S::kReadStream) &&
            !ar.OpenStream(KVString(S::kThemeInfo), S::kReadStream))
            ThrowArchiveException(KVArchiveException::badSchema);
        const uint32_t version = ar.ReadDWord();
        // Versions this reader does not know carry nothing more that it reads.
        if (KVThemeInfoRecord::IsKnownVersion(version)) {
            KVThemeInfoRecord record;
            record.ReadFields(ar, version);
            m_theme = record;
            m_themeVersion = version;
        }
        ar.CloseStream();
        ar.Close();
    } catch (KVException* e) {
        KVCaughtException guard(e);
        Clear();
        return Result::kDamaged;
    }
    return Result::kRead;
}

KVString KVTourFileInfo::GetVersionText() const
{
    KVString text;
    text.Format(u"%d.%0.2d.%0.3d", m_theme.versionMajor, m_theme.versionMinor, m_theme.build);
    return text;
}

bool KVTourFileInfo::IsListed() const
{
    return m_themeVersion != 0 && KVThemeCatalog::IsListed(m_theme, m_themeVersion);
}
