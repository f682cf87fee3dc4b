// Act drags of the stage view's act map, step by step.
#include "document/ui/KVAppThemeViewDropSource.h"

int32_t KVAppThemeViewDropSource::QueryContinueDrag(bool escapePressed, uint32_t keyState)
{
    // Escape or another button cancels even while the left button is still down.
    if (escapePressed || (keyState & (kRightButton | kMiddleButton))) {
        if (m_owner)
            m_owner->EndActDrag();
        return kCancel;
    }
    if (keyState & kLeftButton) {
        if (m_owner)
            m_owner->MoveActDrag();
        return kContinue;
    }
    if (m_owner)
        m_owner->EndActDrag();
    return kDrop;
}

int32_t KVAppThemeViewDropSource::GiveFeedback(uint32_t effect)
{
    if (effect == m_lastEffect)
        return kUseDefaultCursors;
    m_lastEffect = effect;
    return m_owner ? m_owner->ActDragFeedback(effect) : kContinue;
}

bool KVAppThemeViewDropSource::OnBeginDrag()
{
    // Without an owner there is no act to drag.
    return m_owner ? m_owner->BeginActDrag() : false;
}
