// Starting a drag of one custom format from a window, and testing what a drop carries.
#pragma once

#include <QPixmap>
#include <Qt>
#include <string_view>

#include "platform/ui/ClipboardFormats.h"

class QMimeData;
class QWidget;

namespace kvp {

// Runs the drag (modal until the drop or cancel) with the picture under the pointer; the action
// the target took, Qt::IgnoreAction when none.
Qt::DropAction StartDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                         Qt::DropActions actions);

// True when the data holds the format written by this process (drops from elsewhere are refused).
bool AcceptsFormat(const QMimeData* mime, std::string_view format);

} // namespace kvp
