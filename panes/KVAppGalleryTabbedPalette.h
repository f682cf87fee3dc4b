// One palette of the gallery: a tab per asset category of a folder, each page a preview palette
// of that category's assets; the editable palette adds, renames and removes categories and
// takes assets dropped on a tab.
#pragma once

#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"

class KVAppPreviewPaletteWindow;
class KVOAsset;
class QMimeData;

class KVAppGalleryTabbedPalette : public QTabWidget, public KVChangeListener {
public:
    static constexpr uint16_t kAssetsMenu = 5008;
    static constexpr uint32_t kCmdImport = 33307;
    static constexpr uint32_t kCmdAddCategory = 33270;
    static constexpr uint32_t kCmdRenameCategory = 33667;
    static constexpr uint32_t kCmdRemoveCategory = 33271;
    static constexpr uint32_t kNewCategoryFlags = 0x9;
    static constexpr uint32_t kRefusesImports = 0x20;

    KVAppGalleryTabbedPalette(bool editable, bool showEmpty, QWidget* parent = nullptr);
    ~KVAppGalleryTabbedPalette() override;

    // Shows the categories among the folder's children (null: nothing).
    void SetFolderList(KVOAsset* folder);
    void ClearTabs();
    void RebuildTabs();
    KVOAsset* GetFolder() const { return m_folder.get(); }
    KVOAsset* GetCategory(int tab) const;
    KVAppPreviewPaletteWindow* GetCategoryWindow(int tab) const;
    KVOAsset* GetImportFolder();
    bool IsEditable() const { return m_editable; }

    // The category commands for the tab under the pointer (the context tab).
    bool IsCommandEnabled(uint32_t id, int contextTab) const;
    KVOAsset* AddCategory();
    // A new, empty category "New Asset Folder" under the parent as one undo step.
    static KVOAsset* CreateCategory(KVOAsset* parent);
    // Renames the tab's category; a name another category of the folder has is refused.
    bool RenameCategory(int tab, const KVString& name);
    bool RemoveCategory(int tab);

    // Asset drops on a tab: the effect the drag would get, and the move itself.
    int DragEffectAt(const QMimeData* data, int tab) const;
    bool DropOnTab(const QMimeData* data, int tab);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

    // Files from the desktop dropped on the palette go to the owner with the active category.
    using FilesDroppedHandler = std::function<bool(KVOAsset* category, const std::vector<std::string>& paths)>;
    void SetFilesDroppedHandler(FilesDroppedHandler handler) { m_onFiles = std::move(handler); }
    bool DropFiles(const std::vector<std::string>& paths);
    void SetAssetImporter(std::function<void()> importer) { m_importAssets = std::move(importer); }

    // The context menu of the editable palette for a point of the palette; null on any other.
    // Choosing an entry carries the command out for the tab under the point.
    class QMenu* PrepareContextMenu(QPoint point);
    // Carries out a category command for a tab; false when it is not enabled.
    bool RunCommand(uint32_t id, int contextTab);
    // The tab being renamed in place (-1 when none); the edit and its end.
    int GetRenamingTab() const { return m_renamingTab; }
    void StartRenaming(int tab);
    void FinishRenaming(bool accept);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool IsCategory(KVOAsset* child) const;
    void BuildTabs();
    int AddCategoryTab(KVOAsset* category);
    void PostRebuild();
    std::vector<KVRef<KVOAsset>> DraggedAssets(const QMimeData* data) const;

    bool m_editable;
    bool m_showEmpty;
    KVRef<KVOAsset> m_folder;
    std::vector<KVRef<KVOAsset>> m_categories;
    std::vector<KVRef<KVOAsset>> m_listened;
    KVOAsset* m_remembered = nullptr;
    bool m_rebuildPosted = false;
    FilesDroppedHandler m_onFiles;
    std::function<void()> m_importAssets;
    bool m_fileDrag = false;
    int m_renamingTab = -1;
    class QLineEdit* m_renameEdit = nullptr;
};
