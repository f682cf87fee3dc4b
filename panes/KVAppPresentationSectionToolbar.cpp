// The act pane: act-name edit and delete button above the act strip.
#include "panes/KVAppPresentationSectionToolbar.h"

#include <QLineEdit>

#include <algorithm>

#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"

KVAppPresentationSectionToolbar::KVAppPresentationSectionToolbar(QWidget* parent)
    : QWidget(parent), m_toolBar(new KVAppIntegratedToolBar(this)), m_edit(new QLineEdit),
      m_strip(new KVAppPresentationSectionPreviewWindow(this))
{
    using Strip = KVAppPresentationSectionPreviewWindow;
    m_toolBar->AddCommand(Strip::kCmdDeleteAct, KVString(u"Delete the currently selected presentation Act.\nDelete Current Act"));
    m_toolBar->SetButtonPictures(kButtonPictures, 24);
    // The edit sits in the toolbar beside the button, laid out with the pane.
    m_edit->setParent(m_toolBar);
    m_edit->setToolTip(QStringLiteral("Act Name"));
    m_toolBar->SetOwner(
        [this](uint32_t id, KVAppIntegratedToolBar::CommandState& state) {
            state.enabled = m_strip->IsCommandEnabled(id);
            return true;
        },
        [this](uint32_t id) {
            if (id == Strip::kCmdDeleteAct)
                m_strip->DeleteCurrentAct();
        });
    QObject::connect(m_edit, &QLineEdit::returnPressed, m_strip, [this] { m_strip->RenameCurrentAct(); });
    m_strip->SetNameEdit(m_edit);
}

void KVAppPresentationSectionToolbar::resizeEvent(QResizeEvent*)
{
    m_toolBar->setGeometry(-7, 0, width() + 7, kBarHeight);
    // The edit starts 5 pixels right of the button and ends 10 pixels before the pane's edge.
    const QWidget* button = m_toolBar->widgetForAction(m_toolBar->FindCommand(KVAppPresentationSectionPreviewWindow::kCmdDeleteAct));
    const int left = (button ? button->geometry().right() + 1 : 31) + 5;
    m_edit->setGeometry(left, 5, std::max(1, width() + 7 - 10 - left), 20);
    m_strip->setGeometry(0, kBarHeight, std::max(1, width()), std::max(1, height() - kBarHeight));
    m_toolBar->UpdateCommandUI(true);
}
