// The theme catalogue: scanning the themes folder, listing and looking themes up.
#include "document/settings/KVThemeCatalog.h"

#include "core/file/KVArchive.h"
#include "core/file/KVStorage.h"
#include "core/object/KVException.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVFileEnumeration.h"

namespace {

std::string Describe(const KVException& exception)
{
    if (const auto* file = dynamic_cast<const KVFileException*>(&exception)) {
        switch (file->m_cause) {
        case KVFileException::fileNotFound: return "the file is missing";
        case KVFileException::accessDenied: return "the file may not be read";
        case KVFileException::badStorageFile:
        case KVFileException::noStorageFile: return "it is not a theme file";
        case KVFileException::endOfFile: return "the file is cut short";
        default: return "the file is damaged or unreadable (file error " + std::to_string(file->m_cause) + ")";
        }
    }
    if (const auto* archive = dynamic_cast<const KVArchiveException*>(&exception)) {
        if (archive->m_cause == KVArchiveException::endOfFile)
            return "its theme information is cut short";
        return "its theme information is damaged (archive error " + std::to_string(archive->m_cause) + ")";
    }
    return "its theme information cannot be read";
}

} // namespace

void KVThemeCatalog::RemoveAll()
{
    m_entries.clear();
    m_problems.clear();
}

const KVThemeCatalogEntry* KVThemeCatalog::Find(const KVUniqueID& themeId, uint32_t minMajor,
                                                uint32_t minMinor) const
{
    for (const KVThemeCatalogEntry& entry : m_entries)
        if (entry.info.themeId == themeId && entry.info.versionMajor >= minMajor &&
            entry.info.versionMinor >= minMinor)
            return &entry;
    return nullptr;
}

bool KVThemeCatalog::IsListed(const KVThemeInfoRecord& record, uint32_t version)
{
    if (version == 1)
        return true;
    if ((record.flags & KVThemeInfoRecord::kFlagListed) != 0)
        return true;
    KVString idText;
    record.themeId.Format(&idText);
    return idText == kAlwaysListedId;
}

std::optional<KVThemeInfoRecord> KVThemeCatalog::ReadThemeFile(const std::filesystem::path& file, uint32_t& version,
                                                               std::string& reason)
{
    const KVString path = KVString::FromUtf8(file.string());
    KVStorage storage;
    KVFileException openError;
    // Readers share the file, so a scan and another program reading the theme do not refuse each other.
    if (!storage.Open(path, KVFile::modeRead | KVFile::shareDenyWrite, &openError)) {
        reason = Describe(openError);
        return std::nullopt;
    }
    try {
        KVArchive ar(&storage, KVArchive::modeLoad);
        if (!ar.OpenStream(u"THIN", KVFile::modeRead)) {
            reason = "it holds no theme information";
            return std::nullopt;
        }
        version = ar.ReadDWord();
        if (!KVThemeInfoRecord::IsKnownVersion(version)) {
            reason = "its theme information has version " + std::to_string(version) + ", unknown to this program";
            return std::nullopt;
        }
        KVThemeInfoRecord record;
        record.ReadFields(ar, version);
        return record;
    } catch (KVException* e) {
        KVCaughtException guard(e);
        reason = Describe(*e);
    }
    return std::nullopt;
}

void KVThemeCatalog::ScanThemeFolder(const std::filesystem::path& themesFolder)
{
    std::vector<std::filesystem::path> files;
    EnumerateFiles(themesFolder, kThemeExtension, files);
    for (const std::filesystem::path& file : files) {
        uint32_t version = 0;
        std::string reason;
        std::optional<KVThemeInfoRecord> record = ReadThemeFile(file, version, reason);
        if (!record) {
            m_problems.push_back({file, reason});
            continue;
        }
        if (!IsListed(*record, version))
            continue;
        KVThemeCatalogEntry entry;
        entry.filePath = KVString::FromUtf8(file.string());
        entry.info = *record;
        m_entries.push_back(std::move(entry));
    }
}

std::optional<KVString> FindThemeCatalogEntry(const KVUniqueID& themeId, uint32_t minMajor, uint32_t minMinor,
                                              uint32_t* build)
{
    const KVAppData* data = KVAppData::Get();
    const KVThemeCatalogEntry* entry = data ? data->GetThemeCatalog().Find(themeId, minMajor, minMinor) : nullptr;
    if (!entry)
        return std::nullopt;
    if (build)
        *build = entry->info.build;
    return entry->filePath;
}
