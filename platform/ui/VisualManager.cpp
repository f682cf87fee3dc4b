// The default visual manager, on the toolkit's palette.
#include "platform/ui/VisualManager.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace kvp {

QColor VisualManager::BarFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor VisualManager::ReadableTextOn(const QColor& face, const QColor& text)
{
    const bool darkFace = face.lightness() < 128;
    if (text.isValid() && darkFace != (text.lightness() < 128))
        return text;
    return darkFace ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20);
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

void VisualManager::DrawSeparator(QPainter& painter, const QRect& rect, bool vertical) const
{
    // An etched line: shadow, then light.
    painter.save();
    const QColor light = QApplication::palette().color(QPalette::Light);
    if (vertical) {
        const int x = rect.center().x();
        painter.fillRect(QRect(x, rect.top(), 1, rect.height()), BarShadowColor());
        painter.fillRect(QRect(x + 1, rect.top(), 1, rect.height()), light);
    } else {
        const int y = rect.center().y();
        painter.fillRect(QRect(rect.left(), y, rect.width(), 1), BarShadowColor());
        painter.fillRect(QRect(rect.left(), y + 1, rect.width(), 1), light);
    }
    painter.restore();
}

QColor VisualManager::DrawRibbonButtonFace(QPainter& painter, const QRect& rect, ButtonFace face) const
{
    if (rect.width() < 2 || rect.height() < 2)
        return QColor(0x20, 0x20, 0x20);
    // The warm two-part faces of the ribbon: a lighter upper half over a deeper lower half.
    struct Colours {
        QColor top, middleTop, middleBottom, bottom, frame;
    };
    const Colours colours = face == ButtonFace::Pressed
                                ? Colours{QColor(0xF8, 0xB5, 0x7C), QColor(0xF7, 0xA4, 0x5A), QColor(0xF3, 0x8C, 0x2F),
                                          QColor(0xF8, 0xB7, 0x60), QColor(0x8B, 0x76, 0x54)}
                                : Colours{QColor(0xFF, 0xFD, 0xEB), QColor(0xFF, 0xE7, 0xA2), QColor(0xFF, 0xD7, 0x5A),
                                          QColor(0xFF, 0xE6, 0x8F), QColor(0xDB, 0xCE, 0x99)};
    painter.save();
    const int half = rect.height() * 2 / 5;
    QLinearGradient upper(0, rect.top(), 0, rect.top() + half);
    upper.setColorAt(0, colours.top);
    upper.setColorAt(1, colours.middleTop);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), half), upper);
    QLinearGradient lower(0, rect.top() + half, 0, rect.bottom() + 1);
    lower.setColorAt(0, colours.middleBottom);
    lower.setColorAt(1, colours.bottom);
    painter.fillRect(QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), lower);
    painter.setPen(colours.frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
    return QColor(0x20, 0x20, 0x20);
}

void VisualManager::FillPaneDivider(QPainter& painter, const QRect& rect, bool vertical, const QWidget*) const
{
    painter.fillRect(rect, BarFaceColor());
    DrawSeparator(painter, rect, vertical);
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

bool VisualManager::DrawPaneCaption(QPainter&, const QRect&, const QRect&, const QString&) const
{
    return false;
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
