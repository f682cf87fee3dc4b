// The theme selection view: card sizes, layout, scrolling and the current theme's card.
#include "document/ui/KVAppThemeSelectionView.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppTitleWindow.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/settings/KVThemeCatalog.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeSelectionWindow.h"
#include "platform/ui/Cursors.h"

namespace {

int ScrollBarWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace

KVAppThemeSelectionView::CardSize KVAppThemeSelectionView::ComputeCardSize(int clientWidth, int scrollBarWidth)
{
    CardSize size;
    size.height = kCardHeight;
    size.width = std::min(clientWidth - scrollBarWidth, kMaxCardWidth);
    size.stepX = size.width + kGap;
    size.stepY = size.height + kGap;
    if (size.stepX > clientWidth) {
        const int previous = size.width;
        size.width = clientWidth;
        // A client narrower than the scroll bar keeps the full height rather than dividing by nothing.
        if (previous > 0)
            size.height = static_cast<int>(static_cast<double>(clientWidth) / previous * kCardHeight);
        size.stepX = size.width + kGap;
        size.stepY = size.height + kGap;
    }
    return size;
}

int KVAppThemeSelectionView::MaxScroll(const ScrollState& state)
{
    return state.contentHeight - state.clientHeight + kTopMargin + 1;
}

int KVAppThemeSelectionView::ScrollTarget(const ScrollState& state, ScrollCode code, int trackPosition)
{
    const int maximum = MaxScroll(state);
    const int page = state.clientHeight - kTopMargin;
    int position = state.position;
    switch (code) {
    case kLineUp:
        if (position > 0)
            position = std::max(position - state.stepY, 0);
        break;
    case kLineDown:
        if (position < maximum)
            position = std::min(position + state.stepY, maximum);
        break;
    case kPageUp:
        if (position > 0)
            position = std::max(position - page, 0);
        break;
    case kPageDown:
        if (position < maximum)
            position = std::min(position + page, maximum);
        break;
    case kThumbTrack: position = trackPosition; break;
    case kThumbPosition:
    case kOther: break;
    }
    return position;
}

KVAppThemeSelectionView::KVAppThemeSelectionView(KVAppThemeDoc& document, const KVThemeCatalog* catalog,
                                                 QWidget* parent)
    : kvp::View(&document, parent), m_theme(document), m_catalog(catalog)
{
    setObjectName(QStringLiteral("KVAppThemeSelectionView"));
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setObjectName(QStringLiteral("199"));
    m_scrollBar->setGeometry(0, 0, ScrollBarWidth(), 100);
    m_scrollBar->raise();
    m_scrollBar->setEnabled(false);
    QObject::connect(m_scrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: OnVScroll(kLineDown, 0); break;
        case QAbstractSlider::SliderSingleStepSub: OnVScroll(kLineUp, 0); break;
        case QAbstractSlider::SliderPageStepAdd: OnVScroll(kPageDown, 0); break;
        case QAbstractSlider::SliderPageStepSub: OnVScroll(kPageUp, 0); break;
        case QAbstractSlider::SliderMove: OnVScroll(kThumbTrack, m_scrollBar->sliderPosition()); break;
        default: break;
        }
        // The view positions the bar itself.
        m_scrollBar->setSliderPosition(m_scroll);
    });
    KVOstrandApp* app = KVOstrandApp::Get();
    if (app)
        m_title = new KVAppTitleWindow(app->GetLooks(), this);
    else
        m_title = new QWidget(this);
    m_title->setGeometry(0, 0, 100, kTopMargin);
    m_title->raise();
    if (m_catalog)
        CreateCards();
}

KVAppThemeSelectionView::~KVAppThemeSelectionView()
{
    if (!m_catalog)
        return;
    // The entries forget their cards; the cards go with this window.
    for (KVThemeCatalogEntry& entry : const_cast<KVThemeCatalog*>(m_catalog)->GetEntries())
        for (KVAppThemeSelectionWindow* card : m_cards)
            if (entry.card == card)
                entry.card = nullptr;
}

void KVAppThemeSelectionView::CreateCards()
{
    if (!m_catalog || m_catalog->GetEntries().empty() || !m_cards.empty())
        return;
    kvp::WaitCursor wait;
    int id = 200;
    // Every view makes its own cards: the view of a tour that was replaced may still exist (it is
    // deleted later) while the new tour's view is made, and its cards are none of this one's.
    for (KVThemeCatalogEntry& entry : const_cast<KVThemeCatalog*>(m_catalog)->GetEntries()) {
        auto* card = new KVAppThemeSelectionWindow(m_theme, id, this);
        card->resize(m_size.width, m_size.height);
        entry.card = card;
        m_cards.push_back(card);
        card->SetThemeFile(entry.filePath);
        card->setToolTip(QString::fromStdString(entry.info.name.ToUtf8()));
        ++id;
    }
    LayoutCards();
    // The tour may have bound its theme before this view made its cards.
    if (const KVOAssetTheme* theme = m_theme.GetDocument().GetTheme())
        SelectTheme(theme->GetThemeID());
}

void KVAppThemeSelectionView::LayoutCards()
{
    const int barWidth = ScrollBarWidth();
    m_size = ComputeCardSize(width(), barWidth);
    const int x = (width() - m_size.width - barWidth) / 2;
    int y = kTopMargin;
    for (KVAppThemeSelectionWindow* card : m_cards) {
        card->setGeometry(x, y, m_size.width, m_size.height);
        card->show();
        y += m_size.stepY;
    }
    m_scrollBar->raise();
    update();
    m_contentHeight = std::max(m_size.stepY * static_cast<int>(m_cards.size()) + 8, 0);
    m_scroll = 0;
    UpdateScrollBar();
}

KVAppThemeSelectionView::ScrollState KVAppThemeSelectionView::State() const
{
    return {m_scroll, m_contentHeight, height(), m_size.stepY};
}

void KVAppThemeSelectionView::UpdateScrollBar()
{
    const int visible = height() - kTopMargin;
    if (m_contentHeight > visible) {
        m_scrollBar->setEnabled(true);
        m_scrollBar->setRange(0, std::max(MaxScroll(State()), 0));
        m_scrollBar->setPageStep(visible);
        m_scrollBar->setSliderPosition(m_scroll);
    } else {
        m_scrollBar->setEnabled(false);
    }
}

void KVAppThemeSelectionView::ScrollTo(int position)
{
    if (position == m_scroll)
        return;
    const int delta = m_scroll - position;
    m_scroll = position;
    m_scrollBar->setSliderPosition(m_scroll);
    for (KVAppThemeSelectionWindow* card : m_cards)
        card->move(card->x(), card->y() + delta);
    update();
}

void KVAppThemeSelectionView::OnVScroll(ScrollCode code, int position)
{
    ScrollTo(ScrollTarget(State(), code, position));
}

void KVAppThemeSelectionView::wheelEvent(QWheelEvent* event)
{
    const int target = std::clamp(m_scroll - event->angleDelta().y(), 0, std::max(MaxScroll(State()), 0));
    if (target != m_scroll)
        OnVScroll(kThumbTrack, target);
    kvp::View::wheelEvent(event);
}

void KVAppThemeSelectionView::EnsureCardVisible(KVAppThemeSelectionWindow* card)
{
    if (!card)
        return;
    const int visible = height() - kTopMargin;
    const QRect bounds = card->geometry();
    if (bounds.top() >= 0 && bounds.top() + bounds.height() <= visible)
        return;
    const int target = std::clamp(m_scroll - visible / 2 + bounds.top() + bounds.height() / 2, 0,
                                  std::max(MaxScroll(State()), 0));
    OnVScroll(kThumbTrack, target);
}

void KVAppThemeSelectionView::SelectTheme(const KVUniqueID& themeId)
{
    for (KVAppThemeSelectionWindow* card : m_cards) {
        if (card->GetThemeID() == themeId) {
            card->SetCurrent(true);
            EnsureCardVisible(card);
        } else {
            card->SetCurrent(false);
        }
    }
}

void KVAppThemeSelectionView::resizeEvent(QResizeEvent* event)
{
    kvp::View::resizeEvent(event);
    const int barWidth = ScrollBarWidth();
    m_scrollBar->setGeometry(width() - barWidth, kTopMargin, barWidth, height() - kTopMargin);
    m_title->setGeometry(0, 0, width(), kTopMargin);
    if (!m_cards.empty())
        LayoutCards();
}

void KVAppThemeSelectionView::showEvent(QShowEvent* event)
{
    kvp::View::showEvent(event);
    KVOstrandApp* app = KVOstrandApp::Get();
    if (KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->SetWorkspaceTitle(471);
}

void KVAppThemeSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVAppVisualManager::FillCurrentWindowBackground(painter, *this);
}
