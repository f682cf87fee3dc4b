// The timeline: the current stop's actions as bars in time, one row per actor and per action,
// with retiming, restacking, the actor toggles, the name-column splitter and the two deletes.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "core/undo/KVChangeListener.h"
#include "editor/KVTimelineGeometry.h"

class KVPresentation;
class KVPresentationDocument;
class KVPresentationElementState;
class KVPresentationPointAction;
class KVPresentationState;
class QLabel;
class QScrollBar;
class QTimer;

class KVAppTimeline : public QWidget, public KVChangeListener {
public:
    // Commands of the timeline.
    static constexpr uint32_t kDeleteSequenceAction = 33339;
    static constexpr uint32_t kDeleteActor = 33221;
    // State flags.
    static constexpr uint32_t kTimingDrag = 0x1;
    static constexpr uint32_t kSplitterDrag = 0x10;
    static constexpr uint32_t kStackingDrag = 0x80;
    static constexpr uint32_t kAutoScrolling = 0x2000;
    static constexpr uint32_t kSplitterMoved = 0x8000;
    static constexpr uint32_t kLengthStale = 0x10000;
    static constexpr uint32_t kStackingMoved = 0x100000;
    static constexpr uint32_t kNotifying = 0x200000;
    // Actor flags of the presentation.
    static constexpr uint32_t kActorHidden = 1;
    static constexpr uint32_t kActorLocked = 2;
    static constexpr uint32_t kActorMaster = 4;

    enum HoverKind { kHoverNone = 0, kHoverBar = 1, kHoverRow = 2, kHoverHide = 3, kHoverLock = 4, kHoverMaster = 5 };

    // What the pointer is over, and the timeline's selection.
    struct Selection {
        double time = 0.0;
        double start = 0.0;
        double duration = 0.0;
        bool onBar = false;
        KVPresentationElementState* element = nullptr;
        int32_t actorId = -1;
        KVPresentationPointAction* action = nullptr;
        int actionNumber = -1;
        QRect bar;
        bool actorSelected = false;
        bool hide = false;
        bool lock = false;
        bool master = false;
    };

    // Attaches to the document's presentation (none without a document).
    explicit KVAppTimeline(KVPresentationDocument* document, QWidget* parent = nullptr);
    ~KVAppTimeline() override;
    KVAppTimeline(const KVAppTimeline&) = delete;
    KVAppTimeline& operator=(const KVAppTimeline&) = delete;

    void SetPresentation(KVPresentation* presentation);
    KVPresentation* GetPresentation() const { return m_presentation; }
    // Title, rows and picture again from the model.
    void Rebuild();
    void SelectAction(KVPresentationPointAction* action, bool notify);
    // The stage selected (or, with -1, deselected) an actor.
    void SetSelectedActor(int32_t actorId);
    void SetCurrentTime(double seconds);
    void SetLength(double seconds);

    // Hit test at a client point; true when an action or an actor row was hit.
    bool HitTest(QPoint point, Selection& record);
    bool IsCommandEnabled(uint32_t command) const;
    bool RunCommand(uint32_t command);
    void OnDeleteSequenceAction();
    void OnDeleteActor();
    // One tick of the auto-scroll timer of a timing drag.
    void OnAutoScrollTick();

    // The picture as painted (without the scroll bars).
    QImage RenderPicture();

    const QString& GetTitle() const { return m_title; }
    double GetLength() const { return m_length; }
    double GetCurrentTime() const { return m_currentTime; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetNameWidth() const { return m_nameWidth; }
    int GetBarLeft() const { return m_nameWidth + kvtimeline::kGap; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowsTop() const { return kvtimeline::kRulerHeight + 1; }
    int GetHScroll() const { return m_hScroll; }
    int GetVScroll() const { return m_vScroll; }
    void SetHScroll(int position);
    uint32_t GetFlags() const { return m_flags; }
    int GetAutoScrollStep() const { return m_autoScrollStep; }
    const Selection& GetSelection() const { return m_selection; }
    int GetHoverKind() const { return m_hoverKind; }
    const QString& GetToolTipTitle() const { return m_tipTitle; }
    const QString& GetToolTipText() const { return m_tipText; }
    const QString& GetInformationText() const { return m_infoText; }
    int32_t GetTargetActor() const { return m_targetActor; }
    // The bar of an action in client coordinates (empty when it has no row).
    QRect BarOf(const KVPresentationPointAction* action) const;
    // The client rectangle of the actor's row (empty when it has none).
    QRect ActorRowOf(int32_t actorId) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Row {
        KVPresentationElementState* element = nullptr;
        KVPresentationPointAction* action = nullptr;  // none for the actor's own row
        int index = 0;
        kvtimeline::BarSpan span;
        bool last = false;  // the actor's last row
    };

    void AttachState();
    void DetachState();
    void RefreshTitle();
    void RebuildRows();
    void Relayout();
    void SetSelection(const Selection& record, bool notify);
    void ClearSelection(bool notify);
    bool IsPlaying() const;
    bool IsLocked(int32_t actorId) const;
    bool RowSelected(const Row& row) const;
    QRect RowRect(int index) const;
    QRect SplitterZone() const;
    QRect BarRect(const Row& row) const;
    void MoveBar(int dx);
    void UpdateHover(const Selection& record, QPoint point);
    void FinishDrag();
    void ShowInformation(bool show);
    QString LabelOf(const KVPresentationPointAction* action) const;
    void PaintRuler(class QPainter& p, int lengthX);
    void PaintNames(class QPainter& p);
    void PaintBars(class QPainter& p, int lengthX);

    KVPresentation* m_presentation = nullptr;
    KVPresentationState* m_state = nullptr;
    QString m_title;
    double m_length = 0.0;
    double m_currentTime = 0.0;
    int m_contentWidth = 0;
    int m_hScroll = 0;
    int m_vScroll = 0;
    int m_nameWidth = kvtimeline::kDefaultNameWidth;
    int m_rowHeight = 16;
    uint32_t m_flags = kLengthStale;
    std::vector<Row> m_rows;
    Selection m_selection;

    QPoint m_press;
    QPoint m_grab;
    int32_t m_draggedActor = -1;
    int32_t m_targetActor = -1;
    int m_targetY = 0;
    int m_autoScrollStep = 0;
    double m_dragStart = 0.0;
    double m_dragDuration = 0.0;
    int m_hoverKind = kHoverBar;
    QString m_tipTitle;
    QString m_tipText;
    QString m_infoText;
    QRect m_splitterAtPress;
    int m_splitterOffset = 0;

    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QTimer* m_autoScroll = nullptr;
    QLabel* m_info = nullptr;
    QImage m_toggles;
};
