// The menu bar.
#include "app/CKVAppMenuBar.h"

CKVAppMenuBar::CKVAppMenuBar(QWidget* parent) : QMenuBar(parent)
{
    // Kept inside the frame, where its commands are updated, rather than in a desktop-wide bar.
    setNativeMenuBar(false);
    setContentsMargins(0, 0, 0, 0);
}
