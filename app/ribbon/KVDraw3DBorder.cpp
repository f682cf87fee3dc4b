// The sunken frame, drawn with the painter's state left as it was.
#include "app/ribbon/KVDraw3DBorder.h"

#include <QPainter>
#include <QPalette>

void Draw3DBorder(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(palette.color(QPalette::Shadow));
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}
