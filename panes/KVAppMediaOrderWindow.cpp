// The tour-media strip: slots to items, layout, painting, selection, scrolling and writing back.
#include "panes/KVAppMediaOrderWindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppMediaWindow.h"
#include "panes/KVMediaThumbnail.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"

namespace {

KVActionGeneralData* AsGeneral(KVActionData* data) { return dynamic_cast<KVActionGeneralData*>(data); }
KVActionTextFieldData* AsText(KVActionData* data) { return dynamic_cast<KVActionTextFieldData*>(data); }

} // namespace

KVAppMediaOrderWindow::KVAppMediaOrderWindow(QWidget* parent)
    : QWidget(parent), m_timers(this, [this](uint32_t) { AutoScrollStep(mapFromGlobal(QCursor::pos())); })
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Tour Media"));
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBar->setEnabled(false);
    QObject::connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        const int maxRight = m_contentWidth - width() + 1;
        int next = m_scroll;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: next = std::max(0, m_scroll - m_step); break;
        case QAbstractSlider::SliderSingleStepAdd: next = std::min(maxRight, m_scroll + m_step); break;
        case QAbstractSlider::SliderPageStepSub: next = std::max(0, m_scroll - width()); break;
        case QAbstractSlider::SliderPageStepAdd: next = std::min(maxRight, m_scroll + width()); break;
        default: return;
        }
        ScrollTo(next);
    });
    // The thumb scrolls when released, never while it is dragged.
    QObject::connect(m_scrollBar, &QScrollBar::sliderReleased, this,
                     [this] { ScrollTo(m_scrollBar->sliderPosition()); });
    CalcThumbnailSize();
}

KVAppMediaOrderWindow::~KVAppMediaOrderWindow()
{
    SetPresentation(nullptr, nullptr);
}

const KVString& KVAppMediaOrderWindow::Prefix() const
{
    static const KVString empty;
    return m_theme ? m_theme->GetDefaultMediaPrefix() : empty;
}

KVPresentationPointAction* KVAppMediaOrderWindow::GetMediaAction() const
{
    if (!m_presentation)
        return nullptr;
    if (KVPresentationPointAction* action = m_presentation->GetLayoutPointAction())
        return action;
    KVPresentationLayoutList* layouts = m_presentation->GetLayoutList();
    if (!layouts || layouts->IsEmpty())
        return nullptr;
    return static_cast<KVPresentationLayout*>(layouts->GetHead())->GetContentAction();
}

bool KVAppMediaOrderWindow::HasMediaSource() const
{
    return m_presentation && m_theme && GetMediaAction() && !Prefix().IsEmpty();
}

KVActionData* KVAppMediaOrderWindow::SlotData(int n, const char16_t* suffix) const
{
    KVPresentationPointAction* action = GetMediaAction();
    if (!action || Prefix().IsEmpty())
        return nullptr;
    KVString name;
    name.Format(u"%s%d", Prefix().GetString(), n);
    name += suffix;
    return action->FindActionData(name);
}

void KVAppMediaOrderWindow::ListenToSlots(bool listen)
{
    for (int n = 1; n <= GetSlotCount(); ++n) {
        KVActionData* media = SlotData(n);
        if (!media)
            break;
        if (!AsGeneral(media))
            continue;
        for (KVActionData* data : {media, SlotData(n, u"Title"), SlotData(n, u"Desc")}) {
            if (data && (data == media || AsText(data)))
                listen ? (void)data->AddListener(this) : (void)data->RemoveListener(this);
        }
    }
}

void KVAppMediaOrderWindow::SetPresentation(KVOPresentation* presentation, KVOAssetTheme* theme)
{
    if (presentation && presentation == m_presentation.get() && theme == m_theme.get())
        return;
    if (!presentation && !m_presentation && !m_theme)
        return;
    if (m_presentation && m_theme)
        ListenToSlots(false);
    m_shown.clear();
    m_dragged.clear();
    m_beforeDrag.clear();
    m_slots.clear();
    if (m_theme)
        m_theme->RemoveListener(this);
    if (m_presentation)
        m_presentation->RemoveListener(this);
    m_theme = KVRef<KVOAssetTheme>(theme);
    m_presentation = KVRef<KVOPresentation>(presentation);
    if (m_theme)
        m_theme->AddListener(this);
    if (m_presentation)
        m_presentation->AddListener(this);
    if (HasMediaSource()) {
        for (int n = 1; SlotData(n); ++n) {
            auto item = std::make_unique<KVAppMediaWindow>();
            item->m_themed = m_themed;
            m_slots.push_back(std::move(item));
        }
        ListenToSlots(true);
    }
    RebuildItems(true);
}

void KVAppMediaOrderWindow::ReadItem(KVAppMediaWindow& item, int slot)
{
    auto* general = AsGeneral(SlotData(slot + 1));
    if (!general)
        return;
    item.m_slotIndex = slot;
    // The reference and the texts always follow the slot: items are reused by slot position, and
    // a stale reference would be written into another slot by the next reorder.
    const QImage picture = KVMediaThumbnail::FromDictionary(m_theme.get(), general->GetMedia());
    item.SetThumbnail(picture.isNull() ? nullptr : &picture, Background());
    item.m_mediaReference = general->GetMedia();
    if (auto* title = AsText(SlotData(slot + 1, u"Title"))) {
        item.m_title = title->GetText();
        item.m_flags |= KVAppMediaWindow::kHasTitle;
    } else {
        item.m_title.RemoveAll();
        item.m_title.m_text.Empty();
        item.m_flags &= ~KVAppMediaWindow::kHasTitle;
    }
    if (auto* desc = AsText(SlotData(slot + 1, u"Desc"))) {
        item.m_description = desc->GetText();
        item.m_flags |= KVAppMediaWindow::kHasDescription;
    } else {
        item.m_description.RemoveAll();
        item.m_description.m_text.Empty();
        item.m_flags &= ~KVAppMediaWindow::kHasDescription;
    }
}

void KVAppMediaOrderWindow::RebuildItems(bool resetScroll)
{
    m_shown.clear();
    if (HasMediaSource()) {
        // The shown list is the leading run of used slots. A slot whose data is of another kind
        // ends the run like an empty one, so the walk always advances.
        for (int n = 1; n <= GetSlotCount(); ++n) {
            auto* general = AsGeneral(SlotData(n));
            if (!general || general->GetMedia().IsEmpty())
                break;
            KVAppMediaWindow* item = m_slots[static_cast<size_t>(n - 1)].get();
            item->SetSelected(false);
            m_shown.push_back(item);
        }
    }
    CalcThumbnailSize();
    RecalcLayout(resetScroll);
    for (int i = 0; i < GetShownCount(); ++i)
        ReadItem(*m_shown[static_cast<size_t>(i)], i);
    update();
}

void KVAppMediaOrderWindow::CalcThumbnailSize()
{
    const int barHeight = m_scrollBar ? m_scrollBar->sizeHint().height() : 0;
    const int h = std::max(1, height() - barHeight - 12);
    QSize size(h, h);
    if (m_theme && m_theme->GetDefaultAspect()) {
        const KVPoint fitted = m_theme->GetDefaultAspect()->FitSize(32000, h);
        if (fitted.x > 0 && fitted.y > 0)
            size = QSize(fitted.x, fitted.y);
    }
    m_thumbnail = size + QSize(2, 2);
    m_step = m_thumbnail.width() + 8;
}

void KVAppMediaOrderWindow::RecalcLayout(bool resetScroll)
{
    m_contentWidth = GetShownCount() * m_step + 10;
    const int max = m_contentWidth - width();
    if (max < 0) {
        m_contentWidth = 0;
        m_scroll = 0;
    } else if (m_scroll > max) {
        m_scroll = max;
    }
    if (resetScroll)
        m_scroll = 0;
    UpdateScrollBar();
    for (int i = 0; i < GetShownCount(); ++i)
        m_shown[static_cast<size_t>(i)]->m_rect = QRect(6 - m_scroll + i * m_step, 6, m_thumbnail.width(), m_thumbnail.height());
    update();
}

void KVAppMediaOrderWindow::UpdateScrollBar()
{
    if (!m_scrollBar)
        return;
    if (m_contentWidth <= width()) {
        m_scrollBar->setEnabled(false);
        return;
    }
    m_scrollBar->setEnabled(true);
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, m_contentWidth - width());
    m_scrollBar->setPageStep(width());
    m_scrollBar->setSingleStep(m_step);
    m_scrollBar->setValue(m_scroll);
}

void KVAppMediaOrderWindow::ScrollTo(int position)
{
    position = std::max(0, position);
    if (position == m_scroll)
        return;
    const int delta = m_scroll - position;
    m_scroll = position;
    if (m_scrollBar) {
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(m_scroll);
    }
    for (KVAppMediaWindow* item : m_shown)
        item->m_rect.translate(delta, 0);
    update();
}

KVAppMediaWindow* KVAppMediaOrderWindow::GetShownItem(int index) const
{
    return index >= 0 && index < GetShownCount() ? m_shown[static_cast<size_t>(index)] : nullptr;
}

int KVAppMediaOrderWindow::HitTest(QPoint point) const
{
    for (int i = 0; i < GetShownCount(); ++i)
        if (m_shown[static_cast<size_t>(i)]->m_rect.contains(point))
            return i;
    return -1;
}

void KVAppMediaOrderWindow::ShowMedia(int index)
{
    if (index < 0 || index >= GetShownCount() || !HasMediaSource())
        return;
    if (auto* general = AsGeneral(SlotData(index + 1))) {
        m_state |= kNotifying;
        general->NotifyChange(kMediaChanged, 0);
        m_state &= ~kNotifying;
    }
}

void KVAppMediaOrderWindow::CommitOrder()
{
    if (!HasMediaSource())
        return;
    m_state |= kCommitting;
    {
        KVUndoGroup group(u"Media Order");
        for (int i = GetShownCount() - 1; i >= 0; --i) {
            KVAppMediaWindow* item = m_shown[static_cast<size_t>(i)];
            if (item->m_slotIndex == i)
                continue;
            KVActionData* media = SlotData(i + 1);
            if (!media)
                continue;
            if (auto* title = AsText(SlotData(i + 1, u"Title")))
                title->SetText(item->m_title);
            if (auto* desc = AsText(SlotData(i + 1, u"Desc")))
                desc->SetText(item->m_description);
            if (auto* general = AsGeneral(media)) {
                item->m_slotIndex = i;
                general->SetMedia(item->m_mediaReference);
            }
        }
        for (int n = GetShownCount() + 1; n <= GetSlotCount(); ++n) {
            auto* general = AsGeneral(SlotData(n));
            if (!general || general->GetMedia().IsEmpty())
                continue;
            for (KVActionData* data : {SlotData(n), SlotData(n, u"Title"), SlotData(n, u"Desc")})
                if (data)
                    data->ResetValues();
        }
    }
    m_state &= ~kCommitting;
}

void KVAppMediaOrderWindow::DeselectAllExcept(int index)
{
    for (int i = 0; i < GetShownCount(); ++i) {
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(i)];
        if (i != index && item->IsSelected()) {
            item->SetSelected(false);
            RedrawItem(item);
        }
    }
}

int KVAppMediaOrderWindow::CountSelected() const
{
    return static_cast<int>(std::count_if(m_shown.begin(), m_shown.end(), [](auto* item) { return item->IsSelected(); }));
}

void KVAppMediaOrderWindow::RedrawItem(const KVAppMediaWindow* item)
{
    if (item)
        update(item->m_rect);
}

QColor KVAppMediaOrderWindow::Background() const
{
    return palette().color(m_themed ? QPalette::Window : QPalette::Button);
}

void KVAppMediaOrderWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background());
    if (m_shown.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        const int h = painter.fontMetrics().height();
        const int top = height() / 2 - 3 * h / 2;
        const char16_t* lines[] = {u"Drop Tour Media Here", u"From Gallery or Windows Explorer",
                                   u"(Hold Ctrl Key to Fit Media or Shift Key to Crop Media)"};
        const uint32_t ids[] = {490, 491, 492};
        for (int i = 0; i < 3; ++i) {
            KVString text;
            if (!text.LoadString(ids[i]))
                text = KVString(lines[i]);
            painter.drawText(QRect(0, top + i * h, width(), h), Qt::AlignHCenter,
                             QString::fromStdU16String(std::u16string(text.View())));
        }
        return;
    }
    const QColor barFace = palette().color(QPalette::Button);
    for (const KVAppMediaWindow* item : m_shown)
        item->Draw(painter, barFace);
    if (!m_insertionMark.isEmpty())
        painter.fillRect(m_insertionMark, GetShownCount() < GetSlotCount() ? QColor(0x20, 0x80, 0x20) : QColor(0x80, 0x20, 0x20));
}

void KVAppMediaOrderWindow::resizeEvent(QResizeEvent*)
{
    const QSize size = this->size();
    if (size == m_lastSize || (size.height() == m_lastSize.height() && size.width() == m_lastSize.width() + 1))
        return;
    m_lastSize = size;
    const int barHeight = m_scrollBar->sizeHint().height();
    m_scrollBar->setGeometry(0, size.height() - barHeight, size.width(), barHeight);
    CalcThumbnailSize();
    RecalcLayout(false);
    m_autoScrollMargin = std::max(20, 3 * m_thumbnail.width() / 10);
    // Thumbnails follow the new item size.
    for (int i = 0; i < GetShownCount(); ++i)
        ReadItem(*m_shown[static_cast<size_t>(i)], i);
}

void KVAppMediaOrderWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_pressPoint = p;
    m_state = (m_state | kButtonDown) & ~(kModifierSelect | kDragged);
    const int hit = HitTest(p);
    if (hit < 0)
        return;
    int firstBefore = -1;
    for (int i = 0; i < hit; ++i)
        if (m_shown[static_cast<size_t>(i)]->IsSelected()) {
            firstBefore = i;
            break;
        }
    const Qt::KeyboardModifiers keys = event->modifiers();
    KVAppMediaWindow* item = m_shown[static_cast<size_t>(hit)];
    if (keys & Qt::ShiftModifier) {
        m_state |= kModifierSelect;
        int start = firstBefore;
        int end = hit;
        if (start < 0) {
            start = hit;
            for (int i = hit + 1; i < GetShownCount(); ++i)
                if (m_shown[static_cast<size_t>(i)]->IsSelected())
                    end = i;
        }
        for (int i = start; i < GetShownCount(); ++i) {
            KVAppMediaWindow* other = m_shown[static_cast<size_t>(i)];
            const bool want = i <= end;
            if (other->IsSelected() != want) {
                other->SetSelected(want);
                RedrawItem(other);
            }
        }
    } else if (keys & Qt::ControlModifier) {
        m_state |= kModifierSelect;
        item->SetSelected(!item->IsSelected());
        RedrawItem(item);
    } else if (!item->IsSelected()) {
        DeselectAllExcept(hit);
        item->SetSelected(true);
        RedrawItem(item);
    }
}

void KVAppMediaOrderWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const uint32_t state = m_state;
    m_state &= ~kButtonDown;
    if (state & (kDragged | kModifierSelect))
        return;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    const int hit = HitTest(event->position().toPoint());
    if (hit < 0)
        return;
    DeselectAllExcept(hit);
    m_shown[static_cast<size_t>(hit)]->SetSelected(true);
    RedrawItem(m_shown[static_cast<size_t>(hit)]);
    ShowMedia(hit);
}

void KVAppMediaOrderWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(m_state & kButtonDown) || (m_state & kReorderDrag) || CountSelected() == 0)
        return;
    const QPoint d = event->position().toPoint() - m_pressPoint;
    if (std::abs(d.x()) + std::abs(d.y()) > 5) {
        m_state |= kDragged;
        StartDrag(event->position().toPoint());
    }
}

bool KVAppMediaOrderWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int hit = HitTest(help->pos());
        if (hit < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        KVAppMediaWindow* item = m_shown[static_cast<size_t>(hit)];
        const KVString label = item->GetTooltipText(static_cast<uint32_t>(hit + 1));
        const QString text = QString::fromStdU16String(std::u16string(label.View())) + QStringLiteral("\n") +
                             QString::fromStdU16String(std::u16string(item->m_tooltipDescription.View()));
        QToolTip::showText(help->globalPos(), text, this, item->m_rect);
        return true;
    }
    return QWidget::event(event);
}

void KVAppMediaOrderWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    if (m_state & (kCommitting | kNotifying))
        return;
    if (dynamic_cast<KVActionGeneralData*>(source) || dynamic_cast<KVActionTextFieldData*>(source)) {
        RebuildItems(false);
        return;
    }
    if ((!source || source == m_theme.get()) && (code == 7102 || code == 7154))
        RebuildItems(false);
}
