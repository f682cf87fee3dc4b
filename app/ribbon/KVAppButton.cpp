// The ribbon-look button: states, placement of text and picture, and its command.
#include "app/ribbon/KVAppButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "core/util/KVModule.h"
#include "platform/ui/CommandTarget.h"

KVAppButton::KVAppButton(QWidget* parent, uint32_t id, int type) : QAbstractButton(parent), m_id(id), m_type(type & 0xFF)
{
    setMouseTracking(true);
}

KVAppButton::~KVAppButton() = default;

bool KVAppButton::IsCheckType(int type)
{
    return type == kCheckBox || type == kAutoCheckBox || type == kRadio || type == kAutoRadio || type == kThreeState ||
           type == kAutoThreeState;
}

int KVAppButton::PressedState(int type, int state)
{
    if (type == kCheckBox || type == kAutoCheckBox)
        return state == 2 ? 2 : 1 - state;
    if (IsCheckType(type))
        return 1;
    return state;
}

bool KVAppButton::LoadImage(uint32_t resourceId)
{
    const auto bytes = LoadResourceData(FindResourceHandle(resourceId, u"PNG"), u"PNG", resourceId);
    QImage image;
    if (bytes.empty() || !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return false;
    SetImage(image);
    return true;
}

void KVAppButton::SetImage(const QImage& image)
{
    m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_hotImage = m_image;
    update();
}

int KVAppButton::SetCheckState(int state)
{
    if (!IsCheckType(m_type))
        return 1;
    if (state != m_checkState) {
        m_checkState = state;
        if (state == 2)
            m_hover = false;
        repaint();
    }
    return 1;
}

void KVAppButton::SetMenu(std::unique_ptr<QMenu> menu)
{
    m_menu = std::move(menu);
}

KVAppButton::Placement KVAppButton::Place(const QSize& button, const QSize& text, const QSize& image) const
{
    Placement place;
    const int width = button.width();
    const int height = button.height();
    if (textCentredOnImage)
        place.text.setX((image.width() - text.width()) / 2);
    else if (centred)
        place.text.setX(textUnderImage ? (width - text.width()) / 2
                                       : image.width() + 5 + (width - image.width() - 5 - text.width()) / 2);
    else
        place.text.setX(image.width() + 2);
    place.text.setY(textUnderImage ? (height - text.height() - image.height()) / 2 + image.height() - 1
                                   : (height - text.height()) / 2 - 1);
    int x = 2;
    if (centred)
        x = textUnderImage ? (width - image.width()) / 2 : (width - text.width() - image.width() - 5) / 2;
    const int room = textUnderImage ? height - text.height() : height;
    place.image = QPoint(x, (room - image.height()) / 2 - 1);
    return place;
}

QSize KVAppButton::sizeHint() const
{
    const QFontMetrics font(this->font());
    const int text = font.horizontalAdvance(this->text());
    if (textUnderImage)
        return {std::max(text, m_image.width()) + 10, m_image.height() + font.height() + 8};
    return {m_image.width() + text + 14, std::max(m_image.height(), font.height()) + 8};
}

void KVAppButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool disabled = !isEnabled() || m_checkState == 2;
    const bool selected = m_pressed || (IsCheckType(m_type) && m_checkState == 1);
    const bool hot = m_hover && !disabled;
    if (!transparent) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
    }
    // The ribbon look: a highlight when hot, a pressed fill when selected.
    if (selected) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Mid));
    } else if (hot && !noHotLook) {
        painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Midlight));
    }
    if (selected || (hot && !noHotLook)) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QFontMetrics font(this->font());
    const QSize textSize(font.horizontalAdvance(text()), font.height());
    const Placement place = Place(size(), textSize, m_image.size());
    QPoint textAt = place.text + (selected ? QPoint(1, 1) : QPoint());
    const QRect textRect(textAt, textSize);
    if (disabled) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text());
    if (m_image.isNull())
        return;
    const QPoint at = place.image;
    auto blit = [&](const QImage& image, QPoint point, int alpha) {
        painter.setOpacity(alpha / 255.0);
        painter.drawImage(point, image);
    };
    if (selected) {
        blit(m_hotImage, at + QPoint(2, 2), 16);
        blit(m_hotImage, at, disabled ? 96 : 255);
    } else if (disabled) {
        blit(m_image, at - QPoint(1, 1), 96);
    } else {
        const QImage& image = hot ? m_hotImage : m_image;
        blit(image, at + QPoint(2, 2), 48);
        blit(image, at - QPoint(1, 1), 255);
    }
    painter.setOpacity(1.0);
}

void KVAppButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled() && !m_hover) {
        m_hover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void KVAppButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void KVAppButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractButton::mousePressEvent(event);
    m_checkState = PressedState(m_type, m_checkState);
    m_pressed = true;
    repaint();
    if (m_type == kPush && m_menu) {
        m_pressed = false;
        m_menu->popup(mapToGlobal(rect().topRight()));
    }
}

void KVAppButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractButton::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (!wasPressed || !rect().contains(event->position().toPoint()))
        return;
    if (m_handler) {
        m_handler(m_id);
    } else if (auto* frame = dynamic_cast<kvp::CommandTarget*>(window())) {
        frame->RouteCommand(m_id);
    }
    Q_EMIT clicked(m_checkState == 1);
}
