// Keys that every number edit hands to the line edit unfiltered: they move the caret or erase.
#pragma once

#include <Qt>

inline bool MovesOrErasesInEdit(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}
