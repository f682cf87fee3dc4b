// The stop strip: the stops of the presentation's current layout as a column or a row of stop
// panes, following the current stop; a click on a pane takes the stage to that stop.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "core/undo/KVChangeListener.h"
#include "core/undo/KVRef.h"

class KVAppPresentationPointWindow;
class KVChangeObject;
class KVPresentation;
class KVPresentationLayout;
class QScrollBar;

// True while the undo manager applies an undo or a redo.
bool IsUndoOrRedoRunning();

class KVAppPresentationPointPreviewWindow : public QWidget, public KVChangeListener {
public:
    // Room for a row of thumbnails below the stage, or a column beside it, when first docked.
    QSize sizeHint() const override { return {250, 190}; }
    // Room for one row (or column) of thumbnails a person can still tell apart: a pane docked in
    // a small or scaled window is squeezed no further.
    QSize minimumSizeHint() const override;
    static constexpr int kMinimumThumbnail = 48;
    static constexpr KVChangeCode kDeferredRebuild = 8100;

    explicit KVAppPresentationPointPreviewWindow(QWidget* parent = nullptr);
    ~KVAppPresentationPointPreviewWindow() override;

    bool SetPresentation(KVPresentation* presentation, KVChangeObject* second);
    bool UpdateLayout();
    QSize GetThumbnailSize() const { return m_thumbnail; }
    bool IsVertical() const { return m_vertical; }
    int GetShownStopCount() const { return m_shownCount; }
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    KVAppPresentationPointWindow* GetPane(int index) const;
    int GetScrollPosition() const { return m_scroll; }
    int GetContentExtent() const { return m_extent; }
    int GetRebuildCount() const { return m_rebuilds; }

    void RebuildPanes();
    void LayoutPanes();
    void UpdateSelection();
    void ScrollTo(int position);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HidesStopZero() const;
    void CountStops();
    void CalcThumbnailSize();
    void ScrollIntoView(KVAppPresentationPointWindow* pane);

    KVRef<KVPresentation> m_presentation;
    KVRef<KVPresentationLayout> m_layout;
    KVChangeObject* m_second = nullptr;
    std::vector<std::unique_ptr<KVAppPresentationPointWindow>> m_panes;
    int m_shownCount = 0;
    QSize m_thumbnail{1, 1};
    int m_extent = 0;
    int m_scroll = 0;
    bool m_vertical = true;
    int m_rebuilds = 0;
    QScrollBar* m_verticalBar = nullptr;
    QScrollBar* m_horizontalBar = nullptr;
};
