// Cursor ids mapped to the toolkit's shapes.
#include "platform/ui/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

namespace kvp {

QCursor CursorById(uint32_t id)
{
    switch (id) {
    case 324: return QCursor(Qt::PointingHandCursor);
    case 326: return QCursor(Qt::ClosedHandCursor);
    case 339: return QCursor(Qt::IBeamCursor);
    // The stage's handles: resize along a diagonal, vertically, along the other diagonal,
    // horizontally; rotate; move.
    case 329: return QCursor(Qt::SizeBDiagCursor);
    case 330: return QCursor(Qt::SizeVerCursor);
    case 331: return QCursor(Qt::SizeFDiagCursor);
    case 336: return QCursor(Qt::SizeHorCursor);
    case 332: return QCursor(Qt::CrossCursor);
    case 387: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

QCursor CursorForPointerKind(int kind)
{
    switch (kind) {
    case 1: return CursorById(324);
    case 2: return CursorById(326);
    case 3: return CursorById(339);
    default: return QCursor(Qt::ArrowCursor);
    }
}

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kvp
