// The application's toolbar: flat, without gripper or borders, with a shared list of pictures
// for pressed buttons that replaces a button's picture while it is held down.
#pragma once

#include <QIcon>
#include <QToolBar>
#include <cstdint>
#include <map>

class CKVAppToolBar : public QToolBar {
public:
    explicit CKVAppToolBar(const QString& title, QWidget* parent = nullptr);

    // Loads the button pictures of a strip image cut into cells of the toolbar's icon size, and
    // optionally the strip of their pressed pictures; false when an image cannot be read.
    bool LoadToolBar(const QImage& strip, const std::vector<uint32_t>& commandIds, const QImage* pressedStrip = nullptr);

    // The pressed picture of a command, when one was loaded.
    QIcon GetPressedIcon(uint32_t commandId) const;

private:
    std::map<uint32_t, QIcon> m_pressed;
};
