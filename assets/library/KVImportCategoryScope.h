// Filing the pictures, sounds and videos an import makes into one category while a scope lives.
#pragma once

#include "assets/library/KVOAssetBase.h"

class KVOAsset;

// While it lives, the theme's media, sound and video folders point at the category, so that an
// import files what it makes there; they are put back when it ends. Given a folder to respect, a
// theme folder already inside it keeps its place (an import into a chosen category stays there).
class KVImportCategoryScope {
public:
    KVImportCategoryScope(KVOAssetBase& theme, KVOAsset* category, const KVOAsset* respected = nullptr);
    ~KVImportCategoryScope();
    KVImportCategoryScope(const KVImportCategoryScope&) = delete;
    KVImportCategoryScope& operator=(const KVImportCategoryScope&) = delete;

private:
    static constexpr KVOAssetBase::Folder kFolders[] = {KVOAssetBase::kMediaFolder, KVOAssetBase::kSoundsFolder,
                                                        KVOAssetBase::kVideosFolder};
    KVOAssetBase& m_theme;
    KVOAsset* m_saved[3] = {};
};
