// Filing an import's media into one category for the length of a scope.
#include "assets/library/KVImportCategoryScope.h"

#include <iterator>

#include "assets/base/KVOAsset.h"

namespace {

bool IsInside(KVOAsset* asset, const KVOAsset* folder)
{
    for (; asset; asset = asset->GetOwner())
        if (asset == folder)
            return true;
    return false;
}

} // namespace

KVImportCategoryScope::KVImportCategoryScope(KVOAssetBase& theme, KVOAsset* category, const KVOAsset* respected)
    : m_theme(theme)
{
    for (size_t i = 0; i < std::size(kFolders); ++i) {
        m_saved[i] = theme.GetFolder(kFolders[i]);
        if (category && !(respected && IsInside(m_saved[i], respected)))
            theme.SetFolder(kFolders[i], category);
    }
}

KVImportCategoryScope::~KVImportCategoryScope()
{
    for (size_t i = 0; i < std::size(kFolders); ++i)
        m_theme.SetFolder(kFolders[i], m_saved[i]);
}
