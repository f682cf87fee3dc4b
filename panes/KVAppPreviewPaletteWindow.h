// The preview palette: the assets of one asset folder as a grid of thumbnail cells that the
// user selects (click, Ctrl, Shift) and drags, alone or several at once.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"
#include "panes/KVDroppedFiles.h"
#include "platform/ui/PrivateMessage.h"

class KVAppPreviewWindow;
class KVOAsset;
class KVOAssetTheme;
class QMenu;
class QScrollBar;

class KVAppPreviewPaletteWindow : public QWidget, public KVChangeListener {
public:
    static constexpr const char* kAssetArrayFormat = "KVThemeAssetArrayClipboardFormat";

    explicit KVAppPreviewPaletteWindow(QWidget* parent = nullptr);
    ~KVAppPreviewPaletteWindow() override;

    void SetAssetFolder(KVOAsset* folder);
    // A folder among a folder's children is a category of its own, never a cell.
    static bool IsAssetFolder(const KVOAsset* asset);
    // The theme's players of media, which the gallery does not offer on their own.
    static bool IsMediaPlayerElement(const KVOAsset& asset);
    // The folder's children that get cells, in list order.
    std::vector<KVOAsset*> GetShownAssets() const;
    KVOAsset* GetAssetFolder() const { return m_folder.get(); }
    virtual QSize GetThumbnailSize() const { return m_thumbnail; }
    void SetEditable(bool editable) { m_editable = editable; }
    void SetShowHint(bool show) { m_showHint = show; }

    // Selection by a click on a cell with the key modifiers; the number of selected cells.
    int SelectCell(KVAppPreviewWindow* cell, Qt::KeyboardModifiers keys);
    void DeselectAll();
    int CountSelected() const;
    // Drags the selected cells' assets as one asset array; the drop effect.
    int DoDragDrop();
    // Tells the owner which asset is the single selection (null: none or several).
    void AnnounceSelection();
    void SetSelectionHandler(std::function<void(KVOAsset*)> handler) { m_onSelect = std::move(handler); }
    // The assets of the selected cells, in cell order.
    std::vector<KVOAsset*> GetSelectedAssets() const;

    // The palette's own category command: "Remove Asset Category" for an empty shown folder.
    static constexpr uint32_t kCmdRemoveCategory = 33271;
    bool CanRemoveShownFolder() const;
    bool RemoveShownFolder();

    // The source commands of a cell's menu over the selection: the main frame is asked to remove
    // or update the sources of the selected cells' assets when the clicked cell is selected,
    // else the clicked cell's alone. The answers are the counts the commands report.
    static constexpr uint16_t kAssetsMenu = 5008;
    static constexpr uint32_t kCmdImport = 33307;
    int RemoveSelectedSources(KVAppPreviewWindow* clicked);
    int UpdateSelectedSources(KVAppPreviewWindow* clicked);
    // How requests reach the main frame (by default posted to it).
    void SetFrameMessenger(std::function<void(kvp::PrivateMessage)> messenger) { m_toFrame = std::move(messenger); }
    void SendToFrame(kvp::PrivateMessage message) const;
    void SetAssetImporter(std::function<void()> importer) { m_importAssets = std::move(importer); }
    // The editable palette's menu (null on another); choosing an entry carries it out.
    QMenu* PrepareContextMenu();

    void RebuildCells();
    void RecalcThumbnailSize();
    void Layout();
    void ScrollTo(int position);

    int GetCellCount() const { return m_cellCount; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetScrollPosition() const { return m_scroll; }
    int GetContentHeight() const { return m_contentHeight; }
    KVAppPreviewWindow* GetCell(int index) const;

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ScrollBarWidth() const;

    KVRef<KVOAsset> m_folder;
    KVRef<KVOAssetTheme> m_theme;
    std::vector<std::unique_ptr<KVAppPreviewWindow>> m_cells;
    // The scroll position each folder was left at, kept for returning to it.
    std::map<const KVOAsset*, int> m_folderScroll;
    int m_cellCount = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_contentHeight = 0;
    int m_scroll = 0;
    QSize m_thumbnail{130, 130};
    QSize m_lastSize;
    bool m_editable = false;
    bool m_showHint = true;
    std::function<void(KVOAsset*)> m_onSelect;
    std::function<void(kvp::PrivateMessage)> m_toFrame;
    std::function<void()> m_importAssets = MainFrameAssetImporter();
    QScrollBar* m_scrollBar = nullptr;
};
