// Files dropped on the panes from the desktop: the local paths a drag carries, the import that
// takes them into the tour, and the category that import fills.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/library/KVImportCategoryScope.h"

class KVOAsset;
class QMimeData;

// Imports the files into the open tour (one undo step for the drop).
using KVFileImporter = std::function<void(const std::vector<std::string>& paths)>;

// The local files of a drag from the desktop. Empty when the drag carries one of our own
// payloads, holds no file, or names anything that is not a local file.
std::vector<std::string> DroppedFilePaths(const QMimeData* data);

// The main frame's import of dropped files into the active document.
KVFileImporter MainFrameFileImporter();

// Asks for files and imports them into the open tour (the panes' "Import Asset" command).
using KVAssetImporter = std::function<void()>;
KVAssetImporter MainFrameAssetImporter();

// The children of a folder, in order.
std::vector<KVOAsset*> ChildAssets(KVOAsset* folder);
