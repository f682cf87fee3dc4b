// Files dropped on the main frame: theme files open a tour, other files are imported into the
// open tour or opened as documents.
#include <algorithm>

#include "app/KVAppAssetImportTarget.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "platform/ui/Document.h"

bool KVAppMainFrame::IsThemeFilePath(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot + 1 >= path.size())
        return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension.find("kvot") != std::string::npos;
}

void KVAppMainFrame::OnDropFiles(const std::vector<std::string>& paths)
{
    DropFiles(paths);
}

void KVAppMainFrame::DropFiles(const std::vector<std::string>& paths)
{
    activateWindow();
    raise();
    // The document is taken before the first file; a tour opened by the drop may replace it.
    auto target = [this] { return dynamic_cast<KVAppAssetImportTarget*>(m_openDocument); };
    if (KVAppAssetImportTarget* document = target())
        document->RefreshAssetPanes(false);
    for (const std::string& path : paths) {
        KVAppAssetImportTarget* document = target();
        if (IsThemeFilePath(path)) {
            if (document)
                document->RefreshGallery(false);
            m_app.OpenDocumentFile(path);
            if (KVAppAssetImportTarget* after = target()) {
                after->ActivateFrame();
                after->RefreshAssetPanes(false);
            }
        } else if (document) {
            document->ImportAssetFile(path, 1, false);
        } else {
            m_app.OpenDocumentFile(path);
        }
    }
    if (KVAppAssetImportTarget* document = target())
        document->RefreshGallery(false);
}

void KVAppMainFrame::ImportThemeAssets(bool asBlob)
{
    if (auto* document = dynamic_cast<KVAppAssetImportTarget*>(m_openDocument))
        document->ImportAssets(1, asBlob);
}

void KVAppMainFrame::ImportDroppedFiles(const std::vector<std::string>& paths, bool asBlob)
{
    // The frame comes to the front for the import's questions.
    activateWindow();
    raise();
    if (auto* document = dynamic_cast<KVAppAssetImportTarget*>(m_openDocument))
        document->ImportDroppedFiles(paths, asBlob);
}
