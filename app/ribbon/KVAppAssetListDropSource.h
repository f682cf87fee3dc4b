// The source of an asset drag out of the asset lists: its own cursors for each drop effect, and
// the rules that end the drag (Escape or another button cancels, releasing the left one drops).
#pragma once

#include <QObject>
#include <QPixmap>
#include <Qt>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QWidget;

class KVAppAssetListDropSource {
public:
    enum class Next { Continue, Drop, Cancel };

    // The cursor resource shown for an effect (0 the system's "no" cursor); -1 leaves it as is.
    static int FeedbackCursor(int effect);
    static Next QueryContinueDrag(bool escapePressed, Qt::MouseButtons buttons);

    // Remembers the effect and reports that the source set the cursor itself.
    bool GiveFeedback(int effect);
    int GetLastEffect() const { return m_lastEffect; }

    // The drag image's operations belong to the lists; the source only starts, moves and ends it.
    struct DragImage {
        std::function<void()> begin;
        std::function<void()> move;
        std::function<void()> end;
    };
    void SetDragImage(DragImage image) { m_image = std::move(image); }
    bool HasDragImage() const { return static_cast<bool>(m_image.end); }
    void OnBeginDrag();
    // Runs one step of the drag: the image follows, or is ended when the drag stops.
    Next Step(bool escapePressed, Qt::MouseButtons buttons);

    // Runs the drag of a payload in one of the program's formats from a window, modal until the
    // drop or the cancel: the program's cursors for copy, link and move, and Escape, the right
    // or the middle button cancel. The action the target took; none after a cancel.
    Qt::DropAction DoDragDrop(QWidget& source, std::string_view format, const std::vector<uint8_t>& payload,
                              const QPixmap& picture, Qt::DropActions actions);
    bool WasCancelled() const { return m_cancelled; }

    // Watches the application's events while a drag runs and ends it as QueryContinueDrag says:
    // a cancel calls `cancel` (the toolkit's drag cancel) once and swallows the event.
    class Watcher : public QObject {
    public:
        Watcher(KVAppAssetListDropSource& source, std::function<void()> cancel)
            : m_source(source), m_cancel(std::move(cancel))
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        KVAppAssetListDropSource& m_source;
        std::function<void()> m_cancel;
    };

    // The picture of one of the program's cursors (null when the program has none).
    static QPixmap CursorPicture(int id);

private:
    int m_lastEffect = 0;
    bool m_cancelled = false;
    bool m_imageShown = false;
    DragImage m_image;
};
