// A window that takes drops: the toolkit's drag events become virtual operations that a pane
// overrides; one that overrides nothing refuses every drop.
#pragma once

#include <QWidget>

class QMimeData;

class KVAppDropWindow : public QWidget {
public:
    // Drop effects, as bits.
    static constexpr int kNone = 0;
    static constexpr int kCopy = 1;
    static constexpr int kMove = 2;
    static constexpr int kLink = 4;

    explicit KVAppDropWindow(QWidget* parent = nullptr);

    // The effect the window takes for the data at the point; key state is the modifiers.
    virtual int OnDragEnter(const QMimeData& data, Qt::KeyboardModifiers keys, const QPoint& point) { return kNone; }
    virtual void OnDragLeave() {}
    virtual int OnDragOver(const QMimeData& data, Qt::KeyboardModifiers keys, const QPoint& point) { return kNone; }
    virtual bool OnDrop(const QMimeData& data, int effect, const QPoint& point) { return false; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_lastEffect = kNone;
};
