// One installed theme in the catalogue: its file and the information record read from it.
#pragma once

#include "core/string/KVString.h"
#include "document/settings/KVThemeInfoRecord.h"

struct KVThemeCatalogEntry {
    KVString filePath;
    KVThemeInfoRecord info;
    // The theme selection view's card of this entry; the view sets and clears it, nothing else.
    void* card = nullptr;
};
