// Painting the title strip.
#include "app/KVAppTitleWindow.h"

#include <QPainter>

#include "app/KVAppGradients.h"
#include "app/KVAppVisualManager.h"

KVAppTitleWindow::KVAppTitleWindow(const kvp::VisualManagerHolder& looks, QWidget* parent)
    : QWidget(parent), m_looks(looks)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void KVAppTitleWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient spans the parent's client area so that strips side by side join up.
    const QRect area = parentWidget() ? QRect(-pos(), parentWidget()->size()) : rect();
    if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&m_looks.Get()))
        FillVerticalGradient(manager->GetTitleSecondColor(), manager->GetFaceColor(), painter, area);
    else
        painter.fillRect(rect(), kvp::VisualManager::BarFaceColor());
}
