// A preview cell's menu over the imported source of its asset.
#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

#include "assets/base/KVOAsset.h"
#include "assets/sources/KVOAssetSource.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "platform/ui/Cursors.h"

namespace {

struct MenuEntry {
    uint32_t id;
    const char* label;
};

// The "Assets" menu of a cell; 0 is a separator.
constexpr MenuEntry kCellMenu[] = {{KVAppPreviewWindow::kCmdUpdateAssets, "Update Asset(s)"},
                                   {KVAppPreviewWindow::kCmdRemoveAssets, "Remove Asset(s)"},
                                   {0, nullptr},
                                   {KVAppPreviewWindow::kCmdAddCategory, "Add Asset Category"},
                                   {KVAppPreviewWindow::kCmdDeleteCategory, "Delete Asset Category"}};

} // namespace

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
    auto* menu = new QMenu(this);
    for (const MenuEntry& entry : kCellMenu) {
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.label));
        action->setData(entry.id);
        action->setEnabled(IsCommandEnabled(entry.id));
        QObject::connect(action, &QAction::triggered, this, [this, id = entry.id] {
            kvp::WaitCursor wait;
            RunCommand(id);
        });
    }
    return menu;
}

void KVAppPreviewWindow::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(PrepareContextMenu());
    if (menu)
        menu->exec(event->globalPos());
    else
        event->ignore();
}
