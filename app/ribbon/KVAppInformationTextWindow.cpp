// The information pop-up: its size from the text, its place and its painting.
#include "app/ribbon/KVAppInformationTextWindow.h"

#include <QFontMetrics>
#include <QPainter>

KVAppInformationTextWindow::KVAppInformationTextWindow(QWidget* owner, const QFont& font)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(font);
    SetText(QString());
}

void KVAppInformationTextWindow::SetText(const QString& text)
{
    m_text = text.isEmpty() ? QStringLiteral("Empty") : text;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(m_text) + 6, metrics.height() + 6);
    repaint();
}

void KVAppInformationTextWindow::ShowAt(int x, int y)
{
    const QPoint at = m_owner ? m_owner->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    move(at.x() - width() / 2, at.y());
    show();
    raise();
}

void KVAppInformationTextWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(QPoint(2, 2 + QFontMetrics(font()).ascent()), m_text);
}
