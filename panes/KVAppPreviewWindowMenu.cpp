// A preview cell's menu over the imported source of its asset.
#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

#include "assets/base/KVOAsset.h"
#include "assets/sources/KVOAssetSource.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "panes/KVPaneMenu.h"


bool KVAppPreviewWindow::IsCommandEnabled(uint32_t id) const
{
    KVOAssetSource* source = m_object ? m_object->GetSource() : nullptr;
    switch (id) {
    case kCmdUpdateAssets:
        return source && !m_object->IsSourceCurrent();
    case kCmdRemoveAssets:
        // Every imported source is one of the media kinds (movie, picture, blob, video, sound).
        return source != nullptr;
    case kCmdAddCategory:
        return m_object && m_object->GetOwner();
    default:
        return false;
    }
}

bool KVAppPreviewWindow::RunCommand(uint32_t id)
{
    if (!IsCommandEnabled(id))
        return false;
    KVAppPreviewPaletteWindow* palette = Palette();
    switch (id) {
    case kCmdUpdateAssets:
        return palette && palette->UpdateSelectedSources(this) > 0;
    case kCmdRemoveAssets:
        return palette && palette->RemoveSelectedSources(this) > 0;
    case kCmdAddCategory: {
        // Beside the category that holds the asset.
        KVOAsset* category = m_object->GetOwner();
        return KVAppGalleryTabbedPalette::CreateCategory(category->GetOwner()) != nullptr;
    }
    default:
        return false;
    }
}

QMenu* KVAppPreviewWindow::PrepareContextMenu()
{
    if (!m_object || !(m_flags & kEditable) || !m_object->GetTheme() || !m_object->GetSource())
        return nullptr;
    return BuildPaneMenu(
        kAssetMenu, this, [this](uint32_t id) { return IsCommandEnabled(id); }, [this](uint32_t id) { RunCommand(id); });
}

void KVAppPreviewWindow::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(PrepareContextMenu());
    if (menu)
        menu->exec(event->globalPos());
    else
        event->ignore();
}
