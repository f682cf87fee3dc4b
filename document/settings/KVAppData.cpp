// The application's data: the running instance and the steps start-up and shut-down call.
#include "document/settings/KVAppData.h"

namespace {
KVAppData* g_current = nullptr;
} // namespace

KVAppData::KVAppData(KVAppVersion version) : m_version(std::move(version)), m_previous(g_current)
{
    g_current = this;
}

KVAppData::~KVAppData()
{
    if (g_current == this)
        g_current = m_previous;
}

KVAppData* KVAppData::Get()
{
    return g_current;
}

void KVAppData::OpenProfile()
{
    OpenProfile(KVAppSettings::ProfileFile(m_version.majorText));
}

void KVAppData::OpenProfile(const std::filesystem::path& file)
{
    m_settings = std::make_unique<KVAppSettings>(file);
}

void KVAppData::ComputeFolders(const std::filesystem::path& programFolder)
{
    m_folders = m_settings ? KVAppFolders::Compute(programFolder, *m_settings) : KVAppFolders::Under(programFolder);
    m_foldersComputed = m_settings != nullptr;
}

void KVAppData::SaveFolders()
{
    if (m_settings && m_foldersComputed)
        m_folders.Save(*m_settings);
}

bool KVAppData::ImportPasswordKey(const std::filesystem::path& keyFile)
{
    return m_passwordKey.Import(keyFile);
}

uint32_t KVAppData::GetSettingsInt(std::string_view entry, uint32_t defaultValue) const
{
    return m_settings ? m_settings->GetSettingsInt(entry, defaultValue) : defaultValue;
}

void KVAppData::WriteSettingsInt(std::string_view entry, uint32_t value)
{
    if (m_settings)
        m_settings->WriteSettingsInt(entry, value);
}

KVString KVAppData::GetSectionString(std::string_view section, std::string_view entry) const
{
    return m_settings ? m_settings->GetSectionString(section, entry) : KVString();
}

void KVAppData::WriteSectionString(std::string_view section, std::string_view entry, const KVString& value)
{
    if (m_settings)
        m_settings->WriteSectionString(section, entry, value);
}
