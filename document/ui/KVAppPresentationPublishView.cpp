// The publishing workspace's view.
#include "document/ui/KVAppPresentationPublishView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/KVAppGradients.h"
#include "app/KVAppVisualManager.h"
#include "app/KVOstrandApp.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "platform/ui/Cursors.h"

KVAppPresentationPublishView::KVAppPresentationPublishView(KVAppThemeDoc& document, QWidget* parent)
    : kvp::View(&document, parent), m_theme(document)
{
    setObjectName(QStringLiteral("KVAppPresentationPublishView"));
    m_velquist = new KVAppVelquistWindow(this);
    m_velquist->setGeometry(0, 0, 100, 100);
    m_velquist->show();
    m_theme.SetVelquistWindow(m_velquist);
}

KVAppPresentationPublishView::~KVAppPresentationPublishView()
{
    // The window and its player go before the view; a closed tour has gone before its views.
    if (GetDocument())
        m_theme.SetVelquistWindow(nullptr);
    delete m_velquist;
    m_velquist = nullptr;
}

bool KVAppPresentationPublishView::UpdateVelquistPreview()
{
    kvp::WaitCursor wait;
    return m_theme.UpdateVelquistPreview();
}

void KVAppPresentationPublishView::resizeEvent(QResizeEvent* event)
{
    kvp::View::resizeEvent(event);
    if (m_velquist)
        m_velquist->setGeometry(0, 0, width(), height());
}

void KVAppPresentationPublishView::paintEvent(QPaintEvent*)
{
    // The workspace background of the application's look, else the toolkit's button face.
    QPainter painter(this);
    KVOstrandApp* app = KVOstrandApp::Get();
    const auto* manager = app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr;
    painter.fillRect(rect(), manager ? ColorFromRef(manager->GetFaceColor()) : palette().button().color());
}

void KVAppPresentationPublishView::keyPressEvent(QKeyEvent* event)
{
    kvp::View::keyPressEvent(event);
    if (m_velquist) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(m_velquist, &copy);
    }
}

void KVAppPresentationPublishView::focusInEvent(QFocusEvent* event)
{
    kvp::View::focusInEvent(event);
    if (m_velquist)
        m_velquist->setFocus();
}

void KVAppPresentationPublishView::showEvent(QShowEvent* event)
{
    kvp::View::showEvent(event);
    // The preview is built when the workspace comes up and follows the layout choice after that.
    if (m_velquist && !m_velquist->GetRenderer())
        UpdateVelquistPreview();
}
