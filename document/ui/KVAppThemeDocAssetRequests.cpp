// What the main frame hands on to the tour document from the panes: imports of files and the
// source requests of the gallery's cells.
#include <QTabWidget>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "assets/sources/KVOAssetSource.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"

void KVAppThemeDoc::RefreshAssetPanes(bool stopPlayback)
{
    m_document.RefreshAssetPanes(stopPlayback);
}

void KVAppThemeDoc::RefreshGallery(bool rebuild)
{
    m_document.RefreshGallery(rebuild);
}

void KVAppThemeDoc::ImportAssetFile(const std::string& path, int idRange, bool asBlob)
{
    m_document.ImportAssetFile(KVString::FromUtf8(path), idRange, asBlob);
}

void KVAppThemeDoc::ActivateFrame()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* main = app ? app->GetMainFrame() : nullptr;
    if (main && m_frame)
        main->GetTabs().setCurrentWidget(m_frame);
}

void KVAppThemeDoc::ImportAssets(int idRange, bool asBlob)
{
    m_document.ImportAssets(idRange, asBlob);
}

void KVAppThemeDoc::ImportDroppedFiles(const std::vector<std::string>& paths, bool asBlob)
{
    std::vector<KVString> files;
    files.reserve(paths.size());
    for (const std::string& path : paths)
        files.push_back(KVString::FromUtf8(path));
    m_document.ImportDroppedFiles(files, asBlob);
}

int64_t KVAppThemeDoc::OnPrivateMessage(const kvp::PrivateMessage& message)
{
    // The panes hold what they name with a reference, so it is still there when the message is.
    switch (message.message) {
    case KVAppIds::kMsgUpdateAssetFromSource:
        if (const auto* source = std::any_cast<KVRef<KVOAssetSource>>(&message.lParam); source && *source)
            return m_document.UpdateAssetFromSource(source->get()) ? 1 : 0;
        return 0;
    case KVAppIds::kMsgRemoveAssetSource:
        if (const auto* source = std::any_cast<KVRef<KVOAssetSource>>(&message.lParam); source && *source)
            return m_document.RemoveAssetSource(source->get()) ? 1 : 0;
        return 0;
    case KVAppIds::kMsgRemoveAssetSources:
        if (const auto* held = std::any_cast<std::vector<KVRef<KVOAssetSource>>>(&message.lParam)) {
            std::vector<KVOAssetSource*> sources;
            for (const KVRef<KVOAssetSource>& source : *held)
                if (source)
                    sources.push_back(source.get());
            return m_document.RemoveAssetSources(sources);
        }
        return 0;
    default:
        return 0;
    }
}
