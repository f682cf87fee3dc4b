// The source of an asset drag out of the asset lists: its own cursors for each drop effect, and
// the rules that end the drag (Escape or another button cancels, releasing the left one drops).
#pragma once

#include <Qt>
#include <functional>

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

private:
    int m_lastEffect = 0;
    DragImage m_image;
};
