// The property form's photo palette: the photos of a folder asset as named thumbnails, read-only
// (no context menu, no drop hint), refreshed when the form changes the folder's photos.
#pragma once

#include <QListWidget>

class KVOAsset;

class KVAppREPhotoPalette : public QListWidget {
public:
    static constexpr int kThumbnailSide = 112;

    explicit KVAppREPhotoPalette(QWidget* parent = nullptr);

    // The folder whose children are shown (borrowed; null shows nothing).
    void SetAssetFolder(KVOAsset* folder);
    KVOAsset* GetAssetFolder() const { return m_folder; }
    // Rebuilds the items from the folder's children, in their order.
    void Refresh();

private:
    KVOAsset* m_folder = nullptr;
};
