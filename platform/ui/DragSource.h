// Starting a drag of one custom format from a window, and testing what a drop carries.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <Qt>
#include <string_view>

#include "platform/ui/ClipboardFormats.h"

class QEvent;
class QMimeData;
class QWidget;

namespace kvp {

// Runs the drag (modal until the drop or cancel) with the picture under the pointer; the action
// the target took, Qt::IgnoreAction when none. A source with a cursor of its own for "no drop here"
// passes it; otherwise the toolkit's shows.
Qt::DropAction StartDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                         Qt::DropActions actions, const QPixmap& noDropCursor = QPixmap());

// How a drag ended. The toolkit answers "no action" both for Escape and for a release where no
// window took the drop; a source that deletes what was dragged out must keep the two apart.
struct DragOutcome {
    Qt::DropAction action = Qt::IgnoreAction;
    bool cancelled = false;  // Escape (or the toolkit) ended it before any release
};

// Watches the application's events while a drag runs: a release of the button is a drop,
// wherever it lands; Escape before any release is a cancel. Nothing seen counts as a cancel.
class DragEndWatcher : public QObject {
public:
    DragOutcome Outcome(Qt::DropAction action) const;
    bool Released() const { return m_released; }
    bool Escaped() const { return m_escaped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_released = false;
    bool m_escaped = false;
};

// As StartDrag, with the picture's hot spot given and the way the drag ended.
DragOutcome RunDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                    QPoint hotSpot, Qt::DropActions actions);

// True when the data holds the format written by this process (drops from elsewhere are refused).
bool AcceptsFormat(const QMimeData* mime, std::string_view format);

} // namespace kvp
