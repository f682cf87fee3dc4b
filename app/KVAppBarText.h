// The colour of text that lies directly on a bar's background under the current look.
#pragma once

#include <QColor>
#include <QRect>

class QWidget;

namespace kvp {
class VisualManager;
}

// White on a dark background, near black on a light one: the look's fill for the bar over
// the area is painted aside and its mean lightness decides.
QColor ReadableBarTextColor(const kvp::VisualManager& look, const QWidget& bar, const QRect& area);
// Sets the bar's window, button and plain text colours to the readable colour under the look.
void FollowBarTextColor(const kvp::VisualManager& look, QWidget& bar);
