// The recent-file list.
#include "panes/KVAppRecentFileList.h"

#include <algorithm>

#include "document/settings/KVAppSettings.h"

namespace {

std::string EntryName(size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

void KVAppRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    const int found = Find(path);
    if (found >= 0)
        m_paths.erase(m_paths.begin() + found);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMaxEntries)
        m_paths.resize(kMaxEntries);
}

void KVAppRecentFileList::Remove(size_t index)
{
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
}

int KVAppRecentFileList::Find(const std::string& path) const
{
    const auto found = std::find(m_paths.begin(), m_paths.end(), path);
    return found == m_paths.end() ? -1 : static_cast<int>(found - m_paths.begin());
}

void KVAppRecentFileList::ReadList(const KVAppSettings& settings)
{
    m_paths.clear();
    for (size_t i = 0; i < kMaxEntries; ++i) {
        const std::string path = settings.GetSectionString(kSection, EntryName(i)).ToUtf8();
        if (path.empty())
            break;
        m_paths.push_back(path);
    }
}

void KVAppRecentFileList::WriteList(KVAppSettings& settings) const
{
    for (size_t i = 0; i < kMaxEntries; ++i) {
        if (i < m_paths.size())
            settings.WriteSectionString(kSection, EntryName(i), KVString::FromUtf8(m_paths[i]));
        else
            settings.DeleteSectionEntry(kSection, EntryName(i));
    }
}
