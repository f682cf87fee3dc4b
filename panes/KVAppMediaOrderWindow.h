// The tour-media strip: the used media slots of the tour as a row of thumbnails that the user
// selects, announces, reorders, removes by dragging out, and fills from dropped pictures.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"
#include "panes/KVDroppedFiles.h"
#include "platform/ui/WindowTimers.h"

class KVActionData;
class KVOAsset;
class KVOAssetTheme;
class KVOPresentation;
class KVPresentationPointAction;
class KVAppMediaWindow;
class QMimeData;
class QScrollBar;

// A list of theme assets dragged together (the payload of an asset-array drag).
using KVAssetArray = std::vector<KVRef<KVOAsset>>;

class KVAppMediaOrderWindow : public QWidget, public KVChangeListener {
public:
    static constexpr const char* kOrderFormat = "KVMediaOrderClipboardFormat";
    static constexpr const char* kAssetArrayFormat = "KVThemeAssetArrayClipboardFormat";
    static constexpr uint32_t kTimerId = 100;
    static constexpr KVChangeCode kMediaChanged = 5600;
    // State flags.
    static constexpr uint32_t kButtonDown = 0x4;
    static constexpr uint32_t kReorderDrag = 0x8;
    static constexpr uint32_t kAcceptable = 0x20;
    static constexpr uint32_t kModifierSelect = 0x40;
    static constexpr uint32_t kDragged = 0x80;
    static constexpr uint32_t kCommitting = 0x100;
    static constexpr uint32_t kAutoScroll = 0x200;
    static constexpr uint32_t kNotifying = 0x400;
    // How a reorder drag ended.
    enum class DragEnd { Dropped, Refused, Cancelled };

    explicit KVAppMediaOrderWindow(QWidget* parent = nullptr);
    ~KVAppMediaOrderWindow() override;

    void SetPresentation(KVOPresentation* presentation, KVOAssetTheme* theme);
    void RebuildItems(bool resetScroll);
    void CalcThumbnailSize();
    void RecalcLayout(bool resetScroll);
    void UpdateScrollBar();
    void ShowMedia(int index);
    void CommitOrder();
    void DeselectAllExcept(int index);
    int CountSelected() const;
    void RedrawItem(const KVAppMediaWindow* item);
    QSize GetThumbnailSize() const { return m_thumbnail; }

    // The point action whose data are the media slots; null without one.
    KVPresentationPointAction* GetMediaAction() const;
    // The data of slot n (1-based), its title and its description; null when absent.
    KVActionData* SlotData(int n, const char16_t* suffix = u"") const;

    // Reorder drag, source side: takes the selected items out of the shown list (the start of the
    // drag picture), then settles the end: a drop into this strip was handled by OnDrop; a drop
    // refused elsewhere removes the media; a cancelled drag puts the list back as it was.
    int StartDrag(QPoint at);
    // The strip's own cursor over places that take no drop (the program's picture 543).
    static QPixmap NoDropCursor();
    bool BeginReorder();
    void EndReorder(DragEnd end);

    // Drop target side; answers are drop effects (0 none, 1 copy, 2 move).
    int OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    int OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    void OnDragLeave();
    bool OnDrop(const QMimeData* data, int effect, QPoint point);
    void UpdateInsertionMark(QPoint point);
    void UpdateAssetDropMark(QPoint point);
    KVAppMediaWindow* InsertMedia(KVOAsset* asset, int index, bool replace, bool copy);
    KVAppMediaWindow* InsertMediaArray(const KVAssetArray& assets, int index, bool copy);
    // Files from the desktop: imported into the tour's default media folder and the new pictures
    // appended; true when any came in.
    bool OnDropFiles(const std::vector<std::string>& paths);
    void SetFileImporter(KVFileImporter importer) { m_importer = std::move(importer); }
    // One auto-scroll step at the pointer (the timer's work).
    void AutoScrollStep(QPoint cursor);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

    // State for the pane and the tests.
    int GetShownCount() const { return static_cast<int>(m_shown.size()); }
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    KVAppMediaWindow* GetShownItem(int index) const;
    int GetInsertionIndex() const { return m_insertionIndex; }
    QRect GetInsertionMark() const { return m_insertionMark; }
    int GetScrollPosition() const { return m_scroll; }
    int GetContentWidth() const { return m_contentWidth; }
    uint32_t GetStateFlags() const { return m_state; }
    int GetAutoScrollMargin() const { return m_autoScrollMargin; }
    // The index of a shown item under a client point, -1 for none.
    int HitTest(QPoint point) const;
    void ScrollTo(int position);
    // Tells whether the last insertion showed the full-tour warning.
    int GetFullWarnings() const { return m_fullWarnings; }
    // Shows the full-tour warning (the owner's optional-message road); none: counted only.
    void SetWarningHandler(std::function<void(const KVString&)> handler) { m_warning = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ListenToSlots(bool listen);
    void ReadItem(KVAppMediaWindow& item, int slot);
    void EraseMark();
    void ClearHighlights(int except);
    void StopAutoScroll();
    QColor Background() const;
    bool HasMediaSource() const;
    const KVString& Prefix() const;
    // The tour's own media folder, where dropped files are imported; null without one.
    KVOAsset* DefaultMediaFolder() const;

    KVRef<KVOPresentation> m_presentation;
    KVRef<KVOAssetTheme> m_theme;
    std::vector<std::unique_ptr<KVAppMediaWindow>> m_slots;
    std::vector<KVAppMediaWindow*> m_shown;
    std::vector<KVAppMediaWindow*> m_dragged;
    std::vector<KVAppMediaWindow*> m_beforeDrag;
    QSize m_thumbnail{0, 0};
    int m_step = 8;
    int m_contentWidth = 0;
    int m_scroll = 0;
    int m_autoScrollMargin = 20;
    QSize m_lastSize;
    QPoint m_pressPoint;
    QPoint m_dragStart;
    int m_insertionIndex = -1;
    QRect m_insertionMark;
    KVRef<KVOAsset> m_draggedAsset;
    std::shared_ptr<KVAssetArray> m_draggedArray;
    int m_dropEffect = 0;
    uint32_t m_state = 0;
    bool m_themed = true;
    int m_fullWarnings = 0;
    bool m_reorderDropped = false;
    std::function<void(const KVString&)> m_warning;
    KVFileImporter m_importer = MainFrameFileImporter();
    bool m_fileDrag = false;
    QScrollBar* m_scrollBar = nullptr;
    kvp::WindowTimers m_timers;
};
