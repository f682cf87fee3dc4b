// The toolbar and its pressed pictures.
#include "app/CKVAppToolBar.h"

#include <QAction>
#include <QToolButton>

namespace {

QIcon Cell(const QImage& strip, int index, const QSize& size)
{
    const QRect cell(index * size.width(), 0, size.width(), size.height());
    if (!strip.rect().contains(cell))
        return {};
    QImage image = strip.copy(cell).convertToFormat(QImage::Format_ARGB32);
    // The strips' transparent colour is magenta.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == 0xFF00FF)
                row[x] = 0;
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

CKVAppToolBar::CKVAppToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    setMovable(false);
    setFloatable(false);
    setContentsMargins(0, 0, 0, 0);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; spacing: 0px; }"));
}

bool CKVAppToolBar::LoadToolBar(const QImage& strip, const std::vector<uint32_t>& commandIds, const QImage* pressedStrip)
{
    if (strip.isNull() || (pressedStrip && pressedStrip->isNull()))
        return false;
    const QSize size = iconSize();
    const auto actionsNow = actions();
    for (size_t i = 0; i < commandIds.size(); ++i) {
        const QIcon icon = Cell(strip, static_cast<int>(i), size);
        for (QAction* action : actionsNow)
            if (action->data().toUInt() == commandIds[i])
                action->setIcon(icon);
        if (pressedStrip)
            m_pressed[commandIds[i]] = Cell(*pressedStrip, static_cast<int>(i), size);
    }
    // A held button shows its pressed picture.
    for (QAction* action : actionsNow) {
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        const uint32_t id = action->data().toUInt();
        if (!button || !m_pressed.count(id))
            continue;
        const QIcon normal = action->icon();
        const QIcon pressed = m_pressed[id];
        QObject::connect(button, &QToolButton::pressed, button, [button, pressed] { button->setIcon(pressed); });
        QObject::connect(button, &QToolButton::released, button, [button, normal] { button->setIcon(normal); });
    }
    return true;
}

QIcon CKVAppToolBar::GetPressedIcon(uint32_t commandId) const
{
    auto it = m_pressed.find(commandId);
    return it == m_pressed.end() ? QIcon() : it->second;
}
