// What the shell asks of the open tour document when files are dropped on the main frame or
// panes hand on an import. The document class implements it beside its document base.
#pragma once

#include <string>
#include <vector>

class KVAppAssetImportTarget {
public:
    virtual ~KVAppAssetImportTarget() = default;
    virtual void RefreshAssetPanes(bool rebuild) = 0;
    virtual void RefreshGallery(bool rebuild) = 0;
    // Imports a media file as an asset of the tour (the document decides what it can import).
    virtual void ImportAssetFile(const std::string& path, int idRange, bool asBlob) = 0;
    // Re-activates the document's frame after another tour was opened.
    virtual void ActivateFrame() = 0;
    // The import command of the panes: asks for files and imports them.
    virtual void ImportAssets(int idRange, bool asBlob) = 0;
    // Files a pane received from the desktop.
    virtual void ImportDroppedFiles(const std::vector<std::string>& paths, bool asBlob) = 0;
};
