// A sunken one-pixel frame: dark top and left edges, light right and bottom edges.
#pragma once

class QPainter;
class QRect;
class QPalette;

void Draw3DBorder(QPainter& painter, const QRect& rect, const QPalette& palette);
