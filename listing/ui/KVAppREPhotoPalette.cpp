// The property form's photo palette.
#include "listing/ui/KVAppREPhotoPalette.h"

#include <QPixmap>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "platform/ui/SurfaceImage.h"

KVAppREPhotoPalette::KVAppREPhotoPalette(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void KVAppREPhotoPalette::SetAssetFolder(KVOAsset* folder)
{
    m_folder = folder;
    Refresh();
}

void KVAppREPhotoPalette::Refresh()
{
    clear();
    if (!m_folder)
        return;
    KVOAssetList& children = m_folder->GetChildren();
    for (KVPOSITION pos = children.GetHeadPosition(); pos;) {
        KVOAsset* photo = children.GetNextAsset(pos);
        if (!photo)
            continue;
        const QImage picture = kvp::CopySurface(photo->GetThumbnail());
        QPixmap thumbnail;
        if (!picture.isNull())
            thumbnail = QPixmap::fromImage(
                picture.scaled(iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        const KVString& name = photo->GetName();
        addItem(new QListWidgetItem(QIcon(thumbnail), QString::fromUtf16(name.GetString(), name.GetLength())));
    }
}
