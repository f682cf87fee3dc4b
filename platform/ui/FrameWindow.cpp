// The frame window: views, panes, layouts, commands, timers and drops.
#include "platform/ui/FrameWindow.h"

#include "platform/ui/FrameLookStyle.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include "platform/profile/Profile.h"
#include "platform/ui/View.h"

namespace kvp {
namespace {
constexpr const char* kLayoutEntry = "DockingLayout";
// Bumped when the set of panes changes shape, so that older layouts are ignored.
constexpr int kLayoutVersion = 1;
} // namespace

// Update handlers run after user input, once the events it caused are handled.
class FrameWindow::IdleWatcher : public QObject {
public:
    explicit IdleWatcher(CommandActions& commands) : m_commands(commands) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            m_commands.UpdateAtIdle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    CommandActions& m_commands;
};

// Tab rows of the views (the frame's middle, not its panes) are drawn by the looks as well,
// also those a view makes later.
class FrameWindow::TabRowWatcher : public QObject {
public:
    explicit TabRowWatcher(FrameWindow& frame) : m_frame(frame) {}
    void Follow(QWidget* widget) const
    {
        auto* bar = qobject_cast<QTabBar*>(widget);
        if (!bar || !m_frame.m_lookStyle || dynamic_cast<const FrameLookStyle*>(bar->style()) ||
            !m_frame.isAncestorOf(bar))
            return;
        for (QWidget* above = bar->parentWidget(); above && above != &m_frame; above = above->parentWidget())
            if (qobject_cast<QDockWidget*>(above))
                return;
        bar->setStyle(m_frame.m_lookStyle);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            Follow(static_cast<QWidget*>(watched));
        return false;
    }

private:
    FrameWindow& m_frame;
};

FrameWindow::FrameWindow(QWidget* parent)
    : QMainWindow(parent),
      m_tabs(new QTabWidget(this)),
      m_commands(std::make_unique<CommandActions>(*this, this)),
      m_timers(this, [this](uint32_t id) { OnTimer(id); }),
      m_idle(std::make_unique<IdleWatcher>(*m_commands))
{
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(false);
    setCentralWidget(m_tabs);
    setAcceptDrops(true);
    setDockNestingEnabled(true);
    qApp->installEventFilter(m_idle.get());
    QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this] { m_commands->UpdateAtIdle(); });
}

FrameWindow::~FrameWindow()
{
    if (qApp) {
        qApp->removeEventFilter(m_idle.get());
        if (m_tabRows)
            qApp->removeEventFilter(m_tabRows.get());
    }
    m_timers.KillAll();
}

void FrameWindow::AddView(View* view, const std::string& title)
{
    if (!view)
        return;
    m_tabs->setCurrentIndex(m_tabs->addTab(view, QString::fromStdString(title)));
}

void FrameWindow::RemoveView(View* view)
{
    const int index = m_tabs->indexOf(view);
    if (index >= 0)
        m_tabs->removeTab(index);
}

View* FrameWindow::GetActiveView() const
{
    return dynamic_cast<View*>(m_tabs->currentWidget());
}

void FrameWindow::SetActiveView(View* view)
{
    const int index = m_tabs->indexOf(view);
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

void FrameWindow::AddPane(QDockWidget* pane, Qt::DockWidgetArea area)
{
    if (pane)
        addDockWidget(area, pane);
}

void FrameWindow::UseFrameLooks(const VisualManagerHolder& looks)
{
    // The frame draws its dividers with its own style; of its children only the panes (their
    // captions) and the tab rows take it, what the panes hold keeps the application's style.
    auto* style = new FrameLookStyle(looks);
    style->setParent(this);
    m_lookStyle = style;
    setStyle(style);
    m_tabs->tabBar()->setStyle(style);
    for (QObject* child : children())
        if (qobject_cast<QDockWidget*>(child) || qobject_cast<QTabBar*>(child))
            static_cast<QWidget*>(child)->setStyle(style);
    if (!m_tabRows) {
        m_tabRows = std::make_unique<TabRowWatcher>(*this);
        qApp->installEventFilter(m_tabRows.get());
    }
    for (QTabBar* bar : findChildren<QTabBar*>())
        m_tabRows->Follow(bar);
}

void FrameWindow::childEvent(QChildEvent* event)
{
    QMainWindow::childEvent(event);
    // Panes docked later, and the tab rows the frame makes for panes grouped under tabs.
    QObject* child = event->child();
    if (m_lookStyle && event->type() == QEvent::ChildPolished &&
        (qobject_cast<QDockWidget*>(child) || qobject_cast<QTabBar*>(child)) &&
        static_cast<QWidget*>(child)->style() != m_lookStyle)
        static_cast<QWidget*>(child)->setStyle(m_lookStyle);
}

bool FrameWindow::SaveLayout(Profile& profile, const std::string& section) const
{
    const QByteArray state = saveState(kLayoutVersion);
    return profile.WriteBinary(section, kLayoutEntry, Profile::Bytes(state.begin(), state.end()));
}

bool FrameWindow::LoadLayout(const Profile& profile, const std::string& section)
{
    const std::optional<Profile::Bytes> bytes = profile.GetBinary(section, kLayoutEntry);
    if (!bytes || bytes->empty())
        return false;
    return restoreState(QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())),
                        kLayoutVersion);
}

std::vector<CommandTarget*> FrameWindow::RouteTargets()
{
    return {GetActiveView()};
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    if (OnClose()) {
        m_timers.KillAll();
        event->accept();
    } else {
        event->ignore();
    }
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime && mime->hasUrls()) {
        for (const QUrl& url : mime->urls())
            if (!url.isLocalFile())
                return;
        event->acceptProposedAction();
    }
}

void FrameWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    std::vector<std::string> paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    if (!paths.empty())
        OnDropFiles(paths);
}

} // namespace kvp
