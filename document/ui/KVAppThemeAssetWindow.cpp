// The theme asset pane: toolbar and preview.
#include "document/ui/KVAppThemeAssetWindow.h"

#include <QAction>
#include <QResizeEvent>

#include <algorithm>

#include "app/KVOstrandApp.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/string/KVString.h"
#include "document/ui/KVAppThemeAssetPreviewWindow.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "platform/ui/CommandUI.h"

namespace {

using Preview = KVAppThemeAssetPreviewWindow;

const char16_t* Prompt(uint32_t id)
{
    switch (id) {
    case Preview::kPreviewAddActor:
        return u"Preview the Add Actor action for the selected actor.\nPreview Add Actor Action";
    case Preview::kPreviewRemoveActor:
        return u"Preview the Remove Actor action for the selected actor.\nPreview Remove Actor Action";
    case Preview::kPreviewExchange:
        return u"Preview the Exchange Content action for the selected actor.\nPreview Exchange Content Action";
    case Preview::kPreviewAddContent:
        return u"Preview the Add Content action for the selected actor.\nPreview Add Content Action";
    case Preview::kPreviewNextCustomAction:
        return u"Preview the next Custom action for the selected actor.\nPreview Next Custom Action";
    case Preview::kToggleSound: return u"Toggle sound muting on or off.\nToggle Sound";
    case Preview::kClearPreview: return u"Clear the media currently in the preview window.\nClear Preview";
    case Preview::kImportMediaAsset:
        return u"Import media assets such as pictures, video and sound from external files.\nImport Media Asset";
    default: return u"";
    }
}

bool LayoutPointTour()
{
    const KVOstrandApp* app = KVOstrandApp::Get();
    return app && (app->GetDocumentFlags() & 1) != 0;
}

} // namespace

const std::vector<uint32_t>& KVAppThemeAssetWindow::ToolBarCommands()
{
    static const std::vector<uint32_t> kCommands = {
        Preview::kPreviewAddActor, Preview::kPreviewRemoveActor, Preview::kPreviewExchange,
        Preview::kPreviewAddContent, Preview::kPreviewNextCustomAction, 0, Preview::kToggleSound, 0,
        Preview::kClearPreview, Preview::kImportMediaAsset};
    return kCommands;
}

KVAppThemeAssetWindow::KVAppThemeAssetWindow(QWidget* parent, bool reportsWidth)
    : QWidget(parent), m_toolBar(new KVAppIntegratedToolBar(this)), m_preview(new Preview(this)),
      m_reportsWidth(reportsWidth)
{
    setObjectName(QStringLiteral("KVAppThemeAssetWindow"));
    for (const uint32_t id : ToolBarCommands()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->AddCommand(id, KVString(Prompt(id)));
    }
    m_toolBar->SetButtonPictures(kButtonPictures, 16);
    // The toolbar's buttons are the preview's commands.
    m_toolBar->SetOwner(
        [this](uint32_t id, KVAppIntegratedToolBar::CommandState& state) {
            kvp::CommandUI update;
            update.id = id;
            m_preview->RouteUpdate(update);
            state.enabled = update.enabled.value_or(false);
            state.check = update.checked.value_or(false) ? 1 : 0;
            return true;
        },
        [this](uint32_t id) { m_preview->RouteCommand(id); });
    m_preview->SetToolBar(m_toolBar);
    m_preview->setGeometry(0, kToolBarHeight, 1, 1);
    if (LayoutPointTour())
        RemoveLayoutPointButtons();
    m_toolBar->UpdateCommandUI(true);
}

void KVAppThemeAssetWindow::RemoveLayoutPointButtons()
{
    const QList<QAction*> actions = m_toolBar->actions();
    if (actions.size() <= 4)
        return;
    for (int i = 0; i < std::min<int>(kLayoutPointButtons, static_cast<int>(actions.size())); ++i)
        m_toolBar->removeAction(actions[i]);
}

void KVAppThemeAssetWindow::SetAsset(KVOAssetTheme* theme)
{
    if (LayoutPointTour())
        RemoveLayoutPointButtons();
    m_preview->SetAsset(theme);
    m_toolBar->UpdateCommandUI(true);
}

void KVAppThemeAssetWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    m_toolBar->setGeometry(-7, 0, cx + 7, kToolBarHeight);
    m_preview->setGeometry(0, kToolBarHeight, cx, std::max(cy - kToolBarHeight, 0));
    // The theme remembers the pane's size for the next time it is shown.
    if (KVOAssetTheme* theme = m_preview->GetTheme())
        theme->SetPreviewPaneSize(m_reportsWidth ? 0 : 1, m_reportsWidth ? cx : cy);
}
