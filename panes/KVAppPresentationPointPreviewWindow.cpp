// The stop strip: stop panes for the current layout, their layout, scrolling and selection.
#include "panes/KVAppPresentationPointPreviewWindow.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "core/undo/KVChangeObject.h"
#include "core/undo/KVUndoManager.h"
#include "panes/KVAppPresentationPointWindow.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/model/KVPresentationLayout.h"

bool IsUndoOrRedoRunning()
{
    return IsUndoing() || IsRedoing();
}

KVAppPresentationPointPreviewWindow::KVAppPresentationPointPreviewWindow(QWidget* parent) : QWidget(parent)
{
    m_verticalBar = new QScrollBar(Qt::Vertical, this);
    m_horizontalBar = new QScrollBar(Qt::Horizontal, this);
    m_horizontalBar->hide();
    for (QScrollBar* bar : {m_verticalBar, m_horizontalBar})
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
}

KVAppPresentationPointPreviewWindow::~KVAppPresentationPointPreviewWindow()
{
    m_panes.clear();
    SetPresentation(nullptr, nullptr);
}

KVAppPresentationPointWindow* KVAppPresentationPointPreviewWindow::GetPane(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<size_t>(index)].get() : nullptr;
}

bool KVAppPresentationPointPreviewWindow::HidesStopZero() const
{
    return m_layout && !m_layout->GetParentLayout() && !m_layout->ShowsLayoutPoint();
}

void KVAppPresentationPointPreviewWindow::CountStops()
{
    m_shownCount = m_layout ? m_layout->GetChildCount() - (HidesStopZero() ? 1 : 0) : 0;
}

bool KVAppPresentationPointPreviewWindow::SetPresentation(KVPresentation* presentation, KVChangeObject* second)
{
    const bool wasEmpty = !m_presentation;
    if (m_presentation) {
        if (m_second)
            m_second->RemoveListener(this);
        if (m_layout)
            m_layout->RemoveListener(this);
        m_presentation->RemoveListener(this);
    }
    m_second = nullptr;
    m_layout = nullptr;
    m_presentation = KVRef<KVPresentation>(presentation);
    if (wasEmpty != !m_presentation)
        update();
    if (m_presentation) {
        m_presentation->AddListener(this);
        m_layout = KVRef<KVPresentationLayout>(m_presentation->GetCurrentLayout());
        if (m_layout)
            m_layout->AddListener(this);
        m_second = second;
        if (m_second)
            m_second->AddListener(this);
    }
    CountStops();
    for (auto& pane : m_panes)
        pane->SetPresentation(presentation);
    RebuildPanes();
    return true;
}

bool KVAppPresentationPointPreviewWindow::UpdateLayout()
{
    if (!m_presentation)
        return false;
    KVPresentationLayout* current = m_presentation->GetCurrentLayout();
    if (current != m_layout.get()) {
        if (m_layout)
            m_layout->RemoveListener(this);
        m_layout = KVRef<KVPresentationLayout>(current);
        if (m_layout)
            m_layout->AddListener(this);
    }
    CountStops();
    RebuildPanes();
    return true;
}

QSize KVAppPresentationPointPreviewWindow::minimumSizeHint() const
{
    const int side = kMinimumThumbnail + m_verticalBar->sizeHint().width() + 12;
    return {side, side};
}

void KVAppPresentationPointPreviewWindow::CalcThumbnailSize()
{
    const int bar = m_verticalBar->sizeHint().width();
    // A strip not laid out yet has no room: its thumbnails stay tiny instead of filling the
    // other side's 32000 pixels.
    const int widthLimit = m_vertical ? std::max(1, width() - bar - 12) : 32000;
    const int heightLimit = m_vertical ? 32000 : std::max(1, height() - bar - 12);
    QSize size;
    const KVPresentationAspect* aspect = nullptr;
    if (m_presentation) {
        if (KVPresentationLayout* root = m_presentation->GetPresentationLayout())
            aspect = root->GetAspect();
        if (!aspect)
            aspect = m_presentation->GetOwnAspect();
    }
    if (aspect) {
        const KVPoint fitted = aspect->FitSize(widthLimit, heightLimit);
        size = QSize(fitted.x, fitted.y);
    } else {
        const int side = m_vertical ? widthLimit : heightLimit;
        size = QSize(side, side);
    }
    m_thumbnail = QSize(std::max(1, size.width() - 1), std::max(1, size.height()));
}

void KVAppPresentationPointPreviewWindow::RebuildPanes()
{
    ++m_rebuilds;
    CalcThumbnailSize();
    const int needed = m_layout ? m_layout->GetChildCount() : 0;
    while (GetPaneCount() < needed) {
        // Stop 0 is the layout's own stop, whose toolbar differs.
        auto pane = std::make_unique<KVAppPresentationPointWindow>(this, m_presentation.get(), GetPaneCount() == 0);
        pane->setGeometry(QRect(QPoint(-m_thumbnail.width(), -m_thumbnail.height()), m_thumbnail));
        m_panes.push_back(std::move(pane));
    }
    for (auto& pane : m_panes)
        pane->SetPoint(nullptr, nullptr);
    LayoutPanes();
    if (!m_layout)
        return;
    KVPresentationPoint* current = m_presentation ? m_presentation->GetCurrentPoint() : nullptr;
    for (int i = HidesStopZero() ? 1 : 0; i < needed; ++i) {
        KVPresentationPoint* stop = m_layout->GetChildAt(i);
        KVAppPresentationPointWindow* pane = GetPane(i);
        pane->SetPoint(m_layout.get(), stop);
        pane->SetName(stop ? stop->GetName() : KVString());
        pane->setToolTip(QString::fromStdU16String(std::u16string(pane->GetName().Left(80).View())));
        pane->SetSelected(stop && stop == current);
        if (stop && stop == current)
            ScrollIntoView(pane);
    }
}

void KVAppPresentationPointPreviewWindow::LayoutPanes()
{
    const bool hideZero = HidesStopZero();
    const int placed = m_shownCount + (hideZero ? 1 : 0);
    QPoint at(6, 8);
    const QSize step(m_thumbnail.width() + 6, m_thumbnail.height() + 4);
    for (int i = 0; i < GetPaneCount(); ++i) {
        KVAppPresentationPointWindow* pane = GetPane(i);
        if ((i == 0 && hideZero) || i >= placed) {
            pane->SetPoint(nullptr, nullptr);
            pane->SetName(KVString());
            pane->setToolTip(QString());
            pane->hide();
            continue;
        }
        pane->setGeometry(QRect(at, m_thumbnail));
        pane->show();
        if (m_vertical)
            at.ry() += step.height();
        else
            at.rx() += step.width();
    }
    m_extent = std::max(0, m_vertical ? step.height() * m_shownCount + 8 : step.width() * m_shownCount + 3);
    m_scroll = 0;
    QScrollBar* bar = m_vertical ? m_verticalBar : m_horizontalBar;
    const int length = m_vertical ? height() : width();
    const QSignalBlocker quiet(bar);
    if (m_extent <= length) {
        bar->setEnabled(false);
    } else {
        bar->setEnabled(true);
        bar->setRange(0, m_extent - length);
        bar->setPageStep(length);
        bar->setSingleStep(m_vertical ? step.height() : step.width());
        bar->setValue(0);
    }
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->IsSelected() && GetPane(i)->isVisibleTo(this))
            ScrollIntoView(GetPane(i));
}

void KVAppPresentationPointPreviewWindow::ScrollTo(int position)
{
    const int length = m_vertical ? height() : width();
    position = std::clamp(position, 0, std::max(0, m_extent - length + 1));
    if (position == m_scroll)
        return;
    const int delta = m_scroll - position;
    m_scroll = position;
    QScrollBar* bar = m_vertical ? m_verticalBar : m_horizontalBar;
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(position);
    }
    for (auto& pane : m_panes)
        pane->move(pane->pos() + (m_vertical ? QPoint(0, delta) : QPoint(delta, 0)));
    update();
}

void KVAppPresentationPointPreviewWindow::ScrollIntoView(KVAppPresentationPointWindow* pane)
{
    if (!m_vertical)
        return;
    const QRect r = pane->geometry();
    if (r.top() >= 0 && r.bottom() < height())
        return;
    ScrollTo(m_scroll - height() / 2 + r.top() + r.height() / 2);
}

void KVAppPresentationPointPreviewWindow::UpdateSelection()
{
    KVPresentationPoint* current = m_presentation ? m_presentation->GetCurrentPoint() : nullptr;
    for (auto& pane : m_panes) {
        const bool selected = pane->GetPoint() && pane->GetPoint() == current;
        pane->SetSelected(selected);
        if (selected)
            ScrollIntoView(pane.get());
    }
}

void KVAppPresentationPointPreviewWindow::OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg)
{
    const bool stopsChanged = code == kKVLayoutContextsUndone || code == kKVLayoutContextMade || code == kKVLayoutContextRemoved;
    if (code == kDeferredRebuild) {
        CountStops();
        RebuildPanes();
        return;
    }
    if (IsUndoOrRedoRunning()) {
        // Rebuilt once the undo or redo has finished, on a consistent model.
        if (stopsChanged)
            QueueUndoNotification(this, nullptr, kDeferredRebuild, 0);
    } else if (m_presentation && stopsChanged && source == m_layout.get()) {
        CountStops();
        RebuildPanes();
    }
    if (!m_presentation)
        return;
    if (source == m_presentation.get()) {
        if (code == kKVPresentationStopChanged)
            UpdateSelection();
        else if (code == kKVPresentationStopLayoutChanged || code == kKVPresentationLayoutReplaced)
            UpdateLayout();
    } else if (code == 6611) {
        RebuildPanes();
    }
}

void KVAppPresentationPointPreviewWindow::resizeEvent(QResizeEvent*)
{
    m_vertical = width() <= height();
    const int bar = m_verticalBar->sizeHint().width();
    const int barHeight = m_horizontalBar->sizeHint().height();
    if (m_vertical) {
        m_verticalBar->setGeometry(width() - bar, 0, bar, height());
        m_verticalBar->show();
        m_horizontalBar->hide();
    } else {
        m_horizontalBar->setGeometry(0, height() - barHeight, width(), barHeight);
        m_horizontalBar->show();
        m_verticalBar->hide();
    }
    CalcThumbnailSize();
    LayoutPanes();
}

void KVAppPresentationPointPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_presentation) {
        KVString text;
        if (!text.LoadString(412))
            text = KVString(u"No Presentation Available");
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, QString::fromStdU16String(std::u16string(text.View())));
        return;
    }
    if (m_shownCount > 0 &&
        (m_presentation->GetStateFlags() & (KVPresentation::kStateAutoMode | KVPresentation::kStatePlaying))) {
        painter.setOpacity(128 / 255.0);
        painter.fillRect(rect(), palette().color(QPalette::Shadow));
    }
}
