// The act pane: act-name edit and delete button above the act strip.
#include "panes/KVAppPresentationSectionToolbar.h"

#include <QLineEdit>

#include "panes/KVAppIntegratedToolBar.h"
#include "panes/KVAppPresentationSectionPreviewWindow.h"

KVAppPresentationSectionToolbar::KVAppPresentationSectionToolbar(QWidget* parent)
    : QWidget(parent), m_toolBar(new KVAppIntegratedToolBar(this)), m_edit(new QLineEdit),
      m_strip(new KVAppPresentationSectionPreviewWindow(this))
{
    using Strip = KVAppPresentationSectionPreviewWindow;
    m_toolBar->AddCommand(Strip::kCmdDeleteAct, KVString(u"Delete the currently selected presentation Act.\nDelete Current Act"));
    m_edit->setToolTip(QStringLiteral("Act Name"));
    m_edit->setFixedWidth(200);
    m_toolBar->addWidget(m_edit);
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
    const int barHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, width(), barHeight);
    m_strip->setGeometry(1, barHeight + 1, std::max(1, width() - 2), std::max(1, height() - barHeight - 2));
    m_toolBar->UpdateCommandUI(true);
}
