// The tour's tab view: its workspace views, the stage fit and the auto-save timer.
#include "document/ui/KVAppThemeView.h"

#include <QPainter>
#include <QTabBar>

#include <algorithm>
#include <QResizeEvent>

#include "app/KVAppGradients.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "document/model/KVPresentationDocument.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "platform/ui/VisualManager.h"

std::optional<KVRect> KVAppThemeView::FitStage(const StageFitInput& in)
{
    const int w = in.stageWidth;
    const int h = in.stageHeight;
    if (w < 1 || h < 1)
        return std::nullopt;
    const int band = in.layoutStop ? 0 : kLowerBand;
    const int aw = in.fullWidth - 2 * kInset;
    const int ah = in.fullHeight - 2 * kInset - band - in.barHeight;
    int width = w;
    int height = h;
    // The test is strict: a stage as wide as the area is scaled like a larger one.
    if (!(w < aw && h < ah)) {
        const double ratio = static_cast<double>(w) / h;
        const double available = ah != 0 ? static_cast<double>(aw) / ah : ratio + 1;
        if (available <= ratio) {
            width = aw;
            height = static_cast<int>(aw / ratio);
        } else {
            height = ah;
            width = static_cast<int>(ratio * ah);
        }
    }
    const int left = (in.fullWidth - width) / 2;
    const int top = (in.barHeight + in.fullHeight - height - band) / 2;
    return KVRect(left, top, left + width, top + height);
}

KVAppThemeView::KVAppThemeView(KVAppThemeDoc& document, const ViewFactories& factories, QWidget* parent)
    : kvp::View(&document, parent), m_theme(document), m_timers(this, [this](uint32_t id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("KVAppThemeView"));
    document.SetTabView(this);
    for (size_t i = 0; i < m_views.size(); ++i) {
        QWidget* view = factories[i] ? factories[i](document, this) : nullptr;
        if (!view)
            view = new QWidget(this);  // the tab stays, empty, until its view exists
        view->setParent(this);
        view->hide();
        m_views[i] = view;
    }
    // The listing view is active until the document shows the view of its mode.
    ShowTab(kListingTab);
    ArmAutoSaveTimer();
}

KVAppThemeView::~KVAppThemeView()
{
    m_timers.KillAll();
    if (GetDocument())
        m_theme.SetTabView(nullptr);
}

void KVAppThemeView::ShowTab(Tab tab)
{
    m_activeTab = tab;
    for (size_t i = 0; i < m_views.size(); ++i)
        m_views[i]->setVisible(static_cast<int>(i) == tab);
    m_views[static_cast<size_t>(tab)]->raise();
    // A view shown for the first time sizes its own children; the layout selector is ours.
    if (m_ready)
        LayoutViews();
}

void KVAppThemeView::LayoutViews()
{
    if (!GetDocument()) {
        update();
        return;
    }
    const QRect full = rect();
    const KVOstrandApp* app = KVOstrandApp::Get();
    // The stage view's layout selector: as high as its first tab and two pixels, while it has
    // layouts to choose from; otherwise out of sight.
    QTabBar* bar = m_theme.GetStageView() ? m_theme.GetStageView()->GetLayoutTabs() : nullptr;
    m_barHeight = 0;
    if (bar) {
        if (bar->count() >= 2) {
            m_barHeight = bar->tabRect(0).height() + 2;
            bar->setGeometry(kInset, kInset, std::max(0, full.width() - 2 * kInset), m_barHeight);
        } else {
            bar->setGeometry(-10000, -10000, 0, 0);
        }
    }
    StageFitInput input;
    input.fullWidth = full.width();
    input.fullHeight = full.height();
    input.barHeight = m_barHeight;
    input.layoutStop = app && (app->GetDocumentFlags() & 1) != 0;
    const KVPresentationDocument& document = m_theme.GetDocument();
    const KVPoint stage = document.GetStageSize();
    input.stageWidth = stage.x;
    input.stageHeight = stage.y;
    if (const std::optional<KVRect> fitted = FitStage(input)) {
        m_theme.GetDocument().SetStageRect(*fitted);
        for (QWidget* view : m_views)
            view->setGeometry(full);
        if (bar && m_barHeight > 0)
            bar->setGeometry(0, 0, full.width(), m_barHeight);
    }
    update();
}

void KVAppThemeView::ArmAutoSaveTimer()
{
    m_timers.KillTimer(kAutoSaveTimer);
    m_armedInterval = KVPresentationDocument::GetAutoSaveInterval();
    m_timers.SetTimer(kAutoSaveTimer, KVPresentationDocument::GetAutoSaveTimerPeriod());
}

void KVAppThemeView::OnTimer(uint32_t id)
{
    if (id != kAutoSaveTimer || !GetDocument())
        return;
    if (m_theme.GetDocument().OnAutoSaveTimer(m_armedInterval))
        ArmAutoSaveTimer();
}

void KVAppThemeView::OnInitialUpdate()
{
    if (KVAppThemeFrame* frame = m_theme.GetFrame())
        frame->UpdateWorkspaceLayout();
    m_ready = true;
    LayoutViews();
}

void KVAppThemeView::resizeEvent(QResizeEvent* event)
{
    kvp::View::resizeEvent(event);
    LayoutViews();
}

void KVAppThemeView::paintEvent(QPaintEvent*)
{
    if (!GetDocument())
        return;
    QColor face = kvp::VisualManager::BarFaceColor();
    if (KVOstrandApp* app = KVOstrandApp::Get())
        if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()))
            face = ColorFromRef(manager->GetFaceColor());
    QPainter(this).fillRect(rect(), face);
}
