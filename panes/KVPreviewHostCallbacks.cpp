// The host callbacks of movie windows.
#include "panes/KVPreviewHostCallbacks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "app/KVOstrandApp.h"
#include "core/util/KVTime.h"

uint64_t PreviewHostTime()
{
    return GetCurrentFileTime(true);
}

bool ShowPreviewCursor(QWidget& window, bool& shown, bool show)
{
    const bool previous = shown;
    shown = show;
    window.setCursor(show ? QCursor(Qt::ArrowCursor) : QCursor(Qt::BlankCursor));
    return previous;
}

bool PreviewKeyState(uint16_t key, uint8_t* down, uint8_t* toggled)
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool isDown = false;
    bool isToggled = false;
    switch (key) {
    case 0x01: isDown = buttons & Qt::LeftButton; break;
    case 0x02: isDown = buttons & Qt::RightButton; break;
    case 0x04: isDown = buttons & Qt::MiddleButton; break;
    case 0x10: isDown = modifiers & Qt::ShiftModifier; break;
    case 0x11: isDown = modifiers & Qt::ControlModifier; break;
    case 0x12: isDown = modifiers & Qt::AltModifier; break;
    case 0x2D: isToggled = KVOstrandApp::Get() && KVOstrandApp::Get()->GetInsertKeyState() != 0; break;
    default: break;
    }
    if (down)
        *down = isDown ? 1 : 0;
    if (toggled)
        *toggled = isToggled ? 1 : 0;
    return true;
}
