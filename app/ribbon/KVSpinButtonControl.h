// A spin control that can also be dragged: near its middle the pointer becomes the drag cursor
// and moving up or down with the button held changes the position by the pixels moved.
#pragma once

#include <QWidget>
#include <functional>

class KVSpinButtonControl : public QWidget {
public:
    // Notifications to the owner: pressed, released, dragged.
    static constexpr int kPressed = 0x405;
    static constexpr int kReleased = 0x406;
    static constexpr int kDragged = 0x407;
    static constexpr int kDragBand = 2;

    explicit KVSpinButtonControl(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetWrap(bool wrap) { m_wrap = wrap; }
    void SetPos(int position);
    int GetPos() const { return m_position; }
    bool IsDragging() const { return m_dragging; }
    // Notification codes, and the scroll the owner hears at each new position (down: the
    // pointer is below where the drag started).
    void SetNotify(std::function<void(int code)> notify) { m_notify = std::move(notify); }
    void SetScroll(std::function<void(int position, bool down)> scroll) { m_scroll = std::move(scroll); }

    // The position after dragging from startY to currentY (up raises it), clamped to the range,
    // or wrapped to the other end with the wrap style.
    static int DragPosition(int startPosition, int startY, int currentY, int minimum, int maximum, bool wrap);

    QSize sizeHint() const override { return {16, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Step(int delta);

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    bool m_wrap = false;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_dragStartY = 0;
    int m_dragStartPos = 0;
    std::function<void(int)> m_notify;
    std::function<void(int, bool)> m_scroll;
};
