// The default visual manager, on the toolkit's palette.
#include "platform/ui/VisualManager.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace kvp {

QColor VisualManager::BarFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor VisualManager::ActiveCaptionColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor VisualManager::InactiveCaptionColor()
{
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

QColor VisualManager::BarShadowColor()
{
    return QApplication::palette().color(QPalette::Mid);
}

void VisualManager::FillBarBackground(QPainter& painter, const QRect& rect, const QWidget& bar) const
{
    painter.fillRect(rect, BarFaceColor());
}

void VisualManager::DrawProgressBar(QPainter& painter, const QRect& rect, int minimum, int maximum, int position) const
{
    painter.fillRect(rect, QApplication::palette().color(QPalette::Base));
    if (maximum > minimum) {
        const int clamped = std::clamp(position, minimum, maximum);
        const int width = static_cast<int>(static_cast<int64_t>(rect.width()) * (clamped - minimum) / (maximum - minimum));
        painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()),
                         QApplication::palette().color(QPalette::Highlight));
    }
    painter.setPen(BarShadowColor());
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

VisualManagerHolder::VisualManagerHolder() : m_current(std::make_unique<VisualManager>()) {}

VisualManagerHolder::~VisualManagerHolder() = default;

void VisualManagerHolder::Install(std::unique_ptr<VisualManager> manager)
{
    m_current = manager ? std::move(manager) : std::make_unique<VisualManager>();
    if (qApp)
        for (QWidget* window : QApplication::topLevelWidgets())
            window->update();
}

} // namespace kvp
