// The stage view's frame timer, painting, mapping between the view and the stage, and layout tabs.
#include "editor/KVAppThemeSampleView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>
#include <QTabBar>

#include <algorithm>
#include <chrono>

#include "assets/product/KVOPresentation.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppActMap.h"
#include "editor/KVStageCommandIds.h"
#include "editor/KVStageTextOverflow.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "presentation/actions/KVActionTransformData.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/player/KVStageMovieState.h"

namespace {

uint64_t NowMilliseconds(KVPresentationRenderer* renderer)
{
    if (renderer && renderer->GetHostCallbacks().time)
        return renderer->GetHostCallbacks().time();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace

KVAppThemeSampleView::KVAppThemeSampleView(KVPresentationDocument& document, KVStageFrame* frame,
                                           kvp::Document* frameworkDocument, QWidget* parent)
    : kvp::View(frameworkDocument, parent),
      m_document(document),
      m_frame(frame ? frame : &m_quietFrame),
      m_timers(this, [this](uint32_t id) {
          if (id == kFrameTimer)
              OnFrameTimer(NowMilliseconds(GetRenderer()));
      })
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Gallery assets are dropped onto the stage.
    setAcceptDrops(true);
    m_layoutTabs = new QTabBar(this);
    m_layoutTabs->setDrawBase(false);
    m_layoutTabs->setGeometry(0, 0, 0, 0);
    QObject::connect(m_layoutTabs, &QTabBar::currentChanged, this, [this](int index) { OnLayoutTabChanged(index); });
    setCursor(kvp::CursorById(0));
    RegisterCommands();
    RegisterEditModeCommands();
    setAcceptDrops(true);
    FillLayoutList();
    RestartFrameTimer(false);
    ConnectTextFormatState();
}

KVAppThemeSampleView::~KVAppThemeSampleView()
{
    m_timers.KillAll();
    // The text state outlives what its hooks reach.
    m_textFormat.SetHooks({});
}

KVOPresentation* KVAppThemeSampleView::GetPresentation() const
{
    return m_document.GetPresentation();
}

KVPresentationRenderer* KVAppThemeSampleView::GetRenderer() const
{
    return m_document.GetRenderer();
}

KVRect KVAppThemeSampleView::GetStageRect() const
{
    return m_document.GetStageRect();
}

KVPoint KVAppThemeSampleView::GetStageOrigin() const
{
    const KVRect& stage = m_document.GetStageRect();
    return KVPoint(stage.left, stage.top);
}

KVPoint KVAppThemeSampleView::ToStagePoint(const KVPoint& windowPoint) const
{
    const KVPoint origin = GetStageOrigin();
    return KVPoint(windowPoint.x - origin.x, windowPoint.y - origin.y);
}

bool KVAppThemeSampleView::IsPresentationPlaying() const
{
    const KVOPresentation* presentation = GetPresentation();
    return presentation &&
           (presentation->GetStateFlags() & (KVPresentation::kStateAutoMode | KVPresentation::kStatePlaying)) != 0;
}

bool KVAppThemeSampleView::ShowsLayoutPoint() const
{
    return GetPresentation() && GetPresentation()->ShowsLayoutPoint();
}

bool KVAppThemeSampleView::PlaybackShowsLayoutPoint() const
{
    return GetPresentation() && GetPresentation()->PlaybackShowsLayoutPoint();
}

// ---- frame timer ----

void KVAppThemeSampleView::RestartFrameTimer(bool recalculate)
{
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        m_timers.KillTimer(kFrameTimer);
        const int64_t interval = renderer->GetFramePeriod();
        m_ticksPerIdle = interval == 0 ? 25 : static_cast<int32_t>(128 / interval);
        m_idleCountdown = m_ticksPerIdle;
        m_timers.SetTimer(kFrameTimer, static_cast<uint32_t>(std::max<int64_t>(interval, 5)));
        if (m_flags & kPlaying)
            renderer->Play();
        else
            renderer->Pause(true);
    }
    if (recalculate)
        RecalcStageLayout();
}

void KVAppThemeSampleView::RecalcStageLayout()
{
    if (m_ownsStageRect)
        EnsureStageRect();
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        const KVRect stage = GetStageRect();
        renderer->SetViewRect(KVRect(0, 0, stage.Width(), stage.Height()));
        renderer->RedrawAll();
    }
    update();
}

void KVAppThemeSampleView::OnFrameTimer(uint64_t now)
{
    if (m_flags & kLayoutEditing)
        return;
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer || (renderer->GetFlags() & KVRenderer::kPaused) || (m_flags & kPlainDrag) || (m_flags & kGestureMask))
        return;
    m_dirtyRect = renderer->Tick(now, true);
    if (m_dirtyRect.IsEmpty())
        return;
    KVRect rect = m_dirtyRect;
    rect.right += 1;
    rect.bottom += 1;
    InvalidateWindowRect(rect);
    renderer->SetFlag(KVRenderer::kListChanged, false);
    if (m_ticksPerIdle != 0 && --m_idleCountdown < 1) {
        m_idleCountdown = m_ticksPerIdle;
        m_frame->RunIdleUpdate();
    }
}

void KVAppThemeSampleView::InvalidateWindowRect(KVRect rect)
{
    if (rect.IsEmpty())
        return;
    const KVPoint origin = GetStageOrigin();
    rect.OffsetRect(origin.x, origin.y);
    update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void KVAppThemeSampleView::RepaintMovieEvent(const KVRect& dirty)
{
    m_dirtyRect = dirty;
    InvalidateWindowRect(dirty);
}

void KVAppThemeSampleView::DrawOnce()
{
    // A draw without advancing time.
    if (KVPresentationRenderer* renderer = GetRenderer())
        renderer->DrawInvalid();
}

// ---- painting ----

void KVAppThemeSampleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect clip = event->rect();
    const KVRect stage = GetStageRect();
    const QRect stageRect(stage.left, stage.top, stage.Width(), stage.Height());
    // The background outside the stage.
    const QColor background = GetToolbarColor();
    for (const QRect& part : QRegion(clip).subtracted(stageRect))
        painter.fillRect(part, background);

    KVPresentationRenderer* renderer = GetRenderer();
    // While its movie is rebuilt the stage keeps what it showed.
    if (!renderer || (m_flags & kLayoutEditing) || !(renderer->GetFlags() & kMovieReadyFlag))
        return;
    const KVPoint origin(stage.left, stage.top);
    // A paused engine does not tick: what changed since its last drawing (a new stage size, a
    // rebuilt stop) is drawn now, or a stale or never-drawn surface would show.
    if (renderer->GetFlags() & KVRenderer::kPaused)
        renderer->DrawInvalid();
    // The surface is painted straight from the engine's memory, only the part that needs it.
    const QRect area = clip.intersected(stageRect).translated(-origin.x, -origin.y);
    if (!area.isEmpty()) {
        painter.save();
        painter.translate(origin.x, origin.y);
        kvp::PaintSurface(painter, renderer->GetRasterizer().GetOutput(), area, false);
        painter.restore();
    }
    m_dirtyRect.SetEmpty();

    if (!IsPresentationPlaying() || PlaybackShowsLayoutPoint()) {
        KVRenderActionDisplayObject* selected = GetSelectedClip();
        if (selected && !(m_flags & kTransformEditing))
            UpdateSelectionBounds();
        if (selected || (m_flags & kTransformEditing)) {
            painter.save();
            painter.setClipRect(stageRect);
            DrawSelection(painter, origin);
            painter.restore();
        }
        painter.save();
        painter.setClipRect(stageRect);
        DrawCutTextMarks(painter, origin);
        painter.restore();
        if (!(m_dropHighlight == KVRect::Unset()) && !m_dropHighlight.IsEmpty()) {
            // The container under a media drag, outlined so that it shows on any colour.
            painter.save();
            painter.setClipRect(stageRect);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            QPen pen(QColor(0x80, 0x80, 0x80));
            pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(m_dropHighlight.left + origin.x, m_dropHighlight.top + origin.y,
                             m_dropHighlight.Width() - 1, m_dropHighlight.Height() - 1);
            painter.restore();
        }
    }
    DrawStageFrame(painter, stageRect);
    if (IsAtActOwnStop())
        DrawActOwnStopHint(painter, stageRect);
}

void KVAppThemeSampleView::DrawStageFrame(QPainter& painter, const QRect& stageRect)
{
    // One pixel around the stage: sunk into the look's face, or plain black without the look.
    const QRect frame = stageRect.adjusted(-1, -1, 1, 1);
    uint32_t topLeft = 0, bottomRight = 0;
    if (!m_frame->GetStageFrameColors(topLeft, bottomRight))
        topLeft = bottomRight = 0;
    auto colour = [](uint32_t ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); };
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width() - 1, 1), colour(topLeft));
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height() - 1), colour(topLeft));
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), colour(bottomRight));
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), colour(bottomRight));
}

void KVAppThemeSampleView::DrawCutTextMarks(QPainter& painter, const KVPoint& origin)
{
    KVPresentationRenderer* renderer = GetRenderer();
    KVRenderActionMovieClip* root = renderer ? renderer->GetPresentationClip() : nullptr;
    if (!root)
        return;
    // The edited text may fill a box grown for editing: its one mark sits where its box will end.
    std::vector<KVRect> cut = KVStageTextOverflow::FindCutFields(*root, m_textFormat.GetEditedField());
    if (!m_editedBoxOnStage.IsEmpty() && IsEditedTextCut())
        cut.push_back(m_editedBoxOnStage);
    for (const KVRect& bounds : cut) {
        const KVRect box = renderer->StageRectToWindow(bounds);
        const QRect mark = CutTextMarkRect(QRect(box.left + origin.x, box.top + origin.y, box.Width(), box.Height()));
        // A plus in a red square, inside the box's bottom-right corner: more text than is shown.
        painter.fillRect(mark, QColor(0xD0, 0, 0));
        painter.setPen(QPen(Qt::white, 2));
        const QPoint centre = mark.center();
        painter.drawLine(centre.x() - 3, centre.y(), centre.x() + 3, centre.y());
        painter.drawLine(centre.x(), centre.y() - 3, centre.x(), centre.y() + 3);
    }
}

QRect KVAppThemeSampleView::CutTextMarkRect(const QRect& box)
{
    constexpr int kSize = 11;
    const int size = std::min({kSize, box.width(), box.height()});
    return QRect(box.right() - size + 1, box.bottom() - size + 1, size, size);
}

bool KVAppThemeSampleView::IsEditedTextCut()
{
    KVRenderActionTextField* field = m_textFormat.GetEditedField();
    return field && (KVStageTextOverflow::IsCut(*field) || KVStageTextOverflow::IsCutBy(*field, m_editedBox));
}

void KVAppThemeSampleView::DrawActOwnStopHint(QPainter& painter, const QRect& stageRect)
{
    // As tall as the wrapped text needs; above the stage when there is room, else along the
    // stage's top edge.
    const QString hint = QString::fromUtf8(ActOwnStopHint());
    const QRect textArea(0, 0, stageRect.width() - 12, 10000);
    const int height = painter.fontMetrics().boundingRect(textArea, Qt::AlignCenter | Qt::TextWordWrap, hint).height() + 8;
    QRect band(stageRect.left(), stageRect.top() - height - 2, stageRect.width(), height);
    if (band.top() < 0)
        band.moveTop(stageRect.top());
    painter.save();
    painter.fillRect(band, QColor(255, 250, 215));
    painter.setPen(QColor(90, 70, 0));
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    painter.drawText(band.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, hint);
    painter.restore();
}

void KVAppThemeSampleView::DrawSelection(QPainter& painter, const KVPoint& origin)
{
    QPolygonF outline;
    for (const KVFloatPoint& p : m_windowHandlePoints)
        outline << QPointF(p.x + origin.x, p.y + origin.y);
    const bool handles = (m_flags & kTransformEditing) && !(m_flags & kGestureMask);
    if (!handles) {
        QPen pen(QColor(0x80, 0x80, 0xFF));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
        return;
    }
    const QColor colour = (m_flags & kPlacementCopy) ? QColor(0, 0xFF, 0) : QColor(0xFF, 0, 0);
    painter.setPen(QPen(colour));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline);
    painter.setBrush(Qt::white);
    for (const KVFloatPoint& p : m_windowHandlePoints) {
        const int x = static_cast<int>(p.x) + origin.x;
        const int y = static_cast<int>(p.y) + origin.y;
        painter.drawEllipse(QRect(x - 3, y - 3, 6, 6));
    }
}

// ---- layout ----

void KVAppThemeSampleView::EnsureStageRect()
{
    // The frame around the document places the stage; until one does, the view centres it above
    // the toolbar. A stage placed by anyone else is left alone from then on.
    const KVRect& placed = m_document.GetStageRect();
    if (m_ownsStageRect && !(placed == m_ownStageRect))
        m_ownsStageRect = false;
    if (!m_ownsStageRect && !placed.IsEmpty() && placed.Width() > 0)
        return;
    m_ownsStageRect = true;
    const KVPoint size = m_document.GetStageSize();
    const int tabs = m_layoutTabs->count() > 1 ? m_layoutTabs->sizeHint().height() : 0;
    const int left = std::max(0, (width() - size.x) / 2);
    const int top = tabs + std::max(0, (height() - tabs - kToolbarHeight - size.y) / 2);
    const KVRect stage(left, top, left + size.x, top + size.y);
    m_ownStageRect = stage;
    if (!(stage == m_document.GetStageRect()))
        m_document.SetStageRect(stage);
}

void KVAppThemeSampleView::resizeEvent(QResizeEvent* event)
{
    kvp::View::resizeEvent(event);
    m_layoutTabs->setGeometry(0, 0, width(), m_layoutTabs->count() > 1 ? m_layoutTabs->sizeHint().height() : 0);
    EnsureStageRect();
    PlaceToolbar();
    if (m_actMap)
        m_actMap->setGeometry(ActMapArea());
    if (GetRenderer()) {
        if (m_flags & kTransformEditing)
            UpdateSelectionBounds();
        RecalcStageLayout();
    }
}

void KVAppThemeSampleView::FillLayoutList()
{
    if (m_flags & kRefillingTabs)
        return;
    m_flags |= kRefillingTabs;
    while (m_layoutTabs->count() > 0)
        m_layoutTabs->removeTab(0);
    KVOPresentation* presentation = GetPresentation();
    KVPresentationLayoutList* layouts = presentation ? presentation->GetLayoutList() : nullptr;
    if (layouts && layouts->GetCount() >= 2) {
        m_layoutTabs->setEnabled(true);
        int active = 0;
        int index = 0;
        for (KVPOSITION pos = layouts->GetHeadPosition(); pos; ++index) {
            KVPresentationLayout* layout = layouts->GetNextLayout(pos);
            m_layoutTabs->addTab(QString::fromStdString(layout->GetName().ToUtf8()));
            if (layout == presentation->GetPresentationLayout())
                active = index;
        }
        m_layoutTabs->setCurrentIndex(active);
    } else {
        m_layoutTabs->setEnabled(false);
    }
    m_layoutTabs->setGeometry(0, 0, width(), m_layoutTabs->count() > 1 ? m_layoutTabs->sizeHint().height() : 0);
    m_flags &= ~kRefillingTabs;
}

void KVAppThemeSampleView::OnLayoutTabChanged(int index)
{
    KVOPresentation* presentation = GetPresentation();
    if ((m_flags & kRefillingTabs) || !presentation || index < 0)
        return;
    if (PlaybackShowsLayoutPoint()) {
        OnStopPlayback();
        EndEditing(true, true);
    }
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    // The document makes the tab's variation the one edited and played; its stage, lists and
    // these tabs (refilled) follow, once the tab bar has finished its own change.
    QMetaObject::invokeMethod(
        this, [this, index] { m_document.GetHost().SetCurrentVariation(index); }, Qt::QueuedConnection);
}

int64_t KVAppThemeSampleView::OnPrivateMessage(const kvp::PrivateMessage& message)
{
    if (const int64_t handled = OnSceneMessage(message))
        return handled;
    // The application became active: imported source files may have changed meanwhile.
    if (message.message == kMsgActivateApp) {
        if (message.wParam)
            m_document.CheckChangedSources();
        return 0;
    }
    return message.message == 0x404 || message.message == 0x603 ? 1 : 0;
}

// ---- the stage ----

void KVAppThemeSampleView::OnPresentationChanged()
{
    m_selectedActorPath.Empty();
    m_selectedAction = nullptr;
    CloseHandleGroup();
    m_flags &= ~(kTransformEditing | kPlacementCopy | kSoundTools | kCategoryShown | kGestureMask | kGestureActive);
    m_transformData = nullptr;
    m_transformAction = nullptr;
    m_transformStop = nullptr;
    m_activeHandle = 0;
    FillLayoutList();
    PlaceToolbar();
    RecalcStageLayout();
    RefreshStage(true);
}

void KVAppThemeSampleView::EndStageEditing(bool resetRibbon, bool deselect)
{
    EndEditing(resetRibbon, false);
    if (deselect)
        SelectActor(nullptr, false, true, true);
    update();
}

bool KVAppThemeSampleView::FinishPendingEdit()
{
    bool any = false;
    if (m_flags & kTextEditing) {
        EndTextEditing(true, KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere));
        any = true;
    }
    if (m_flags & kSoundTools) {
        EndEditing(false, false);
        m_flags &= ~kSoundTools;
        any = true;
    }
    if (m_flags & kTransformEditing) {
        EndTransformEdit();
        any = true;
    }
    if (any)
        update();
    return any;
}

void KVAppThemeSampleView::RefreshStage(bool relayout)
{
    KVPresentationRenderer* renderer = GetRenderer();
    KVOPresentation* presentation = GetPresentation();
    if (renderer && presentation && !IsPresentationPlaying()) {
        kvp::WaitCursor wait;
        KVPresentationPlayback(*presentation, *renderer).BuildScene(true);
        renderer->RedrawAll();
        if (m_flags & kTransformEditing)
            UpdateSelectionBounds();
    }
    // Stops added or moved through while the map shows must show on it.
    if (relayout && (m_flags & kLayoutEditing) && m_actMap)
        m_actMap->LayoutActMap(true, false);
    update();
}

KVRenderActionDisplayObject* KVAppThemeSampleView::UpdateActorSnapshots(int32_t actorId)
{
    KVPresentationRenderer* renderer = GetRenderer();
    KVOPresentation* presentation = GetPresentation();
    if (!renderer || !presentation)
        return nullptr;
    kvp::WaitCursor wait;
    if (actorId != -1)
        presentation->InvalidateSnapshots(actorId, true);
    KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
    return actorId != -1 ? renderer->FindClipByInstanceID(actorId) : nullptr;
}
