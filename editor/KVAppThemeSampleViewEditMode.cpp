// The stage view's two edit modes: one stop at a time, or the layout of the whole tour.
#include "editor/KVAppThemeSampleView.h"

void KVAppThemeSampleView::EnterLayoutEditMode()
{
    if (m_flags & kLayoutEditing)
        return;
    EndStageEditing(true, true);
    m_flags |= kLayoutEditing;
    update();
}

void KVAppThemeSampleView::EnterPointEditMode()
{
    if (!(m_flags & kLayoutEditing))
        return;
    m_flags &= ~kLayoutEditing;
    EndStageEditing(true, false);
    RefreshStage(true);
}
