// Files dropped on the panes from the desktop.
#include "panes/KVDroppedFiles.h"

#include <QMimeData>
#include <QUrl>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "platform/ui/ClipboardFormats.h"

std::vector<std::string> DroppedFilePaths(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // Our own drags are handles, never files, even when a toolkit adds a URL to them.
    const QString ownPrefix = QString::fromStdString(kvp::ClipboardFormats::MimeType(""));
    for (const QString& format : data->formats())
        if (format.startsWith(ownPrefix))
            return {};
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

KVFileImporter MainFrameFileImporter()
{
    return [](const std::vector<std::string>& paths) {
        KVOstrandApp* app = KVOstrandApp::Get();
        if (KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr)
            frame->ImportDroppedFiles(paths, false);
    };
}

KVAssetImporter MainFrameAssetImporter()
{
    return [] {
        KVOstrandApp* app = KVOstrandApp::Get();
        if (KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr)
            frame->ImportThemeAssets(false);
    };
}

std::vector<KVOAsset*> ChildAssets(KVOAsset* folder)
{
    std::vector<KVOAsset*> children;
    if (!folder)
        return children;
    for (KVPOSITION pos = folder->GetChildren().GetHeadPosition(); pos;)
        children.push_back(folder->GetChildren().GetNextAsset(pos));
    return children;
}
