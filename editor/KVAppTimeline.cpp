// The timeline window: rows, bars, ruler and the editing gestures on them.
#include "editor/KVAppTimeline.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "assets/product/KVOPresentation.h"
#include "platform/ui/Cursors.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationState.h"

using namespace kvtimeline;

namespace {

constexpr KVChangeCode kSelectActionChange = 7000;
constexpr KVChangeCode kSelectActorChange = 7001;
constexpr KVChangeCode kDeleteActorChange = 7002;

// The system 3-D colours this program paints with.
const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kShadow(0xA0, 0xA0, 0xA0);
const QColor kDark(0x69, 0x69, 0x69);
const QColor kLight(0xE3, 0xE3, 0xE3);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kText(0, 0, 0);
const QColor kWindow(0xFF, 0xFF, 0xFF);

QString FromKV(const KVString& text)
{
    return QString::fromStdString(text.ToUtf8());
}

QString Loaded(uint32_t id, const char* fallback)
{
    KVString text;
    if (text.LoadString(id) && !text.IsEmpty())
        return FromKV(text);
    return QString::fromUtf8(fallback);
}

QColor FromWindowsColour(int32_t value)
{
    switch (value) {
    case kButtonShadow:
        return kShadow;
    case kButtonFace:
        return kFace;
    case kDarkShadow:
        return kDark;
    default:
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
}

void Sunken(QPainter& p, const QRect& r)
{
    p.setPen(kShadow);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(kHighlight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

struct DefaultLabel {
    uint32_t id;
    const char* text;
};
constexpr DefaultLabel kLabels[] = {
    {800, "Undefined"},
    {801, "Add Actor"},
    {802, "Remove Actor"},
    {803, "Emphasize Content"},
    {804, "De-emphasize Content"},
    {805, "Exchange Content"},
    {806, "Add Content"},
    {807, "Remove Content"},
    {808, "Transform Actor"},
    {820, "Add Sound"},
    {821, "Apply Remove Sound Action"},
    {822, "Apply Modify Sound Volume Action"},
    {823, "Apply Modify Sound Balance Action"},
    {824, "Apply Modify Sound Transform Action"},
};

struct TipText {
    const char* title;
    const char* text;
};
constexpr TipText kTips[] = {
    {"", ""},
    {"Action Timing", "Click and drag the action timing horizontally to adjust when the action begins to play."},
    {"Actor Stacking",
     "Click and drag the selected actor vertically to change the front to back stacking order of actors on the stage."},
    {"Hide Actor", "Click this button to hide the selected actor to help aid editing."},
    {"Lock Actor", "Click this button to lock this actor from accidental editing on the stage."},
    {"Master Layout Actor", "Click this button to set this actor as a Master Layout actor that will stay on the "
                            "stage throughout the presentation - or until removed."},
};

QFont SmallFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    return font;
}

QFont TextFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

} // namespace

KVAppTimeline::KVAppTimeline(KVPresentationDocument* document, QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_rowHeight = QFontMetrics(TextFont()).height() + 4;
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    QObject::connect(m_hBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_hScroll = value;
        update();
    });
    QObject::connect(m_vBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_vScroll = value;
        update();
    });
    m_hBar->setSingleStep(50);
    m_vBar->setSingleStep(14);
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(100);
    QObject::connect(m_autoScroll, &QTimer::timeout, this, [this] { OnAutoScrollTick(); });
    m_info = new QLabel(this, Qt::ToolTip);
    m_info->setFont(SmallFont());
    if (document)
        SetPresentation(document->GetPresentation());
    SetCurrentTime(0.0);
}

KVAppTimeline::~KVAppTimeline()
{
    SetPresentation(nullptr);
}

void KVAppTimeline::SetPresentation(KVPresentation* presentation)
{
    if (presentation == m_presentation)
        return;
    if (m_presentation) {
        DetachState();
        m_presentation->RemoveListener(this);
        if (auto* tour = dynamic_cast<KVOPresentation*>(m_presentation))
            tour->SetTimelineScroll(m_nameWidth);
        m_length = 0.0;
    }
    m_presentation = presentation;
    ClearSelection(false);
    if (m_presentation) {
        m_presentation->AddListener(this);
        if (auto* tour = dynamic_cast<KVOPresentation*>(m_presentation)) {
            if (tour->GetTimelineScroll() != m_nameWidth && tour->GetTimelineScroll() > 0)
                m_nameWidth = tour->GetTimelineScroll();
        }
        AttachState();
    } else {
        SetLength(0.0);
    }
    RefreshTitle();
    RebuildRows();
    Relayout();
    update();
}

void KVAppTimeline::AttachState()
{
    DetachState();
    m_state = m_presentation ? m_presentation->GetCurrentState() : nullptr;
    if (m_state) {
        SetLength(m_state->GetTotalDuration() / 1000.0);
        m_state->AddListener(this);
    }
}

void KVAppTimeline::DetachState()
{
    if (m_state)
        m_state->RemoveListener(this);
    m_state = nullptr;
}

void KVAppTimeline::SetLength(double seconds)
{
    if (!m_presentation) {
        m_length = 0.0;
        m_contentWidth = 0;
        m_flags |= kLengthStale;
        Relayout();
        update();
        return;
    }
    if (seconds == m_length && !(m_flags & kLengthStale))
        return;
    m_length = seconds;
    m_currentTime = std::min(m_currentTime, m_length);
    m_contentWidth = ContentWidth(seconds);
    m_flags &= ~kLengthStale;
    Relayout();
    update();
}

void KVAppTimeline::SetCurrentTime(double seconds)
{
    seconds = std::max(0.0, seconds);
    if (seconds != m_currentTime) {
        const int x = static_cast<int>(std::trunc(kPixelsPerSecond * seconds));
        const int visible = std::max(0, width() - m_vBar->sizeHint().width() - GetBarLeft());
        if (x < m_hScroll || x > m_hScroll + visible)
            SetHScroll(ClampScroll(x - visible / 2, m_contentWidth, visible));
        m_currentTime = seconds;
        update();
    }
    m_infoText = QString::asprintf("Current Time: %.2f sec.", seconds);
}

void KVAppTimeline::SetHScroll(int position)
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_hScroll = ClampScroll(position, m_contentWidth, std::max(0, width() - s - GetBarLeft()));
    m_hBar->blockSignals(true);
    m_hBar->setValue(m_hScroll);
    m_hBar->blockSignals(false);
    update();
}

void KVAppTimeline::RefreshTitle()
{
    m_title.clear();
    if (!m_presentation || !m_presentation->GetCurrentState())
        return;
    KVPresentationPoint* point = m_presentation->GetCurrentPoint();
    if (!point) {
        m_title = QStringLiteral("**Undefined Point**");
        return;
    }
    const KVString name = point->GetName();
    if (!name.IsEmpty())
        m_title = FromKV(name);
    else
        m_title = QStringLiteral("Scene: %1").arg(m_presentation->GetCurrentPointIndex() + 1);
}

void KVAppTimeline::Rebuild()
{
    RefreshTitle();
    RebuildRows();
    update();
}

void KVAppTimeline::RebuildRows()
{
    m_rows.clear();
    if (!m_state)
        return;
    for (const auto& element : m_state->GetElements()) {
        Row actor;
        actor.element = element.get();
        actor.index = static_cast<int>(m_rows.size());
        const auto& actions = element->GetActions().GetActions();
        actor.last = actions.empty();
        bool first = true;
        for (const KVPresentationPointAction* action : actions) {
            const BarSpan span = ActionBarSpan(action->GetStartTime(), action->GetDuration());
            actor.span.x1 = first ? span.x1 : std::min(actor.span.x1, span.x1);
            actor.span.x2 = first ? span.x2 : std::max(actor.span.x2, span.x2);
            first = false;
        }
        m_rows.push_back(actor);
        for (KVPresentationPointAction* action : actions) {
            Row row;
            row.element = element.get();
            row.action = action;
            row.index = static_cast<int>(m_rows.size());
            row.span = ActionBarSpan(action->GetStartTime(), action->GetDuration());
            m_rows.push_back(row);
        }
        if (!actions.empty())
            m_rows.back().last = true;
    }
    // The length stays put during a timing drag, so that the scrolled range does not shrink under it.
    if (m_state && !(m_flags & kTimingDrag)) {
        const double length = m_state->GetTotalDuration() / 1000.0;
        if (length != m_length)
            SetLength(length);
    }
    Relayout();
}

void KVAppTimeline::Relayout()
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cx = width();
    const int cy = height();
    m_hBar->setGeometry(0, cy - s, cx - s, s);
    m_vBar->setGeometry(cx - s, 0, s, cy - s);
    const int barWidth = cx - s - GetBarLeft();
    const bool hVisible = m_presentation && barWidth < m_contentWidth;
    m_hBar->blockSignals(true);
    if (hVisible) {
        m_hBar->setRange(0, std::max(0, m_contentWidth - barWidth + 1));
        m_hBar->setPageStep(std::max(1, barWidth));
        m_hScroll = ClampScroll(m_hScroll, m_contentWidth, barWidth);
        m_hBar->setValue(m_hScroll);
    } else {
        m_hScroll = 0;
    }
    m_hBar->blockSignals(false);
    m_hBar->setVisible(hVisible);
    const int rowsHeight = cy - s - GetRowsTop();
    const int total = (m_rowHeight + 1) * static_cast<int>(m_rows.size()) + 2;
    const bool vVisible = m_presentation && !m_rows.empty() && rowsHeight < total;
    m_vBar->blockSignals(true);
    if (vVisible) {
        m_vBar->setRange(0, std::max(0, total - rowsHeight + 1));
        m_vBar->setPageStep(std::max(1, rowsHeight));
        m_vScroll = ClampScroll(m_vScroll, total, rowsHeight);
        m_vBar->setValue(m_vScroll);
    } else {
        m_vScroll = 0;
    }
    m_vBar->blockSignals(false);
    m_vBar->setVisible(vVisible);
}

void KVAppTimeline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

bool KVAppTimeline::IsPlaying() const
{
    return m_presentation && (m_presentation->GetStateFlags() & (KVPresentation::kStateAutoMode | KVPresentation::kStatePlaying));
}

bool KVAppTimeline::IsLocked(int32_t actorId) const
{
    return m_presentation && m_presentation->TestAssetFlags(actorId, kActorLocked);
}

QRect KVAppTimeline::RowRect(int index) const
{
    const int y = (m_rowHeight + 1) * index - m_vScroll + GetRowsTop();
    return QRect(QPoint(0, y), QPoint(width(), y + m_rowHeight));
}

QRect KVAppTimeline::SplitterZone() const
{
    return QRect(m_nameWidth - kSplitterWidth, 0, kSplitterWidth, height());
}

QRect KVAppTimeline::BarRect(const Row& row) const
{
    const QRect r = RowRect(row.index);
    const int origin = GetBarLeft() - m_hScroll;
    // Read from the action each time, so that undo and redo show at once.
    const BarSpan span = row.action ? ActionBarSpan(row.action->GetStartTime(), row.action->GetDuration()) : row.span;
    return QRect(QPoint(origin + span.x1, r.top()), QPoint(origin + span.x2, r.bottom()));
}

QRect KVAppTimeline::BarOf(const KVPresentationPointAction* action) const
{
    for (const Row& row : m_rows) {
        if (row.action == action)
            return BarRect(row);
    }
    return {};
}

QRect KVAppTimeline::ActorRowOf(int32_t actorId) const
{
    for (const Row& row : m_rows) {
        if (!row.action && row.element->GetActorID() == actorId)
            return RowRect(row.index);
    }
    return {};
}

bool KVAppTimeline::HitTest(QPoint point, Selection& record)
{
    const bool stacking = (m_flags & kStackingDrag) != 0;
    const int x = point.x();
    const int y = point.y();
    const int w = m_nameWidth;
    if (stacking) {
        for (const Row& row : m_rows) {
            if (row.action)
                continue;
            const QRect r = RowRect(row.index);
            int bottom = r.bottom();
            // The actor's block of rows: its own and its actions'.
            for (const Row& other : m_rows) {
                if (other.element == row.element)
                    bottom = std::max(bottom, RowRect(other.index).bottom());
            }
            if (y >= r.top() && y <= bottom) {
                if (row.element->GetActorID() != m_targetActor || r.top() != m_targetY) {
                    m_targetActor = row.element->GetActorID();
                    m_targetY = r.top();
                    update();
                }
                return true;
            }
        }
        const int bottom = m_rows.empty() ? GetRowsTop() : RowRect(m_rows.back().index).bottom() + 1;
        if (m_targetActor != -1 || m_targetY != bottom) {
            m_targetActor = -1;
            m_targetY = bottom;
            update();
        }
        return false;
    }
    record = Selection();
    record.time = PointerTime(x, GetBarLeft(), m_hScroll);
    for (const Row& row : m_rows) {
        const QRect r = RowRect(row.index);
        const bool inRow = y >= r.top() && y <= r.bottom();
        const int32_t actorId = row.element->GetActorID();
        if (!row.action) {
            if (!inRow)
                continue;
            const RowZone zone = ActorRowZone(x, w);
            if (zone == RowZone::Splitter)
                return false;
            record.element = row.element;
            record.actorId = actorId;
            record.actorSelected = !IsLocked(actorId);
            record.hide = zone == RowZone::Hide;
            record.lock = zone == RowZone::Lock;
            record.master = zone == RowZone::Master;
            return true;
        }
        if (IsLocked(actorId) || !inRow)
            continue;
        if (x >= w - 8 && x <= w)
            return false;
        const QRect bar = BarRect(row);
        record.element = row.element;
        record.actorId = actorId;
        record.action = row.action;
        record.actionNumber = row.index;
        record.bar = bar;
        if (bar.contains(point)) {
            record.onBar = true;
            record.start = row.action->GetStartTime() / 1000.0;
            record.duration = row.action->GetDuration() / 1000.0;
            m_grab = point - bar.topLeft();
        }
        return true;
    }
    return false;
}

void KVAppTimeline::SetSelection(const Selection& record, bool notify)
{
    m_selection = record;
    if (record.onBar && record.action) {
        m_infoText = QString::asprintf("Start: %.2f sec.  End: %.2f sec.  Duration: %.2f sec.", record.start,
                                       record.start + record.duration, record.duration);
    }
    if (!notify)
        return;
    m_flags |= kNotifying;
    if (record.action || record.actorId == -1)
        NotifyGlobalChange(kSelectActionChange, reinterpret_cast<KVChangeArg>(record.action));
    else
        NotifyGlobalChange(kSelectActorChange, static_cast<KVChangeArg>(record.actorId));
    m_flags &= ~kNotifying;
}

void KVAppTimeline::ClearSelection(bool notify)
{
    SetSelection(Selection(), notify);
}

void KVAppTimeline::SelectAction(KVPresentationPointAction* action, bool notify)
{
    if (m_flags & kNotifying)
        return;
    if (m_selection.action != action || (action == nullptr && m_selection.actorId != -1)) {
        Selection record;
        if (action) {
            for (const Row& row : m_rows) {
                if (row.action != action)
                    continue;
                record.element = row.element;
                record.actionNumber = row.index;
                record.bar = BarRect(row);
            }
            record.action = action;
            record.actorId = action->GetActorInstanceID();
            record.start = action->GetStartTime() / 1000.0;
            record.duration = action->GetDuration() / 1000.0;
            record.onBar = true;
        }
        SetSelection(record, notify);
    }
    update();
}

void KVAppTimeline::SetSelectedActor(int32_t actorId)
{
    if (m_flags & kNotifying)
        return;
    m_selection.actorId = actorId;
    m_selection.actorSelected = actorId != -1;
    update();
}

void KVAppTimeline::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument)
{
    if (m_state && source == m_state) {
        if (code == 5401)
            Rebuild();
        return;
    }
    if (!m_presentation || source != m_presentation || code < 5000 || code > 5102)
        return;
    switch (code) {
    case 5000:
    case 5009:
    case 5013:
        AttachState();
        m_flags |= kLengthStale;
        Rebuild();
        break;
    case 5012:
        DetachState();
        m_rows.clear();
        break;
    case 5018:
        if (IsUndoing() || IsRedoing())
            update();
        break;
    case 5102:
        if (auto* action = dynamic_cast<KVPresentationPointAction*>(reinterpret_cast<KVObject*>(argument)))
            SelectAction(action, true);
        break;
    default:
        break;
    }
}

bool KVAppTimeline::IsCommandEnabled(uint32_t command) const
{
    if (command == kDeleteSequenceAction)
        return m_selection.action != nullptr;
    if (command == kDeleteActor)
        return m_selection.actorId != -1 && m_selection.action == nullptr;
    return false;
}

bool KVAppTimeline::RunCommand(uint32_t command)
{
    if (!IsCommandEnabled(command))
        return false;
    if (command == kDeleteSequenceAction)
        OnDeleteSequenceAction();
    else
        OnDeleteActor();
    return true;
}

void KVAppTimeline::OnDeleteSequenceAction()
{
    KVPresentationPointAction* action = m_selection.action;
    if (!m_presentation || !action)
        return;
    KVPresentationPoint* point = m_presentation->GetCurrentPoint();
    if (!point)
        return;
    KVString name;
    name.Format(u"Delete %s Action on %s Actor", action->GetSequenceActionName().GetString(),
                action->GetActorName().GetString());
    BeginUndoGroup(name.GetString());
    point->RemoveAction(action);
    EndUndoGroup();
    ClearSelection(true);
    m_flags |= kLengthStale;
    Rebuild();
}

void KVAppTimeline::OnDeleteActor()
{
    NotifyGlobalChange(kDeleteActorChange, static_cast<KVChangeArg>(m_selection.actorId));
}

void KVAppTimeline::UpdateHover(const Selection& record, QPoint point)
{
    int kind = kHoverNone;
    if (record.onBar) {
        kind = kHoverBar;
        setCursor(kvp::CursorById(336));
    } else if (record.hide || record.lock || record.master) {
        kind = record.hide ? kHoverHide : record.lock ? kHoverLock : kHoverMaster;
        setCursor(Qt::ArrowCursor);
    } else if (record.actorSelected && !record.action) {
        kind = kHoverRow;
        setCursor(kvp::CursorById(330));
    } else if (SplitterZone().contains(point)) {
        setCursor(kvp::CursorById(337));
    } else {
        setCursor(Qt::ArrowCursor);
    }
    if (kind != m_hoverKind) {
        m_hoverKind = kind;
        m_tipTitle = QString::fromUtf8(kTips[kind].title);
        m_tipText = QString::fromUtf8(kTips[kind].text).left(80);
        setToolTip(m_tipText.isEmpty() ? QString() : m_tipTitle + QStringLiteral("\n") + m_tipText);
    }
}

void KVAppTimeline::mouseMoveEvent(QMouseEvent* event)
{
    if (IsPlaying())
        return;
    const QPoint at = event->position().toPoint();
    if (m_flags & kTimingDrag) {
        const int left = GetBarLeft();
        const int right = width() - (m_vBar->isVisible() ? m_vBar->width() : 0);
        if (at.x() < left || at.x() > right) {
            m_autoScrollStep = at.x() < left ? at.x() - left : at.x() - right;
            if (!(m_flags & kAutoScrolling)) {
                m_flags |= kAutoScrolling;
                m_autoScroll->start();
            }
            return;
        }
        if (m_flags & kAutoScrolling) {
            m_autoScroll->stop();
            m_flags &= ~kAutoScrolling;
        }
        MoveBar(at.x() - m_press.x());
        return;
    }
    if (m_flags & kStackingDrag) {
        if ((m_flags & kStackingMoved) || std::abs(at.y() - m_press.y()) > 10) {
            m_flags |= kStackingMoved;
            Selection ignored;
            HitTest(at, ignored);
        }
        return;
    }
    if (m_flags & kSplitterDrag) {
        const int dx = at.x() - m_press.x();
        const QRect zone = SplitterZone().translated(m_splitterOffset, 0);
        if (SplitterMoveAllowed(zone.left(), zone.left() + zone.width(), dx, width())) {
            m_splitterOffset += dx;
            m_flags |= kSplitterMoved;
            m_press.setX(at.x());
            update();
        }
        return;
    }
    Selection record;
    HitTest(at, record);
    UpdateHover(record, at);
}

void KVAppTimeline::MoveBar(int dx)
{
    KVPresentationPointAction* action = m_selection.action;
    if (!action)
        return;
    const QRect before = BarOf(action);
    const uint32_t ms = RetimedStart(action->GetStartTime(), dx);
    KVPresentationPointAction* dependency = action->GetDependentActionID() != -1 ? action->GetDependentAction() : nullptr;
    if (dependency && dependency->GetStartTime() > ms)
        dependency->SetStartTime(ms);
    action->SetStartTime(ms);
    m_dragStart = ms / 1000.0;
    m_dragDuration = action->GetDuration() / 1000.0;
    RefreshTitle();
    RebuildRows();
    const QRect after = BarOf(action);
    m_selection.bar = after;
    m_selection.start = m_dragStart;
    if (after != before) {
        update();
        m_infoText = QString::asprintf("Start: %.2f sec.  End: %.2f sec.  Duration: %.2f sec.", m_dragStart,
                                       m_dragStart + m_dragDuration, m_dragDuration);
        m_info->setText(m_infoText);
    }
    m_press.setX(after.left() + m_grab.x());
}

void KVAppTimeline::OnAutoScrollTick()
{
    if (!(m_flags & kTimingDrag))
        return;
    const int old = m_hScroll;
    const int position = std::max(0, m_hScroll + m_autoScrollStep);
    if (position != old) {
        SetHScroll(position);
        MoveBar(position - old);
    }
    update();
}

void KVAppTimeline::ShowInformation(bool show)
{
    if (show) {
        m_info->setText(m_infoText);
        m_info->adjustSize();
        m_info->move(mapToGlobal(QPoint(m_press.x(), m_press.y() + 20)));
        m_info->show();
    } else {
        m_info->hide();
    }
}

void KVAppTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || IsPlaying() || !m_presentation)
        return;
    const QPoint at = event->position().toPoint();
    Selection record;
    const bool hit = HitTest(at, record);
    if (!hit && SplitterZone().adjusted(-2, 0, 0, 0).contains(at)) {
        setCursor(kvp::CursorById(337));
        m_press = at;
        m_splitterAtPress = SplitterZone();
        m_splitterOffset = 0;
        m_flags |= kSplitterDrag;
        update();
        return;
    }
    if (hit && (record.hide || record.lock || record.master)) {
        kvp::WaitCursor wait;
        const uint32_t bit = record.hide ? kActorHidden : record.lock ? kActorLocked : kActorMaster;
        const uint32_t group = record.hide ? 12430 : record.lock ? 12431 : 12432;
        const char16_t* name = record.hide ? u"Toggle Actor Visibility"
                               : record.lock ? u"Toggle Actor Lock"
                                             : u"Toggle Actor Master Layout";
        if (!BeginUndoGroupById(group))
            BeginUndoGroup(name);
        m_presentation->ToggleActorFlags(record.actorId, bit);
        EndUndoGroup();
        if (IsLocked(record.actorId) && m_selection.actorId == record.actorId)
            ClearSelection(true);
        update();
        return;
    }
    SetSelection(record, true);
    if (record.onBar) {
        setCursor(kvp::CursorById(336));
        m_press = at;
        m_flags |= kTimingDrag;
        m_dragStart = record.start;
        m_dragDuration = record.duration;
        ShowInformation(true);
        if (!BeginUndoGroupById(12249))
            BeginUndoGroup(u"Change Action Animation");
    } else if (record.actorSelected && !record.action) {
        setCursor(kvp::CursorById(330));
        m_press = at;
        m_draggedActor = record.actorId;
        m_targetActor = record.actorId;
        m_targetY = RowRect(0).top();
        m_flags &= ~kStackingMoved;
        m_flags |= kStackingDrag;
    }
    update();
}

void KVAppTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FinishDrag();
}

void KVAppTimeline::FinishDrag()
{
    const bool timing = (m_flags & kTimingDrag) != 0;
    if (timing)
        EndUndoGroup();
    if (m_flags & kAutoScrolling) {
        m_autoScroll->stop();
        m_flags &= ~kAutoScrolling;
    }
    if (m_flags & kStackingDrag) {
        m_flags &= ~kStackingDrag;
        if ((m_flags & kStackingMoved) && m_targetActor != m_draggedActor && m_presentation) {
            if (!BeginUndoGroupById(12250))
                BeginUndoGroup(u"Change Actor Depth");
            m_presentation->MoveActorInStack(m_draggedActor, m_targetActor);
            EndUndoGroup();
            RefreshTitle();
            RebuildRows();
        }
        NotifyGlobalChange(kSelectActorChange, static_cast<KVChangeArg>(m_draggedActor));
        m_draggedActor = -1;
    }
    m_flags &= ~(kTimingDrag | kStackingMoved);
    if (timing)
        RebuildRows();
    ShowInformation(false);
    if (m_flags & kSplitterDrag) {
        m_flags &= ~kSplitterDrag;
        if (m_flags & kSplitterMoved) {
            m_nameWidth += m_splitterOffset;
            if (auto* tour = dynamic_cast<KVOPresentation*>(m_presentation))
                tour->SetTimelineScroll(m_nameWidth);
            Relayout();
        }
        m_flags &= ~kSplitterMoved;
        m_splitterOffset = 0;
    }
    setCursor(Qt::ArrowCursor);
    update();
}

void KVAppTimeline::contextMenuEvent(QContextMenuEvent* event)
{
    if (IsPlaying() || !m_presentation)
        return;
    ClearSelection(true);
    Selection record;
    if (HitTest(event->pos(), record))
        SetSelection(record, true);
    update();
    QMenu menu(this);
    QAction* deleteAction = menu.addAction(QStringLiteral("Delete Sequence Action"));
    deleteAction->setEnabled(IsCommandEnabled(kDeleteSequenceAction));
    menu.addSeparator();
    QAction* deleteActor = menu.addAction(QStringLiteral("Delete Selected Actor\tCtrl+Del"));
    deleteActor->setEnabled(IsCommandEnabled(kDeleteActor));
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == deleteAction)
        RunCommand(kDeleteSequenceAction);
    else if (chosen == deleteActor)
        RunCommand(kDeleteActor);
}

QString KVAppTimeline::LabelOf(const KVPresentationPointAction* action) const
{
    if (!action->GetCustomActionText().IsEmpty())
        return FromKV(action->GetCustomActionText());
    const KindColours colours = ColoursOfKind(action->GetSequenceActionType());
    for (const DefaultLabel& label : kLabels) {
        if (label.id == colours.labelId)
            return Loaded(label.id, label.text);
    }
    return Loaded(800, "Undefined");
}

bool KVAppTimeline::RowSelected(const Row& row) const
{
    const int32_t actorId = row.element->GetActorID();
    const bool actor = m_selection.actorSelected && m_selection.actorId == actorId && !m_selection.action;
    if (!row.action)
        return m_selection.actorSelected && m_selection.actorId == actorId;
    return actor || m_selection.action == row.action;
}

void KVAppTimeline::paintEvent(QPaintEvent* event)
{
    (void)event;
    const QImage picture = RenderPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    // The picture leaves the scroll bars' strips; a hidden bar's strip is the widget's to paint,
    // or the window keeps whatever was drawn there before (black, or another workspace's view).
    const QRegion rest = QRegion(rect()) - QRegion(picture.rect());
    for (const QRect& strip : rest)
        painter.fillRect(strip, kFace);
}

QImage KVAppTimeline::RenderPicture()
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int cx = std::max(1, width() - s);
    const int cy = std::max(1, height() - s);
    QImage picture(cx, cy, QImage::Format_RGB32);
    QPainter p(&picture);
    if (!m_presentation) {
        p.fillRect(picture.rect(), kFace);
        p.setFont(TextFont());
        p.setPen(kText);
        p.drawText(picture.rect(), Qt::AlignCenter, Loaded(412, "No Presentation Available"));
        return picture;
    }
    p.fillRect(picture.rect(), kFace);
    const int lengthX = GetBarLeft() - m_hScroll + static_cast<int>(std::trunc(kPixelsPerSecond * m_length));
    PaintBars(p, lengthX);
    PaintRuler(p, lengthX);
    PaintNames(p);
    // The splitter.
    const QRect zone = SplitterZone().translated(m_splitterOffset, 0);
    p.fillRect(QRect(zone.left(), 0, zone.width(), cy), kFace);
    p.setPen(kLight);
    p.drawLine(zone.left(), 0, zone.left(), cy);
    p.setPen(kShadow);
    p.drawLine(zone.left() + zone.width() - 2, 0, zone.left() + zone.width() - 2, cy);
    p.setPen(kDark);
    p.drawLine(zone.left() + zone.width() - 1, 0, zone.left() + zone.width() - 1, cy);
    if (m_flags & kSplitterDrag) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(zone.left(), 0, zone.width(), cy), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if ((m_flags & kStackingDrag) && (m_flags & kStackingMoved)) {
        p.fillRect(QRect(0, m_targetY - 2, cx, 4), QColor(0x40, 0x40, 0x40));
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, cx - 1, cy - 1);
    if (IsPlaying()) {
        QImage dim(picture.size(), QImage::Format_RGB32);
        dim.fill(kDark);
        QPainter blend(&dim);
        blend.setOpacity(0.5);
        blend.drawImage(0, 0, picture);
        blend.end();
        p.end();
        return dim;
    }
    return picture;
}

void KVAppTimeline::PaintRuler(QPainter& p, int lengthX)
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int right = width() - s;
    const int bandLeft = GetBarLeft() - kGap;
    const QRect band(QPoint(bandLeft, 0), QPoint(right, kRulerHeight - 1));
    p.fillRect(band, kFace);
    p.setPen(kLight);
    p.drawLine(band.left(), 0, band.right(), 0);
    p.setPen(kShadow);
    p.drawLine(band.left(), kRulerHeight - 2, band.right(), kRulerHeight - 2);
    p.setPen(kDark);
    p.drawLine(band.left(), kRulerHeight - 1, band.right(), kRulerHeight - 1);
    int tickTop = 0;
    int tickBottom = 6;
    if (lengthX + 5 >= band.left()) {
        Sunken(p, QRect(QPoint(band.left(), 8), QPoint(std::min(lengthX + 5, right), kRulerHeight - 4)));
        tickTop = 22;
        tickBottom = 28;
    }
    p.save();
    p.setClipRect(band);
    p.setFont(TextFont());
    const QFontMetrics metrics(TextFont());
    for (const RulerTick& tick : RulerTicks(GetBarLeft(), m_hScroll, m_length, right)) {
        p.setPen(tick.wholeSecond ? kText : kShadow);
        p.drawLine(tick.x, tickTop, tick.x, tickBottom);
        if (tick.labelled) {
            const QString label = QString::asprintf("%.2f", tick.seconds);
            p.setPen(kText);
            p.drawText(tick.x - metrics.horizontalAdvance(label) / 2 + 1, 9 + metrics.ascent(), label);
        }
    }
    p.restore();
}

void KVAppTimeline::PaintNames(QPainter& p)
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int right = m_nameWidth - kSplitterWidth;
    const int cy = height() - s;
    // The header: title and the three toggle marks.
    p.fillRect(QRect(0, 0, right, kRulerHeight), kFace);
    p.setPen(kLight);
    p.drawLine(0, 0, right, 0);
    p.setPen(kDark);
    p.drawLine(0, kRulerHeight - 1, right, kRulerHeight - 1);
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(kText);
    p.drawText(QRect(2, 0, std::max(0, right - 72 - 2), kRulerHeight), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    auto toggle = [&p](int image, int x, int top, int h) {
        const QRect r(x, top + (h - 16) / 2, 16, 16);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        switch (image) {
        case 0:  // an eye
            p.setPen(kText);
            p.drawEllipse(r.adjusted(1, 4, -2, -5));
            p.setBrush(kText);
            p.drawEllipse(r.adjusted(6, 6, -7, -7));
            break;
        case 1:  // a lock
            p.setPen(kText);
            p.drawArc(r.adjusted(4, 1, -5, -7), 0, 180 * 16);
            p.fillRect(r.adjusted(3, 7, -3, -2), QColor(0xC0, 0x90, 0x20));
            break;
        case 2:  // the master-layout mark
            p.setPen(kText);
            p.setBrush(QColor(0x30, 0x60, 0xC0));
            p.drawRect(r.adjusted(2, 2, -3, -3));
            break;
        case 4:  // hidden
            p.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2));
            p.drawLine(r.left() + 3, r.top() + 3, r.right() - 3, r.bottom() - 3);
            p.drawLine(r.right() - 3, r.top() + 3, r.left() + 3, r.bottom() - 3);
            break;
        default:
            break;
        }
        p.restore();
    };
    toggle(0, right - 62, 0, kRulerHeight);
    toggle(1, right - 42, 0, kRulerHeight);
    toggle(2, right - 22, 0, kRulerHeight);
    p.save();
    p.setClipRect(QRect(QPoint(0, GetRowsTop()), QPoint(right - 1, cy)));
    p.fillRect(QRect(QPoint(0, GetRowsTop()), QPoint(right - 1, cy)), kFace);
    const QColor selection = kDark;
    for (const Row& row : m_rows) {
        const QRect r = RowRect(row.index);
        const QRect line(QPoint(0, r.top() + 1), QPoint(right - 1, r.bottom()));
        const bool selected = RowSelected(row);
        if (!row.action) {
            QColor fill = selected ? selection : kFace;
            fill.setAlpha(96);
            p.fillRect(line, fill);
            p.setFont(TextFont());
            p.setPen(selected ? kWindow : kText);
            p.drawText(QRect(12, r.top(), std::max(0, right - 72 - 12), r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       FromKV(row.element->m_actorName));
            const int32_t id = row.element->GetActorID();
            toggle(m_presentation->TestAssetFlags(id, kActorHidden) ? 4 : 3, right - 62, r.top(), r.height());
            toggle(m_presentation->TestAssetFlags(id, kActorLocked) ? 1 : 3, right - 42, r.top(), r.height());
            toggle(m_presentation->TestAssetFlags(id, kActorMaster) ? 2 : 3, right - 22, r.top(), r.height());
        } else {
            p.fillRect(line.adjusted(-2, 0, 2, 0), selected ? selection : kFace);
            p.setFont(SmallFont());
            p.setPen(selected ? kWindow : kText);
            p.drawText(22, r.top() + 3 + QFontMetrics(SmallFont()).ascent(), LabelOf(row.action));
        }
        if (row.last) {
            p.setPen(kShadow);
            p.drawLine(0, r.bottom(), right, r.bottom());
            p.setPen(kHighlight);
            p.drawLine(0, r.bottom() + 1, right, r.bottom() + 1);
        } else if (row.action) {
            p.setPen(kShadow);
            p.drawLine(0, r.bottom(), right, r.bottom());
        }
    }
    p.restore();
}

void KVAppTimeline::PaintBars(QPainter& p, int lengthX)
{
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int right = width() - s;
    const int cy = height() - s;
    const QRect rows(QPoint(m_nameWidth, GetRowsTop()), QPoint(right, cy));
    p.fillRect(rows, kFace);
    const QRect active(QPoint(GetBarLeft(), GetRowsTop()), QPoint(std::min(right, lengthX + 2 + kZeroDurationWidth), cy));
    if (active.width() <= 0)
        return;
    p.save();
    p.setClipRect(active);
    p.fillRect(active, kLight);
    for (const RulerTick& tick : RulerTicks(GetBarLeft(), m_hScroll, m_length, right)) {
        p.setPen(tick.wholeSecond ? kShadow : kFace);
        p.drawLine(tick.x, active.top(), tick.x, active.bottom());
    }
    const QColor selection = kDark;
    for (const Row& row : m_rows) {
        const QRect r = RowRect(row.index);
        const QRect line(QPoint(active.left() + 1, r.top() + 1), QPoint(active.right() - 1, r.bottom()));
        const bool selected = RowSelected(row);
        if (!row.action) {
            QColor fill = selected ? selection : kFace;
            fill.setAlpha(selected ? 128 : 96);
            p.fillRect(line, fill);
        } else {
            if (selected) {
                QColor fill = selection;
                fill.setAlpha(192);
                p.fillRect(line, fill);
            }
            const QRect bar = BarRect(row).adjusted(0, 1, 0, -1);
            const KindColours colours = ColoursOfKind(row.action->GetSequenceActionType());
            const bool zero = row.action->GetDuration() == 0;
            QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
            QColor dark = FromWindowsColour(colours.dark);
            QColor light = FromWindowsColour(colours.light);
            dark.setAlpha(192);
            light.setAlpha(192);
            gradient.setColorAt(0.0, light);
            gradient.setColorAt(1.0, dark);
            if (zero) {
                // A zero-duration bar fades out to the right.
                QImage fade(bar.size(), QImage::Format_ARGB32_Premultiplied);
                fade.fill(Qt::transparent);
                QPainter f(&fade);
                QLinearGradient vertical(0, 0, 0, bar.height());
                vertical.setColorAt(0.0, FromWindowsColour(colours.light));
                vertical.setColorAt(1.0, FromWindowsColour(colours.dark));
                f.fillRect(fade.rect(), vertical);
                f.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                QLinearGradient ramp(0, 0, bar.width(), 0);
                ramp.setColorAt(0.0, QColor(0, 0, 0, 192));
                ramp.setColorAt(1.0, QColor(0, 0, 0, 0));
                f.fillRect(fade.rect(), ramp);
                f.end();
                p.drawImage(bar.topLeft(), fade);
            } else {
                p.fillRect(bar, gradient);
                Sunken(p, bar);
            }
            p.save();
            p.setClipRect(bar.adjusted(0, 0, -2, 0).intersected(active));
            p.setFont(SmallFont());
            p.setPen(kWindow);
            p.drawText(bar.left() + 7, r.top() + 2 + QFontMetrics(SmallFont()).ascent(), LabelOf(row.action));
            p.restore();
        }
        if (row.last) {
            p.setPen(kShadow);
            p.drawLine(active.left(), r.bottom(), active.right(), r.bottom());
            p.setPen(kHighlight);
            p.drawLine(active.left(), r.bottom() + 1, active.right(), r.bottom() + 1);
        } else if (row.action) {
            p.setPen(kShadow);
            p.drawLine(active.left(), r.bottom(), active.right(), r.bottom());
        }
    }
    p.restore();
    Sunken(p, active);
}
