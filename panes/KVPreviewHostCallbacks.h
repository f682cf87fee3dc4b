// The host callbacks every movie window gives its player: the wall clock and the key state.
#pragma once

#include <cstdint>

// The current UTC time in milliseconds.
uint64_t PreviewHostTime();
// Down and toggled state of a virtual key as the toolkit knows it (modifiers and mouse buttons;
// the Insert toggle is the application's start-up state). Always answers.
bool PreviewKeyState(uint16_t key, uint8_t* down, uint8_t* toggled);
