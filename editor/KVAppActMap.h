// The act map: the tour's acts as thumbnails with their stops, next acts joined by arrows and
// branches hanging below their stops; panning, selecting, inserting, removing and dragging acts.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "editor/KVActMapGeometry.h"

class KVPresentation;
class KVPresentationDocument;
class KVPresentationLayout;
class KVPresentationPoint;
class KVPresentationSection;
class QMimeData;
namespace kvp {
class VisualManager;
}

class KVAppActMap : public QWidget {
public:
    static constexpr uint32_t kInsertNewAct = 33392;
    static constexpr uint32_t kRemoveSelectedAct = 33393;
    // Act-map flags.
    static constexpr uint32_t kZoomToMap = 0x10;
    static constexpr uint32_t kZoomToStage = 0x20;
    static constexpr uint32_t kNextActZone = 0x100;
    static constexpr uint32_t kInsertBeforeZone = 0x200;
    static constexpr uint32_t kBesideZone = 0x400;
    static constexpr uint32_t kDraggedOut = 0x800;
    // Drop effects and key state of the drag and drop.
    static constexpr uint32_t kEffectNone = 0, kEffectCopy = 1, kEffectMove = 2, kEffectLink = 4;
    static constexpr uint32_t kKeyShift = 4, kKeyControl = 8;
    // The warning bit of the branch rule.
    static constexpr uint32_t kBranchWarning = 0x10;

    explicit KVAppActMap(KVPresentationDocument* document, QWidget* parent = nullptr);
    ~KVAppActMap() override;
    KVAppActMap(const KVAppActMap&) = delete;
    KVAppActMap& operator=(const KVAppActMap&) = delete;

    // The mode switch with its zoom animation; the frames drawn are counted.
    void EnterLayoutEditMode();
    void EnterPointEditMode();
    bool IsLayoutEditing() const { return m_layoutEditing; }
    int GetZoomFramesDrawn() const { return m_zoomFrames; }

    void LayoutActMap(bool repaint, bool rebuildThumbnails);
    // The look whose ribbon-button faces mark the selected and the hovered act; without one (or
    // when it answers null) the toolkit's default look.
    void SetLookSource(std::function<const kvp::VisualManager*()> look) { m_look = std::move(look); }
    static constexpr uint32_t kArrowPicture = 411;
    static constexpr uint32_t kStripPicture = 413;
    void HitTestActMap(QPoint point);
    bool IsCommandEnabled(uint32_t command) const;
    bool RunCommand(uint32_t command);
    void OnInsertNewAct();
    void OnRemoveSelectedAct();
    void DeleteSelectedAct();

    // The drop side (also called by the toolkit's drag events). `dragged` is a section dragged in
    // from the act strip, or null with the map's own act drag running.
    uint32_t OnActMapDragOver(KVPresentationSection* section, bool ownAct, uint32_t keyState, QPoint point);
    void OnActMapDragLeave();
    bool OnActMapDrop(KVPresentationSection* section, bool ownAct, uint32_t effect, QPoint point);
    // Starts the drag of the selected act; true when it ran.
    bool DragSelectedAct(QPoint point);
    // Ends an own act drag as the toolkit reported it: a release outside with no effect deletes
    // the act; a cancel changes nothing.
    void FinishActDrag(uint32_t effect, bool cancelled);
    // A library asset dragged over a stop other than an act's own: the stop becomes current and
    // the map hands over to the stage (true), where the asset can be dropped.
    bool OnActMapAssetDragOver(QPoint point);
    // Called to return to the stage: a double click, or an asset taken to a stop.
    void SetLeaveHandler(std::function<void()> leave) { m_leave = std::move(leave); }
    // The drag picture of the selected act for a press point, and its hot spot.
    struct DragPicture {
        QPixmap picture;
        QPoint hotSpot;
    };
    DragPicture MakeDragPicture(QPoint press);
    // The act the map's own drag carries (none ends it).
    void SetDraggedAct(KVPresentationLayout* act);

    KVPoint GetOrigin() const { return m_origin; }
    const kvactmap::PanLimits& GetPanLimits() const { return m_limits; }
    uint32_t GetFlags() const { return m_flags; }
    KVPresentationLayout* GetHoveredAct() const { return m_hoveredAct; }
    KVPresentationPoint* GetHoveredStop() const { return m_hoveredStop; }
    KVPresentationLayout* GetSelectedAct() const { return m_selectedAct; }
    void SetSelectedAct(KVPresentationLayout* act);
    KVPresentationLayout* GetDropTargetAct() const { return m_dropAct; }
    KVPresentationPoint* GetDropTargetStop() const { return m_dropStop; }
    // The act's rectangle and a stop's, in view coordinates.
    KVRect ActRect(const KVPresentationLayout* act) const;
    KVRect StopRect(const KVPresentationLayout* act, int stop) const;
    QImage RenderPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    KVPresentation* Tour() const;
    bool HitTestAct(KVPresentationLayout* act, const KVPoint& p);
    bool HitTestDropAct(KVPresentationLayout* act, const KVPoint& p, bool branch, KVPresentationSection* section,
                        bool ownAct);
    void HitTestDropTarget(QPoint point, KVPresentationSection* section, bool ownAct);
    void DrawActTree(class QPainter& p, KVPresentationLayout* act);
    // The scaled arrow picture centred on the point.
    void DrawArrow(class QPainter& p, int centreX, int centreY);
    // The column of marker pictures from an act's middle down to a branch's arrow.
    void DrawMarkerColumn(class QPainter& p, int top, const QRect& arrow);
    QRect ArrowRect(int centreX, int centreY) const;
    const kvp::VisualManager& Look() const;
    void ChangeScene(KVPresentationLayout* act, KVPresentationPoint* stop);
    void ClearSelection();
    void AfterStructureChange();
    void TakeMissingSnapshots();
    // Removes the actors standing where a newly linked act starts (when the tour asks for it).
    void LinkLayoutActors(KVPresentationLayout* layout);
    KVPresentationSection* SectionFromMime(const QMimeData* mime) const;
    bool IsThemeLoading() const;

    KVPresentationDocument* m_document = nullptr;
    uint32_t m_flags = 0;
    bool m_layoutEditing = false;
    int m_zoomFrames = 0;
    KVPoint m_origin;
    kvactmap::PanLimits m_limits;

    KVPresentationLayout* m_hoveredAct = nullptr;
    KVPresentationSection* m_hoveredSection = nullptr;
    KVRect m_hoveredActRect;
    KVRect m_hoveredSubtreeRect;
    KVPresentationPoint* m_hoveredStop = nullptr;
    int m_hoveredStopIndex = -1;
    KVPresentationLayout* m_selectedAct = nullptr;
    KVRect m_selectionFrame;
    KVRect m_hoverFrame;

    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_press;
    KVPoint m_originAtPress;

    KVPresentationLayout* m_draggedAct = nullptr;
    KVPresentationSection* m_draggedSection = nullptr;
    KVPresentationLayout* m_dropAct = nullptr;
    KVPresentationPoint* m_dropStop = nullptr;
    int m_dropStopIndex = -1;
    // A library asset dragged over the map, held while the drag lasts.
    std::shared_ptr<void> m_draggedAsset;
    std::function<void()> m_leave;
    std::function<const kvp::VisualManager*()> m_look;
    // The arrow and marker pictures as the program carries them, and scaled to the map's acts.
    QImage m_arrowPicture;
    QImage m_stripPicture;
    QImage m_arrow;
    QImage m_strip;
};
