// The preview palette's menu and the source requests of its cells, which go to the main frame.
#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "assets/base/KVOAsset.h"
#include "assets/sources/KVOAssetSource.h"
#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppPreviewPaletteWindow.h"
#include "panes/KVAppPreviewWindow.h"
#include "panes/KVDroppedFiles.h"
#include "platform/ui/Cursors.h"

namespace {

KVRef<KVOAssetSource> SourceOf(KVAppPreviewWindow* cell)
{
    KVOAsset* asset = cell ? cell->GetPreviewObject() : nullptr;
    return KVRef<KVOAssetSource>(asset ? asset->GetSource() : nullptr);
}

} // namespace

void KVAppPreviewPaletteWindow::SendToFrame(kvp::PrivateMessage message) const
{
    if (m_toFrame) {
        m_toFrame(std::move(message));
        return;
    }
    KVOstrandApp* app = KVOstrandApp::Get();
    if (KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        kvp::PostPrivateMessage(frame, std::move(message));
}

int KVAppPreviewPaletteWindow::RemoveSelectedSources(KVAppPreviewWindow* clicked)
{
    if (!clicked)
        return 0;
    if (!clicked->IsSelected()) {
        SendToFrame({KVAppIds::kMsgRemoveAssetSource, 0, SourceOf(clicked)});
        return 1;
    }
    // The sources are held by the message: the cells may be rebuilt before it arrives.
    std::vector<KVRef<KVOAssetSource>> sources;
    for (int i = 0; i < m_cellCount; ++i)
        if (KVAppPreviewWindow* cell = GetCell(i); cell && cell->IsSelected())
            sources.push_back(SourceOf(cell));
    const int count = static_cast<int>(sources.size());
    SendToFrame({KVAppIds::kMsgRemoveAssetSources, 0, std::move(sources)});
    return count;
}

int KVAppPreviewPaletteWindow::UpdateSelectedSources(KVAppPreviewWindow* clicked)
{
    if (!clicked)
        return 0;
    if (!clicked->IsSelected()) {
        SendToFrame({KVAppIds::kMsgUpdateAssetFromSource, 0, SourceOf(clicked)});
        return 1;
    }
    int count = 0;
    for (int i = 0; i < m_cellCount; ++i) {
        if (KVAppPreviewWindow* cell = GetCell(i); cell && cell->IsSelected()) {
            SendToFrame({KVAppIds::kMsgUpdateAssetFromSource, 0, SourceOf(cell)});
            ++count;
        }
    }
    RebuildCells();
    update();
    return count;
}

QMenu* KVAppPreviewPaletteWindow::PrepareContextMenu()
{
    if (!m_editable)
        return nullptr;
    auto* menu = new QMenu(this);
    QAction* import = menu->addAction(QStringLiteral("Import Asset"));
    QObject::connect(import, &QAction::triggered, this, [this] {
        kvp::WaitCursor wait;
        KVOAssetTheme* theme = m_folder ? m_folder->GetTheme() : nullptr;
        if (!theme || !m_importAssets)
            return;
        KVImportCategoryScope into(*theme, m_folder.get());
        m_importAssets();
    });
    menu->addSeparator();
    // The palette has no category of its own to add or rename: the tab control does that.
    menu->addAction(QStringLiteral("Add Asset Category"))->setEnabled(false);
    menu->addAction(QStringLiteral("Rename Category"))->setEnabled(false);
    QAction* remove = menu->addAction(QStringLiteral("Remove Asset Category"));
    remove->setEnabled(CanRemoveShownFolder());
    QObject::connect(remove, &QAction::triggered, this, [this] {
        kvp::WaitCursor wait;
        RemoveShownFolder();
    });
    return menu;
}

void KVAppPreviewPaletteWindow::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(PrepareContextMenu());
    if (menu)
        menu->exec(event->globalPos());
}
