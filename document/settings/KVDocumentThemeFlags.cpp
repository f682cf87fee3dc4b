// Reading the flags of a tour's theme reference record.
#include "document/settings/KVDocumentThemeFlags.h"

#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "document/settings/KVThemeInfoRecord.h"

bool ReadDocumentThemeFlags(const std::filesystem::path& document, uint32_t& flags)
{
    flags = 0;
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(document.string()), KVFile::modeRead | KVFile::shareDenyWrite))
        return false;
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        if (!ar.OpenStream(u"KVPresentationTheme", KVFile::modeRead) && !ar.OpenStream(u"KVThemeInfo", KVFile::modeRead))
            return true;
        const uint32_t version = ar.ReadDWord();
        if (!KVThemeInfoRecord::IsKnownVersion(version))
            return true;
        KVThemeInfoRecord record;
        record.ReadFields(ar, version);
        if (version == 3)
            flags = record.flags;
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    return true;
}
