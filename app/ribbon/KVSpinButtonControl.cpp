// The draggable spin control: arrows, the drag band and its notifications.
#include "app/ribbon/KVSpinButtonControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

KVSpinButtonControl::KVSpinButtonControl(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void KVSpinButtonControl::SetRange(int minimum, int maximum)
{
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_minimum, m_maximum);
}

void KVSpinButtonControl::SetPos(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
}

int KVSpinButtonControl::DragPosition(int startPosition, int startY, int currentY, int minimum, int maximum, bool wrap)
{
    const int position = startPosition + (startY - currentY);
    if (!wrap)
        return std::clamp(position, minimum, maximum);
    if (position < minimum)
        return maximum;
    if (position > maximum)
        return minimum;
    return position;
}

void KVSpinButtonControl::Step(int delta)
{
    int position = m_position + delta;
    if (m_wrap && position > m_maximum)
        position = m_minimum;
    else if (m_wrap && position < m_minimum)
        position = m_maximum;
    SetPos(position);
    if (m_scroll)
        m_scroll(m_position, delta < 0);
}

void KVSpinButtonControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    if (isVisible())
        grabMouse();
    if (m_notify)
        m_notify(kPressed);
    // In the drag band the arrows do nothing; the drag does the stepping.
    if (!m_dragging)
        Step(event->position().y() < height() / 2.0 ? 1 : -1);
    update();
}

void KVSpinButtonControl::mouseMoveEvent(QMouseEvent* event)
{
    const int y = static_cast<int>(event->position().y());
    const bool held = (event->buttons() & Qt::LeftButton) != 0;
    if (!held) {
        if (std::abs(y - height() / 2) <= kDragBand) {
            setCursor(Qt::SizeVerCursor);
            m_dragging = true;
            m_dragStartY = y;
            m_dragStartPos = static_cast<int16_t>(m_position);
        } else {
            unsetCursor();
            m_dragging = false;
        }
        return;
    }
    if (m_dragging) {
        SetPos(DragPosition(m_dragStartPos, m_dragStartY, y, m_minimum, m_maximum, m_wrap));
        if (m_scroll)
            m_scroll(m_position, y > m_dragStartY);
    }
    if (m_notify)
        m_notify(kDragged);
}

void KVSpinButtonControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_pressed = false;
    unsetCursor();
    update();
    if (m_notify)
        m_notify(kReleased);
}

void KVSpinButtonControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    painter.setBrush(palette().color(QPalette::ButtonText));
    const QPoint c = rect().center();
    const int quarter = height() / 4;
    const QPoint up[3] = {QPoint(c.x() - 3, quarter + 2), QPoint(c.x() + 3, quarter + 2), QPoint(c.x(), quarter - 1)};
    const QPoint down[3] = {QPoint(c.x() - 3, 3 * quarter - 1), QPoint(c.x() + 3, 3 * quarter - 1),
                            QPoint(c.x(), 3 * quarter + 2)};
    painter.drawPolygon(up, 3);
    painter.drawPolygon(down, 3);
}
