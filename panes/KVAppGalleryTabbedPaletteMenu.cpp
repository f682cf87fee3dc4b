// The tabbed palette's context menu, its in-place renaming of a tab, and desktop files dropped on it.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

#include <memory>

#include "assets/base/KVOAsset.h"
#include "assets/theme/KVOAssetTheme.h"
#include "panes/KVAppGalleryTabbedPalette.h"
#include "panes/KVDroppedFiles.h"
#include "platform/ui/Cursors.h"

namespace {

struct MenuEntry {
    uint32_t id;
    const char* label;
};

// The "Assets" menu; 0 is a separator.
constexpr MenuEntry kAssetsMenu[] = {{KVAppGalleryTabbedPalette::kCmdImport, "Import Asset"},
                                     {0, nullptr},
                                     {KVAppGalleryTabbedPalette::kCmdAddCategory, "Add Asset Category"},
                                     {KVAppGalleryTabbedPalette::kCmdRenameCategory, "Rename Category"},
                                     {KVAppGalleryTabbedPalette::kCmdRemoveCategory, "Remove Asset Category"}};

} // namespace

bool KVAppGalleryTabbedPalette::DropFiles(const std::vector<std::string>& paths)
{
    if (paths.empty() || !m_onFiles)
        return false;
    window()->activateWindow();
    return m_onFiles(GetCategory(currentIndex()), paths);
}

QMenu* KVAppGalleryTabbedPalette::PrepareContextMenu(QPoint point)
{
    if (!m_editable)
        return nullptr;
    const int contextTab = tabBar()->tabAt(tabBar()->mapFrom(this, point));
    auto* menu = new QMenu(this);
    for (const MenuEntry& entry : kAssetsMenu) {
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.label));
        action->setData(entry.id);
        action->setEnabled(IsCommandEnabled(entry.id, contextTab));
        QObject::connect(action, &QAction::triggered, this, [this, id = entry.id, contextTab] {
            kvp::WaitCursor wait;
            RunCommand(id, contextTab);
        });
    }
    return menu;
}

bool KVAppGalleryTabbedPalette::RunCommand(uint32_t id, int contextTab)
{
    if (!IsCommandEnabled(id, contextTab))
        return false;
    switch (id) {
    case kCmdAddCategory:
        return AddCategory() != nullptr;
    case kCmdRemoveCategory:
        return RemoveCategory(contextTab);
    case kCmdRenameCategory:
        StartRenaming(contextTab);
        return true;
    case kCmdImport: {
        KVOAsset* category = GetCategory(contextTab);
        auto* theme = category ? dynamic_cast<KVOAssetBase*>(category->GetTheme()) : nullptr;
        if (!theme || !m_importAssets)
            return false;
        KVImportCategoryScope into(*theme, category);
        m_importAssets();
        return true;
    }
    default:
        return false;
    }
}

void KVAppGalleryTabbedPalette::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(PrepareContextMenu(event->pos()));
    if (menu)
        menu->exec(event->globalPos());
}

void KVAppGalleryTabbedPalette::StartRenaming(int tab)
{
    if (!GetCategory(tab))
        return;
    FinishRenaming(false);
    m_renamingTab = tab;
    m_renameEdit = new QLineEdit(tabBar());
    m_renameEdit->setGeometry(tabBar()->tabRect(tab));
    m_renameEdit->setText(tabText(tab));
    m_renameEdit->selectAll();
    m_renameEdit->show();
    m_renameEdit->setFocus();
    QObject::connect(m_renameEdit, &QLineEdit::editingFinished, this, [this] { FinishRenaming(true); });
}

void KVAppGalleryTabbedPalette::FinishRenaming(bool accept)
{
    if (!m_renameEdit)
        return;
    // The edit goes first: the rename may rebuild the tabs.
    QLineEdit* edit = m_renameEdit;
    const int tab = m_renamingTab;
    m_renameEdit = nullptr;
    m_renamingTab = -1;
    const QString text = edit->text();
    edit->hide();
    edit->deleteLater();
    if (accept)
        RenameCategory(tab, KVString::FromUtf8(text.toStdString()));
}
