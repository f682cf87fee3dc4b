// The act map: mode switch, drawing, hit-testing, panning and the act commands.
#include "editor/KVAppActMap.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

#include "core/undo/KVUndoManager.h"
#include "core/util/KVModule.h"
#include "document/model/KVPresentationDocument.h"
#include "assets/product/KVOPresentation.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/SurfaceImage.h"
#include "platform/ui/VisualManager.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

using namespace kvactmap;

namespace {

const QColor kBackground(0xF0, 0xF0, 0xF0);
const QColor kActMapDarkShadow(0x69, 0x69, 0x69);
const QColor kCurrentStop(0x80, 0xC0, 0x80);
const QColor kOwnStopCurrent(0x50, 0x50, 0x50);
const QColor kOwnStopTint(0xE4, 0xA0, 0xA0);  // 0xA0A0E4 as a Windows colour value

KVRect Grown(const KVRect& r, int by)
{
    if (r.left == kKVRectUnset)
        return r;
    return KVRect(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

KVRect Moved(const KVRect& r, const KVPoint& by)
{
    if (r.left == kKVRectUnset)
        return r;
    return KVRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

QRect ToQ(const KVRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void Blend(QPainter& p, const KVRect& r, QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    p.fillRect(ToQ(r), colour);
}

QImage ProgramPicture(uint32_t id)
{
    const auto bytes = LoadResourceData(FindResourceHandle(id, u"PNG"), u"PNG", id);
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return QImage();
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture at the height, its width in proportion; null when either is missing.
QImage ScaledToHeight(const QImage& picture, int height)
{
    if (picture.isNull() || height <= 0)
        return QImage();
    return picture.scaledToHeight(height, Qt::SmoothTransformation);
}

} // namespace

KVAppActMap::KVAppActMap(KVPresentationDocument* document, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_arrowPicture(ProgramPicture(kArrowPicture)),
      m_stripPicture(ProgramPicture(kStripPicture))
{
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

KVAppActMap::~KVAppActMap() = default;

KVPresentation* KVAppActMap::Tour() const
{
    return m_document ? m_document->GetPresentation() : nullptr;
}

bool KVAppActMap::IsThemeLoading() const
{
    return !m_document || !m_document->GetTheme();
}

void KVAppActMap::EnterLayoutEditMode()
{
    if (m_layoutEditing || !Tour())
        return;
    kvp::WaitCursor wait;
    TakeMissingSnapshots();
    LayoutActMap(false, true);
    const KVPoint centre = Tour()->GetEditorPoint();
    m_origin = ClampOrigin(KVPoint(width() / 2 - centre.x, height() / 2 - centre.y), m_limits);
    m_flags |= kZoomToMap;
    m_zoomFrames = 0;
    for (const ZoomFrame& frame : ZoomFrames(true)) {
        (void)frame;
        ++m_zoomFrames;
        repaint();
    }
    m_flags &= ~kZoomToMap;
    m_layoutEditing = true;
    update();
}

void KVAppActMap::EnterPointEditMode()
{
    if (!m_layoutEditing)
        return;
    m_flags |= kZoomToStage;
    m_zoomFrames = 0;
    for (const ZoomFrame& frame : ZoomFrames(false)) {
        (void)frame;
        ++m_zoomFrames;
        repaint();
    }
    m_flags &= ~kZoomToStage;
    m_layoutEditing = false;
    update();
}

void KVAppActMap::LayoutActMap(bool repaint, bool rebuildThumbnails)
{
    KVPresentation* tour = Tour();
    if (!tour)
        return;
    const KVPoint size = tour->GetActThumbnailSize();
    if (size.x == 0 || size.y == 0)
        tour->UpdateActThumbnailSize();
    tour->UpdateActThumbnails(!rebuildThumbnails);
    KVPoint minimum(INT32_MAX, INT32_MAX);
    KVPoint maximum(INT32_MIN, INT32_MIN);
    tour->ArrangeActMap(minimum, maximum);
    m_limits = ComputePanLimits(width(), height(), maximum.x == INT32_MIN ? 0 : maximum.x);
    // The arrow half the root act's height high, the markers' strip 120 % of it.
    if (KVPresentationLayout* root = tour->GetPresentationLayout()) {
        const KVRect r = root->GetPlacedRect();
        const int h = r.bottom - r.top;
        m_arrow = ScaledToHeight(m_arrowPicture, h / 2);
        m_strip = ScaledToHeight(m_stripPicture, h * 120 / 100);
    }
    // Rectangles move when the map is arranged again.
    if (m_selectedAct) {
        const KVRect frame = m_selectedAct->GetUnionRect();
        m_selectionFrame = Grown(frame, 4);
    } else {
        m_selectionFrame = KVRect();
    }
    m_hoverFrame = KVRect();
    if (repaint)
        update();
}

void KVAppActMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutActMap(false, false);
    m_origin = ClampOrigin(m_origin, m_limits);
}

KVRect KVAppActMap::ActRect(const KVPresentationLayout* act) const
{
    return act ? Moved(act->GetPlacedRect(), m_origin) : KVRect();
}

KVRect KVAppActMap::StopRect(const KVPresentationLayout* act, int stop) const
{
    KVPresentationPoint* point = act ? act->GetChildAt(stop) : nullptr;
    if (!point)
        return KVRect();
    const KVRect r = ActRect(act);
    const KVRect& b = point->GetBounds();
    return KVRect(r.left + b.left, r.top + b.top, r.left + b.right, r.top + b.bottom);
}

void KVAppActMap::SetSelectedAct(KVPresentationLayout* act)
{
    m_selectedAct = act;
    m_selectionFrame = act ? Grown(act->GetUnionRect(), 4) : KVRect();
    update();
}

void KVAppActMap::ClearSelection()
{
    m_selectedAct = nullptr;
    m_selectionFrame = KVRect();
}

bool KVAppActMap::HitTestAct(KVPresentationLayout* act, const KVPoint& p)
{
    const KVRect r = act->GetPlacedRect();
    if (Contains(r, p)) {
        m_hoveredAct = act;
        m_hoveredSection = act->GetSection();
        m_hoveredActRect = r;
    }
    if (act->GetParentLayout() && Contains(InsertBeforeZone(r), p)) {
        m_hoveredAct = act;
        m_hoveredSubtreeRect = act->GetUnionRect();
        m_hoveredStop = nullptr;
        m_hoveredStopIndex = -1;
        m_flags |= kInsertBeforeZone;
        return true;
    }
    if (!act->GetCascadeLayout() && Contains(NextActZone(r), p)) {
        m_hoveredAct = act;
        m_hoveredSection = act->GetSection();
        m_hoveredActRect = r;
        m_hoveredSubtreeRect = r;
        m_flags |= kNextActZone;
        return true;
    }
    if (act->GetCascadeLayout() && HitTestAct(act->GetCascadeLayout(), p))
        return true;
    for (int i = 0; i < act->GetChildCount(); ++i) {
        KVPresentationPoint* stop = act->GetChildAt(i);
        const KVRect& b = stop->GetBounds();
        if (Contains(KVRect(r.left + b.left, r.top + b.top, r.left + b.right, r.top + b.bottom), p)) {
            m_hoveredAct = act;
            m_hoveredSection = act->GetSection();
            m_hoveredActRect = r;
            m_hoveredStop = stop;
            m_hoveredStopIndex = i;
            return true;
        }
        if (KVPresentationLayoutList* branches = act->GetNestedLayouts(stop)) {
            for (KVPOSITION pos = branches->GetHeadPosition(); pos;) {
                if (HitTestAct(branches->GetNextLayout(pos), p))
                    return true;
            }
        }
    }
    return false;
}

void KVAppActMap::HitTestActMap(QPoint point)
{
    KVPresentationSection* previousSection = m_hoveredSection;
    const KVPresentationPoint* previousStop = m_hoveredStop;
    const uint32_t previousZones = m_flags & (kNextActZone | kInsertBeforeZone);
    m_hoveredAct = nullptr;
    m_hoveredSection = nullptr;
    m_hoveredActRect = KVRect();
    m_hoveredSubtreeRect = KVRect();
    m_hoveredStop = nullptr;
    m_hoveredStopIndex = -1;
    m_flags &= ~(kNextActZone | kInsertBeforeZone);
    KVPresentation* tour = Tour();
    if (!tour || !tour->GetPresentationLayout())
        return;
    HitTestAct(tour->GetPresentationLayout(), KVPoint(point.x() - m_origin.x, point.y() - m_origin.y));
    KVRect frame;
    if (m_hoveredSubtreeRect.left != kKVRectUnset)
        frame = Grown(m_hoveredSubtreeRect, 4);
    else if (m_hoveredSection)
        frame = Grown(m_hoveredActRect, 4);
    // The hover frame, the darkened stop and the zone highlights follow the pointer at once.
    const bool frameChanged = frame.left != m_hoverFrame.left || frame.top != m_hoverFrame.top ||
                              frame.right != m_hoverFrame.right || frame.bottom != m_hoverFrame.bottom;
    if (frameChanged || m_hoveredStop != previousStop ||
        (m_flags & (kNextActZone | kInsertBeforeZone)) != previousZones) {
        m_hoverFrame = frame;
        repaint();
    }
    if (m_hoveredSection != previousSection) {
        setToolTip(m_hoveredSection ? QString::fromStdString(m_hoveredSection->GetName().ToUtf8()) : QString());
    }
}

void KVAppActMap::mouseMoveEvent(QMouseEvent* event)
{
    if (!Tour() || !m_layoutEditing)
        return;
    const QPoint at = event->position().toPoint();
    if (!m_pressed) {
        HitTestActMap(at);
        setCursor(m_hoveredAct || m_hoveredStop ? kvp::CursorById(324) : QCursor(Qt::ArrowCursor));
        return;
    }
    // The act's name would only be in the way while the button is held.
    if (!toolTip().isEmpty())
        setToolTip(QString());
    const QPoint offset = at - m_press;
    if (!m_dragging && (std::abs(offset.x()) > 3 || std::abs(offset.y()) > 3))
        m_dragging = true;
    if (!m_dragging)
        return;
    if (!m_hoveredAct && !m_hoveredSection) {
        const KVPoint origin =
            ClampOrigin(KVPoint(m_originAtPress.x + offset.x(), m_originAtPress.y + offset.y()), m_limits);
        if (origin.x != m_origin.x || origin.y != m_origin.y) {
            m_origin = origin;
            Tour()->SetEditorPoint(KVPoint(width() / 2 - m_origin.x, height() / 2 - m_origin.y));
            update();
        }
        setCursor(kvp::CursorById(326));
    } else if (m_hoveredAct && !IsThemeLoading() && m_selectedAct) {
        DragSelectedAct(at);
    }
}

void KVAppActMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Tour() || !m_layoutEditing)
        return;
    const QPoint at = event->position().toPoint();
    HitTestActMap(at);
    m_press = at;
    m_originAtPress = m_origin;
    m_pressed = true;
    if (m_hoveredAct || m_hoveredSection) {
        m_selectedAct = m_hoveredAct;
        const KVRect r = m_hoveredSubtreeRect.left != kKVRectUnset ? m_hoveredSubtreeRect : m_hoveredActRect;
        m_selectionFrame = Grown(r, 4);
    } else {
        setCursor(kvp::CursorById(326));
    }
    update();
}

void KVAppActMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    if (!m_dragging) {
        if (m_hoveredAct && m_hoveredStop) {
            if (m_hoveredStopIndex == 0 && m_hoveredAct == m_selectedAct && !m_selectedAct->GetParentLayout())
                QApplication::beep();
            else
                ChangeScene(m_hoveredAct, m_hoveredStopIndex == 0 ? nullptr : m_hoveredStop);
        } else if (!m_hoveredAct && !m_hoveredSection) {
            ClearSelection();
            update();
        }
    }
    m_pressed = false;
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

void KVAppActMap::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_layoutEditing && m_leave)
        m_leave();
}

void KVAppActMap::ChangeScene(KVPresentationLayout* act, KVPresentationPoint* stop)
{
    KVUndoGroup group(u"Change Scene");
    Tour()->SetCurrentLayoutPoint(act, stop);
    if (m_document)
        m_document->GetHost().RefreshStage();
    update();
}

void KVAppActMap::contextMenuEvent(QContextMenuEvent* event)
{
    if (!Tour() || !m_layoutEditing)
        return;
    HitTestActMap(event->pos());
    QMenu menu(this);
    const bool actMenu = m_hoveredStop || (m_hoveredSection && (m_flags & kNextActZone)) ||
                         (m_hoveredAct && (m_flags & kInsertBeforeZone));
    QAction* insert = nullptr;
    QAction* remove = nullptr;
    if (actMenu) {
        insert = menu.addAction(QStringLiteral("Insert New Act"));
        insert->setEnabled(IsCommandEnabled(kInsertNewAct));
        remove = menu.addAction(QStringLiteral("Remove Selected Act"));
        remove->setEnabled(IsCommandEnabled(kRemoveSelectedAct));
    } else {
        // Nothing handles this command: it shows disabled.
        menu.addAction(QStringLiteral("Add Presentation Variation"))->setEnabled(false);
    }
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen == insert)
        RunCommand(kInsertNewAct);
    else if (chosen && chosen == remove)
        RunCommand(kRemoveSelectedAct);
}

void KVAppActMap::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && m_selectedAct && m_layoutEditing)
        DeleteSelectedAct();
    else
        QWidget::keyPressEvent(event);
}

bool KVAppActMap::IsCommandEnabled(uint32_t command) const
{
    if (!Tour())
        return false;
    if (command == kInsertNewAct)
        return (m_hoveredStop && m_hoveredStopIndex != 0) || (m_hoveredSection && (m_flags & kNextActZone)) ||
               (m_hoveredAct && (m_flags & kInsertBeforeZone) && m_hoveredAct->GetParentLayout());
    if (command == kRemoveSelectedAct)
        return m_hoveredAct && m_hoveredAct->GetParentLayout();
    return false;
}

bool KVAppActMap::RunCommand(uint32_t command)
{
    if (!IsCommandEnabled(command))
        return false;
    if (command == kInsertNewAct)
        OnInsertNewAct();
    else
        OnRemoveSelectedAct();
    return true;
}

void KVAppActMap::OnInsertNewAct()
{
    KVPresentation* tour = Tour();
    if (!tour)
        return;
    KVString name;
    if (m_hoveredSection && m_hoveredAct && (m_flags & kNextActZone)) {
        name.Format(u"Add Next Act \"%s\" to Act \"%s\"", u"New Act", m_hoveredAct->GetName().GetString());
        KVUndoGroup group(name.GetString());
        KVPresentationSection* section = tour->CreateSection();
        LinkLayoutActors(m_hoveredAct->CreateCascadeLayout(section));
        m_flags &= ~kNextActZone;
    } else if (m_hoveredAct && m_hoveredAct->GetParentLayout() && (m_flags & kInsertBeforeZone)) {
        KVPresentationLayout* parent = m_hoveredAct->GetParentLayout();
        name.Format(u"Add Next Act \"%s\" to Act \"%s\"", u"New Act", parent->GetName().GetString());
        KVUndoGroup group(name.GetString());
        KVPresentationSection* section = tour->CreateSection();
        LinkLayoutActors(parent->CreateCascadeLayout(section));
        m_flags &= ~kInsertBeforeZone;
    } else if (m_hoveredAct && m_hoveredStop) {
        name.Format(u"Add Act: \"%s\"", u"New Section");
        KVUndoGroup group(name.GetString());
        KVPresentationSection* section = tour->CreateSection();
        LinkLayoutActors(m_hoveredAct->CreateNestedLayout(m_hoveredStop, section));
    } else {
        return;
    }
    AfterStructureChange();
}

void KVAppActMap::OnRemoveSelectedAct()
{
    KVPresentation* tour = Tour();
    KVPresentationLayout* act = m_hoveredAct;
    if (!tour || !act || !act->GetParentLayout())
        return;
    kvp::WaitCursor wait;
    KVPresentationLayout* parent = act->GetParentLayout();
    {
        KVString name;
        name.Format(u"Delete Act: \"%s\"", act->GetName().GetString());
        KVUndoGroup group(name.GetString());
        const bool current = tour->IsCurrentInLayout(act);
        parent->RemoveNestedLayout(act, true);
        if (current)
            tour->SetCurrentLayoutPoint(parent, nullptr);
        if (act == m_selectedAct)
            ClearSelection();
    }
    m_hoveredAct = nullptr;
    m_hoveredStop = nullptr;
    m_hoveredSection = nullptr;
    tour->RebuildPlayback(nullptr, nullptr, 0);
    AfterStructureChange();
}

void KVAppActMap::DeleteSelectedAct()
{
    KVPresentation* tour = Tour();
    KVPresentationLayout* act = m_selectedAct;
    if (!tour || !act || !act->GetParentLayout())
        return;
    {
        KVString name;
        name.Format(u"Delete Act: \"%s\"", act->GetName().GetString());
        KVUndoGroup group(name.GetString());
        if (tour->GetCurrentLayout() == act)
            tour->SetCurrentLayoutPoint(act->GetParentLayout(), nullptr);
        tour->RemoveLayout(act);
    }
    ClearSelection();
    m_hoveredAct = nullptr;
    m_hoveredStop = nullptr;
    m_hoveredSection = nullptr;
    m_dropAct = nullptr;
    m_dropStop = nullptr;
    m_draggedAct = nullptr;
    LayoutActMap(true, true);
}

void KVAppActMap::TakeMissingSnapshots()
{
    if (m_document && m_document->GetRenderer() && Tour())
        KVPresentationPlayback(*Tour(), *m_document->GetRenderer()).UpdateSnapshots();
}

void KVAppActMap::LinkLayoutActors(KVPresentationLayout* layout)
{
    if (auto* tour = dynamic_cast<KVOPresentation*>(Tour()); tour && layout)
        tour->RemoveActorsAtLayoutStart(layout, true);
}

void KVAppActMap::AfterStructureChange()
{
    TakeMissingSnapshots();
    LayoutActMap(true, true);
}

const kvp::VisualManager& KVAppActMap::Look() const
{
    static const kvp::VisualManager kDefaultLook;
    const kvp::VisualManager* look = m_look ? m_look() : nullptr;
    return look ? *look : kDefaultLook;
}

QRect KVAppActMap::ArrowRect(int centreX, int centreY) const
{
    return QRect(centreX - m_arrow.width() / 2, centreY - m_arrow.height() / 2, m_arrow.width(), m_arrow.height());
}

void KVAppActMap::DrawArrow(QPainter& p, int centreX, int centreY)
{
    if (!m_arrow.isNull())
        p.drawImage(ArrowRect(centreX, centreY).topLeft(), m_arrow);
}

void KVAppActMap::DrawMarkerColumn(QPainter& p, int top, const QRect& arrow)
{
    if (m_strip.isNull())
        return;
    // Strips end to end from the act's middle until one reaches below the arrow's top; the
    // arrow's own place stays clear, so the column ends at it.
    p.save();
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(arrow)), Qt::IntersectClip);
    const int step = m_strip.height();
    int y = top;
    while (y + step < arrow.top()) {
        p.drawImage(arrow.left(), y, m_strip);
        y += step;
    }
    p.drawImage(arrow.left(), y, m_strip);
    p.restore();
}

void KVAppActMap::DrawActTree(QPainter& p, KVPresentationLayout* act)
{
    const KVRect r = ActRect(act);
    const int h = r.bottom - r.top;
    const int midY = (r.top + r.bottom) / 2;
    if (!act->GetParentLayout())
        DrawArrow(p, r.left - h / 4, midY);
    if (KVPresentationLayout* next = act->GetCascadeLayout()) {
        DrawArrow(p, r.right + h / 4, midY);
        DrawActTree(p, next);
    }
    for (int i = 0; i < act->GetChildCount(); ++i) {
        KVPresentationPoint* stop = act->GetChildAt(i);
        KVPresentationLayoutList* branches = act->GetNestedLayouts(stop);
        if (!branches)
            continue;
        for (KVPOSITION pos = branches->GetHeadPosition(); pos;) {
            KVPresentationLayout* branch = branches->GetNextLayout(pos);
            const KVRect b = ActRect(branch);
            const int arrowX = b.left - h / 4;
            const int arrowY = b.top + h / 2;
            DrawArrow(p, arrowX, arrowY);
            DrawMarkerColumn(p, midY, ArrowRect(arrowX, arrowY));
            DrawActTree(p, branch);
        }
    }
    if (ToQ(r).intersects(rect())) {
        const KVMemoryDIB& thumbnail = act->GetActStrip();
        const QImage picture = kvp::CopySurface(thumbnail);
        if (!picture.isNull())
            p.drawImage(ToQ(r), picture);
        else
            p.fillRect(ToQ(r), Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(ToQ(r));
        Blend(p, StopRect(act, 0), kOwnStopTint, 128);
    }
}

QImage KVAppActMap::RenderPicture()
{
    QImage picture(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(picture.rect(), kBackground);
    KVPresentation* tour = Tour();
    if (!tour || !tour->GetPresentationLayout())
        return picture;
    // The selected and the hovered act stand on ribbon-button faces of the look.
    auto frame = [&](const KVRect& r, kvp::VisualManager::ButtonFace face) {
        if (r.left == kKVRectUnset || r.IsEmpty())
            return;
        Look().DrawRibbonButtonFace(p, ToQ(Moved(r, m_origin)), face);
    };
    frame(m_selectionFrame, kvp::VisualManager::ButtonFace::Pressed);
    frame(m_hoverFrame, kvp::VisualManager::ButtonFace::Highlighted);
    DrawActTree(p, tour->GetPresentationLayout());
    // The drop target stop, or the hovered one (not the root's own stop).
    if (m_dropAct && m_dropStop) {
        Blend(p, StopRect(m_dropAct, m_dropStopIndex), kActMapDarkShadow, 128);
    } else if (m_hoveredAct && m_hoveredStop && !(m_hoveredStopIndex == 0 && !m_hoveredAct->GetParentLayout())) {
        Blend(p, StopRect(m_hoveredAct, m_hoveredStopIndex), kActMapDarkShadow, 128);
    }
    // The current stop.
    if (KVPresentationLayout* current = tour->GetCurrentLayout()) {
        KVPresentationPoint* point = tour->GetCurrentPoint();
        int index = 0;
        for (int i = 1; i < current->GetChildCount(); ++i) {
            if (current->GetChildAt(i) == point)
                index = i;
        }
        Blend(p, StopRect(current, index), index == 0 ? kOwnStopCurrent : kCurrentStop, 128);
    }
    // The insertion zone of the hovered act, or of the drop target during a drag.
    KVPresentationLayout* zoneAct = m_dropAct ? m_dropAct : m_hoveredAct;
    if (zoneAct && (m_flags & (kNextActZone | kInsertBeforeZone))) {
        const KVRect r = ActRect(zoneAct);
        const int h = r.bottom - r.top;
        const KVRect zone = (m_flags & kNextActZone) ? NextActZone(r) : InsertBeforeZone(r);
        Blend(p, zone, kActMapDarkShadow, 128);
        // After the act the arrow stands in the zone's middle; before it, one arrow further left.
        const int centreX = (m_flags & kNextActZone) ? r.right + h / 4 : r.left - h / 4 - m_arrow.width();
        DrawArrow(p, centreX, (r.top + r.bottom) / 2);
    }
    if ((m_flags & kBesideZone) && m_dropAct) {
        const KVRect r = ActRect(m_dropAct);
        const int h = r.bottom - r.top;
        p.fillRect(ToQ(KVRect(r.left, r.top - h / 5 + 3, r.right, r.top - 3)), Qt::black);
    }
    return picture;
}

void KVAppActMap::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    if (!m_document) {
        painter.fillRect(rect(), kBackground);
        return;
    }
    const QImage picture = RenderPicture();
    if (m_flags & (kZoomToMap | kZoomToStage)) {
        // An animation frame: the map faded in over the background.
        const std::vector<ZoomFrame> frames = ZoomFrames((m_flags & kZoomToMap) != 0);
        const ZoomFrame frame = frames[static_cast<size_t>(std::clamp<int>(m_zoomFrames - 1, 0, static_cast<int>(frames.size()) - 1))];
        painter.fillRect(rect(), kBackground);
        painter.setOpacity(frame.opacity);
        painter.drawImage(0, 0, picture);
        // The stage picture shrinks into (or grows out of) the map, centred in the stage area.
        KVPresentationRenderer* renderer = m_document->GetRenderer();
        const QImage stage = renderer ? kvp::CopySurface(renderer->GetRasterizer().GetOutput()) : QImage();
        if (!stage.isNull()) {
            const QSize size(static_cast<int>(stage.width() * frame.scale), static_cast<int>(stage.height() * frame.scale));
            const QRect area(0, 0, width(), std::max(0, height() - 50));
            QRect target(QPoint(0, 0), size);
            target.moveCenter(area.center());
            painter.setOpacity(frame.opacity > 0.0 ? 1.0 - frame.opacity : 1.0);
            painter.drawImage(target, stage);
            painter.setPen(Qt::black);
            painter.drawRect(target.adjusted(-1, -1, 0, 0));
        }
        return;
    }
    painter.drawImage(0, 0, picture);
}
