// The host callbacks every movie window gives its player: the wall clock, the key state and the cursor.
#pragma once

#include <cstdint>

class QWidget;

// The current UTC time in milliseconds (since 1601): the clock every movie window ticks by.
uint64_t PreviewHostTime();
// A movie's Mouse.show and Mouse.hide on the window's cursor: the arrow or none, the state kept
// in `shown`. Returns whether the cursor was shown before.
bool ShowPreviewCursor(QWidget& window, bool& shown, bool show);
// Down and toggled state of a virtual key as the toolkit knows it (modifiers and mouse buttons;
// the Insert toggle is the application's start-up state). Always answers.
bool PreviewKeyState(uint16_t key, uint8_t* down, uint8_t* toggled);
