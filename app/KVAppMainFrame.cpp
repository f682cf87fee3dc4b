// The main frame: creation, workspaces, ribbon category sets, private messages and closing.
#include "app/KVAppMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QCursor>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/CKVAppMenuBar.h"
#include "app/CKVAppToolBar.h"
#include "app/KVAppAccelerators.h"
#include "app/KVAppCommandIds.h"
#include "app/KVAppGradients.h"
#include "app/KVAppMenuResource.h"
#include "app/KVAppLoadFontThread.h"
#include "app/KVAppMovieText.h"
#include "app/KVAppMovieWindow.h"
#include "app/KVAppPresentationSource.h"
#include "app/KVAppPrintPreviewView.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonBuilder.h"
#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/ribbon/KVAppRibbonUndoButton.h"
#include "app/web/KVAppWebBrowserFrame.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"
#include "player/core/KVRenderer.h"

KVAppMainFrame::KVAppMainFrame(KVOstrandApp& app) : m_app(app)
{
    setObjectName(QStringLiteral("KVAppMainFrame"));
    FitToScreen(QSize(1100, 750));
    // Every window hears when the application becomes active or inactive.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        kvp::SendMessageToDescendants(this, {kMsgActivateApp, state == Qt::ApplicationActive ? 1u : 0u, {}});
    });
}

KVAppMainFrame::~KVAppMainFrame() = default;

void KVAppMainFrame::FitToScreen(QSize size)
{
    // A small screen, or one scaled up, would put the frame's buttons out of reach: the frame
    // takes at most the room of the screen it opens on.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(size);
        return;
    }
    resize(size.boundedTo(screen->availableGeometry().size()));
}

bool KVAppMainFrame::Create()
{
    // The page tabs are drawn in the look's colours.
    UseFrameLooks(m_app.GetLooks());
    OnApplicationLook(m_app.GetApplicationLook());
    m_fonts.Build(QApplication::font());
    RegisterFrameCommands();
    BuildMenus();
    if (!CreateRibbon())
        return false;
    OnSwitchWorkspace(KVAppIds::kWorkspacePresentations);  // no effect before start-up is complete
    m_accelerators = new KVAppAccelerators(*this, *this, [this] { return GetAcceleratorTable(); });
    m_accelerators->SetUserKeys(
        KVAppAccelerators::ParseUserKeys(m_app.GetSectionString(kKeyboardSection, kKeyboardEntry).ToUtf8()));
    m_statusBar = new KVAppStatusBar(m_app.GetLooks(), [this] { RouteCommand(KVAppIds::kCancelOperation); }, this);
    setStatusBar(m_statusBar);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    ApplyFaceColor();
    // The titles follow the open tour at every idle update, as command states do.
    GetCommands().SetIdleHook([this] { UpdateDocumentTitles(); });
    // A web frame brought up is activated as its workspace would be.
    QObject::connect(&GetTabs(), &QTabWidget::currentChanged, this, [this] {
        if (m_app.IsStartupComplete())
            ActivateWebFrame(dynamic_cast<KVAppWebBrowserFrame*>(GetActiveView()));
    });
    // A page the user chooses by its tab brings up its workspace, ribbon included, as its
    // command would.
    QObject::connect(GetTabs().tabBar(), &QTabBar::tabBarClicked, this, [this](int index) { OnTabChosen(index); });
    GetCommands().UpdateAll();
    return true;
}

void KVAppMainFrame::OnTabChosen(int index)
{
    if (!m_app.IsStartupComplete())
        return;
    QWidget* page = GetTabs().widget(index);
    if (!page)
        return;
    if (page == m_app.GetFileSelectionFrame())
        OnSwitchWorkspace(KVAppIds::kWorkspacePresentations);
    else if (page == m_app.GetDocumentFrame())
        OnSwitchWorkspace(KVAppIds::kWorkspaceAuthoring);
    else if (page == m_app.GetWebResourcesFrame())
        OnSwitchWorkspace(KVAppIds::kWorkspaceResources);
    else if (page == m_app.GetWebHelpFrame())
        OnSwitchWorkspace(KVAppIds::kWorkspaceHelp);
}

void KVAppMainFrame::ActivateWebFrame(QWidget* frame)
{
    auto* web = dynamic_cast<KVAppWebBrowserFrame*>(frame);
    if (web)
        SetActiveView(web);
    for (QWidget* each : {m_app.GetWebResourcesFrame(), m_app.GetWebHelpFrame()})
        if (auto* other = dynamic_cast<KVAppWebBrowserFrame*>(each); other && other != web)
            other->SetActive(false);
    if (web)
        web->SetActive(true);
}

void KVAppMainFrame::SetTitle(const std::string& title)
{
    m_baseTitle = QString::fromStdString(title);
    UpdateDocumentTitles();
}

void KVAppMainFrame::SetOpenDocument(kvp::Document* document)
{
    m_openDocument = document;
    if (!document)
        SetUndoLists({}, {});
    UpdateDocumentTitles();
}

QString KVAppMainFrame::DocumentTitle(const kvp::Document& document)
{
    const QString title = QString::fromStdString(document.GetTitle());
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

void KVAppMainFrame::UpdateDocumentTitles()
{
    QString name;
    if (m_openDocument)
        name = DocumentTitle(*m_openDocument);
    const QString mark = m_openDocument && m_openDocument->IsModified() ? QStringLiteral("*") : QString();
    const QString window = name.isEmpty() ? m_baseTitle : m_baseTitle + QStringLiteral(" - ") + name + mark;
    if (windowTitle() != window)
        setWindowTitle(window);
    if (QWidget* frame = m_app.GetDocumentFrame(); frame && m_openDocument)
        if (const int page = GetTabs().indexOf(frame); page >= 0 && GetTabs().tabText(page) != name + mark)
            GetTabs().setTabText(page, name + mark);
    // The caption names the tour as the title bar and the tab do, with their modified mark.
    if (m_ribbonCaption && m_captionTitle != name + mark) {
        m_captionTitle = name + mark;
        m_ribbonCaption->SetTitle(KVString::FromUtf8(m_captionTitle.toStdString()));
        if (m_captionMovie)
            m_captionMovie->update();
    }
}

void KVAppMainFrame::SetUndoLists(const std::vector<KVString>& undoNames, const std::vector<KVString>& redoNames)
{
    if (!m_ribbon)
        return;
    auto fill = [this](uint32_t id, const std::vector<KVString>& names) {
        auto* button = m_ribbon->FindElement<KVAppRibbonUndoButton>(id, KVAppRibbonElement::Kind::UndoButton);
        if (!button)
            return;
        QStringList list;
        for (const KVString& name : names)
            list << QString::fromStdString(name.ToUtf8());
        button->SetActions(list);
    };
    fill(KVAppIds::kEditUndo, undoNames);
    fill(KVAppIds::kEditRedo, redoNames);
}

int KVAppMainFrame::GetPickedUndoCount(bool redo) const
{
    const auto* button = m_ribbon ? m_ribbon->FindElement<KVAppRibbonUndoButton>(
                                        redo ? KVAppIds::kEditRedo : KVAppIds::kEditUndo, KVAppRibbonElement::Kind::UndoButton)
                                  : nullptr;
    return button ? button->GetActionNumber() : -1;
}

bool KVAppMainFrame::CloseOpenDocument()
{
    if (!m_app.GetDocumentFrame() || !m_openDocument || !m_app.GetDocTemplate())
        return true;
    // A tour with unsaved changes is offered for saving; cancelling keeps it open, with its
    // auto-save copy.
    if (!m_openDocument->CanCloseFrame())
        return false;
    m_app.GetDocTemplate()->CloseDocument(*m_openDocument);
    return true;
}

void KVAppMainFrame::BuildCaptionStrip()
{
    // The caption movie and the workspace-title movie play inside the ribbon bar, on transparent
    // black over the bar's face colour.
    QColor face = kvp::VisualManager::BarFaceColor();
    if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&m_app.GetLooks().Get()))
        face = ColorFromRef(manager->GetFaceColor());
    auto place = [&](KVAppMovieWindow*& window, uint16_t id) {
        window = new KVAppMovieWindow(m_ribbon);
        window->SetTransparent(true, face);
        window->LoadMovie(id);
        window->Start();
    };
    place(m_captionMovie, KVAppIds::kMovieCaption);
    place(m_titleMovie, KVAppIds::kMovieTitle);
    m_ribbon->SetCaptionMovie(m_captionMovie);
    m_ribbon->SetTitleMovie(m_titleMovie);
}

bool KVAppMainFrame::CreateRibbon()
{
    addToolBarBreak(Qt::TopToolBarArea);
    auto* bar = new CKVAppToolBar(QStringLiteral("Ribbon"), this);
    bar->setObjectName(QStringLiteral("RibbonBar"));
    m_ribbon = new KVAppRibbonBar(bar, &m_app.GetLooks());
    BuildCaptionStrip();
    m_ribbonContent = std::make_unique<KVAppRibbonBuilder>(*m_ribbon);
    KVAppRibbonBuilder::Options options;
    options.pdfQuality = m_app.GetSettingsInt("PDF Quality", 100);
    // The classic menu categories drop down the sub-menus of the frame's menu resource.
    const std::optional<KVAppMenuResource> classic = KVAppMenuResource::Load(kClassicMenu);
    options.classicMenu = [this, classic](int index) -> std::unique_ptr<QMenu> {
        return classic ? classic->Build(GetCommands(), static_cast<size_t>(index)) : nullptr;
    };
    if (!m_ribbonContent->Build(options))
        return false;
    m_contexts = std::make_unique<KVAppContextCategories>(*m_ribbon);
    m_ribbon->BindCommands(GetCommands());
    bar->addWidget(m_ribbon);
    if (m_captionMovie) {
        // The caption movie's buttons post their commands; the frame runs them after the movie's
        // own event handling has finished.
        m_ribbonCaption = std::make_unique<KVAppRibbonCaption>(m_captionMovie->GetPlayer(), [this](uint32_t id) {
            QMetaObject::invokeMethod(this, [this, id] {
                RouteCommand(id);
                GetCommands().UpdateAtIdle();
            }, Qt::QueuedConnection);
        });
        m_ribbonCaption->Bind();
        m_ribbonCaption->BindCommands(GetCommands());
        m_captionMovie->SetToolTipSource([this](int32_t x, int32_t y) { return m_ribbonCaption->ToolTipAt(x, y); });
    }
    addToolBar(Qt::TopToolBarArea, bar);
    return true;
}

void KVAppMainFrame::RebuildEditPanel()
{
    if (!m_ribbonContent)
        return;
    KVAppRibbonBuilder::RebuildEditPanel(m_ribbonContent->GetEditPanel(), (m_app.GetDocumentFlags() & 1) != 0);
    m_ribbon->BindCommands(GetCommands());
    m_ribbon->RecalcLayout();
}

void KVAppMainFrame::ShowContextCategory(uint32_t contextId, bool activate)
{
    if (!m_contexts)
        return;
    m_contexts->ShowContextCategory(contextId, activate, [this] { RestoreMainCategories(); });
    // Categories built on first show need their commands.
    m_ribbon->BindCommands(GetCommands());
}

void KVAppMainFrame::HideContextCategory(uint32_t contextId)
{
    if (m_contexts)
        m_contexts->HideContextCategory(contextId, [this] { RestoreMainCategories(); });
}

void KVAppMainFrame::RestoreMainCategories()
{
    if (m_ribbonMode >= 0)
        SetRibbonMode(m_ribbonMode);
    else
        ShowAuthoringCategories();
}

void KVAppMainFrame::SyncRibbon()
{
    if (!m_ribbon || !m_ribbonContent)
        return;
    for (int i = 0; i < kCategoryCount; ++i)
        m_ribbonContent->GetCategory(i)->SetVisible(m_categoryShown[static_cast<size_t>(i)]);
    KVAppRibbonCategory* active = m_activeCategory >= 0 ? m_ribbonContent->GetCategory(m_activeCategory) : nullptr;
    if (!m_ribbon->SetActiveCategory(active))
        m_ribbon->SetActiveCategory(nullptr);
}

void KVAppMainFrame::HideCategories(std::initializer_list<int> indices)
{
    for (int index : indices) {
        ShowCategory(index, false);
        if (index == m_activeCategory)
            m_activeCategory = -1;
    }
    SyncRibbon();
}

void KVAppMainFrame::ActivateCategory(int index)
{
    m_activeCategory = index;
    SyncRibbon();
}

void KVAppMainFrame::ApplyFaceColor()
{
    QColor face = kvp::VisualManager::BarFaceColor();
    if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&m_app.GetLooks().Get()))
        face = ColorFromRef(manager->GetFaceColor());
    QPalette colours = GetTabs().palette();
    colours.setColor(QPalette::Window, face);
    // The caption movies lie on the top of the title gradient, which starts with the face colour.
    for (KVAppMovieWindow* movie : {m_captionMovie, m_titleMovie})
        if (movie)
            movie->SetTransparent(true, face);
    GetTabs().setPalette(colours);
    GetTabs().setAutoFillBackground(true);
    update();
    if (m_statusBar)
        m_statusBar->FollowLook();
    if (m_menuBar)
        m_menuBar->FollowLook();
    FollowStageLook();
}

void KVAppMainFrame::changeEvent(QEvent* event)
{
    kvp::FrameWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ApplyFaceColor();
}

std::vector<kvp::CommandTarget*> KVAppMainFrame::RouteTargets()
{
    // Commands no view or document answers reach the application object.
    // The open tour's frame answers for its panes, modes and document.
    auto* tourFrame = dynamic_cast<kvp::CommandTarget*>(m_app.GetDocumentFrame());
    return {static_cast<kvp::CommandTarget*>(GetActiveView()), AttachStageText(), tourFrame,
            static_cast<kvp::CommandTarget*>(&m_app)};
}

// ---- workspaces ----

void KVAppMainFrame::HideAllCategories()
{
    m_categoryShown.fill(false);
}

void KVAppMainFrame::ShowCategory(int index, bool show)
{
    if (index >= 0 && index < kCategoryCount)
        m_categoryShown[static_cast<size_t>(index)] = show;
}

void KVAppMainFrame::OnSwitchWorkspace(uint32_t command)
{
    const int workspace = static_cast<int>(command) - static_cast<int>(KVAppIds::kWorkspaceFirst);
    if (!m_app.IsStartupComplete())
        return;
    if (workspace == m_workspace && (workspace != 1 || m_authoringFrame == m_app.GetDocumentFrame()))
        return;
    m_workspace = workspace;
    HideAllCategories();
    if (workspace != 3 && workspace != 4)
        ActivateWebFrame(nullptr);
    switch (workspace) {
    case 0:
        if (QWidget* start = m_app.GetFileSelectionFrame()) {
            ActivateCategory(-1);
            if (const int page = GetTabs().indexOf(start); page >= 0)
                GetTabs().setCurrentIndex(page);
            start->show();
            start->activateWindow();
            SetWorkspaceTitle(463);
        }
        break;
    case 1:
        if (QWidget* frame = m_app.GetDocumentFrame()) {
            ShowAuthoringCategories();
            if (const int page = GetTabs().indexOf(frame); page >= 0)
                GetTabs().setCurrentIndex(page);
            frame->show();
            frame->activateWindow();
            m_authoringFrame = frame;
            if (auto* source = dynamic_cast<KVAppPresentationSource*>(m_openDocument)) {
                source->OnDocumentActivated();
                // The tour's operating mode chooses its panes' layout and the ribbon (publishing
                // has its own categories).
                source->UpdateWorkspaceLayout();
            }
            SetWorkspaceTitle(480);
        }
        break;
    case 3:
    case 4:
        if (QWidget* web = workspace == 3 ? m_app.GetWebResourcesFrame() : m_app.GetWebHelpFrame()) {
            ShowCategory(8, true);
            m_ribbonMode = 8;
            ActivateCategory(8);
            ActivateWebFrame(web);
        }
        break;
    default:
        break;
    }
    SyncRibbon();
    GetCommands().UpdateAtIdle();
}

void KVAppMainFrame::SetRibbonMode(int mode)
{
    const bool layoutBit = (m_app.GetDocumentFlags() & 1) != 0;
    m_ribbonMode = (layoutBit && mode == 5) ? 6 : mode;
    for (int i = 0; i < kCategoryCount; ++i)
        ShowCategory(i, i == m_ribbonMode);
    if (m_ribbonMode == 1) {
        ShowCategory(layoutBit ? 3 : 2, true);
        ShowCategory(4, true);
    } else if (m_ribbonMode == 5) {
        ShowCategory(7, true);
    }
    ActivateCategory(m_ribbonMode >= 0 ? m_ribbonMode : -1);
}

void KVAppMainFrame::ShowAuthoringCategories()
{
    if (!m_app.GetDocumentFrame())
        return;
    const bool layoutBit = (m_app.GetDocumentFlags() & 1) != 0;
    std::optional<int> mode = 0;  // no document at all: the first set
    if (m_openDocument) {
        auto* source = dynamic_cast<KVAppPresentationSource*>(m_openDocument);
        mode = source ? source->GetPresentationMode() : std::nullopt;
        if (!mode)
            return;
    }
    switch (*mode) {
    case 0: ShowCategory(1, true); break;
    case 1:
        ShowCategory(1, true);
        ShowCategory(layoutBit ? 3 : 2, true);
        break;
    case 11:
        ShowCategory(1, true);
        ShowCategory(4, true);
        ShowCategory(layoutBit ? 3 : 2, true);
        break;
    default: return;
    }
    m_ribbonMode = 1;
    ActivateCategory(1);
}

void KVAppMainFrame::SetWorkspaceTitle(uint32_t stringId)
{
    if (!m_titleMovie)
        return;
    KVString text;
    text.LoadString(stringId);
    KVRenderer& player = m_titleMovie->GetPlayer();
    KVRenderActionMovieClip* textClip = FindChildClip(player.GetLevelClip(0), KVString(u"mTextClip"));
    if (!SetChildText(textClip, KVString(u"mText"), text))
        return;
    m_titleMovie->Step();
    m_titleMovie->repaint();
}

bool KVAppMainFrame::IsActiveDocument(const std::string& path) const
{
    return m_openDocument && m_openDocument->GetPathName() == path;
}

// ---- messages, timers, closing ----

int64_t KVAppMainFrame::OnPrivateMessage(const kvp::PrivateMessage& message)
{
    switch (message.message) {
    case KVAppIds::kMsgUpdateAssetFromSource:
    case KVAppIds::kMsgRemoveAssetSource:
    case KVAppIds::kMsgRemoveAssetSources:
        // The active document takes the asset requests of the panes; nothing without one.
        if (auto* receiver = dynamic_cast<kvp::MessageReceiver*>(m_openDocument);
            receiver && message.lParam.has_value())
            receiver->OnPrivateMessage(message);
        return 0;
    case kMsgFontListBuilt:
        ShowFontProgress(false);
        if (KVAppLoadFontThread* fonts = m_app.GetFontListThread(); fonts && m_contexts)
            m_contexts->SetFontList(fonts->GetFontComboBoxTemplate());
        return 0;
    default:
        return 0;
    }
}

void KVAppMainFrame::OnTimer(uint32_t id)
{
    if (id == KVAppIds::kProgressTimer)
        SetProgress(0, nullptr);  // a marquee step
}

bool KVAppMainFrame::OnClose()
{
    // An open print preview closes in place of the program.
    if (KVAppPrintPreviewView::CloseOpenPreviews())
        return false;
    // The document frame saves its docking layout and asks its documents through the template.
    return m_app.CloseAllDocuments();
}
