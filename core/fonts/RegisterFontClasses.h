// The stored font classes, entered in the class registry at start-up.
#pragma once

void RegisterFontClasses();
