// Painting the progress bar.
#include "app/KVAppProgressBar.h"

#include <QPainter>

#include "platform/ui/VisualManager.h"

KVAppProgressBar::KVAppProgressBar(const kvp::VisualManagerHolder& looks, QWidget* parent)
    : QWidget(parent), m_looks(looks)
{
}

void KVAppProgressBar::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    update();
}

void KVAppProgressBar::SetPos(int position)
{
    m_position = position;
    update();
}

void KVAppProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (!m_infinite) {
        m_looks.Get().DrawProgressBar(painter, area, m_minimum, m_maximum, m_position);
        return;
    }
    // Marquee: a fifth of the bar that wraps around as the position runs on.
    m_looks.Get().DrawProgressBar(painter, area, 0, 1, 0);
    const int block = std::max(area.width() / 5, 1);
    const int span = area.width() + block;
    const int x = area.left() - block + (span > 0 ? (m_position * 4) % span : 0);
    painter.fillRect(QRect(x, area.top() + 2, block, std::max(area.height() - 4, 0)),
                     palette().color(QPalette::Highlight));
}
