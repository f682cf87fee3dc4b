// The stage view's layout editing: the act map laid over the view and the edit-mode commands.
#include "editor/KVAppThemeSampleView.h"

#include "assets/product/KVOPresentation.h"
#include "editor/KVAppActMap.h"
#include "platform/ui/Cursors.h"
#include "presentation/model/KVPresentation.h"

void KVAppThemeSampleView::EnterLayoutEditMode()
{
    KVOPresentation* presentation = GetPresentation();
    if ((m_flags & kLayoutEditing) || !presentation || IsPresentationPlaying())
        return;
    kvp::WaitCursor wait;
    SelectActor(nullptr, false, true, true);
    if (!m_actMap) {
        m_actMap = new KVAppActMap(&m_document, this);
        // A double click on the map, or a library asset taken to a stop, returns to the stage.
        m_actMap->SetLeaveHandler([this] { EnterPointEditMode(); });
        m_actMap->SetLookSource([this] { return m_frame->GetLook(); });
    }
    m_actMap->setGeometry(ActMapArea());
    m_actMap->show();
    m_actMap->raise();
    m_actMap->EnterLayoutEditMode();
    m_actMap->setFocus();
    m_flags |= kLayoutEditing;
    m_frame->EnterLayoutEditMode();
}

// The map covers the stage area; the stage toolbar below it stays in reach (its edit-mode button
// is the way back).
QRect KVAppThemeSampleView::ActMapArea() const
{
    const bool toolbar = m_toolbar && !m_toolbar->isHidden();
    return QRect(0, 0, width(), std::max(0, height() - (toolbar ? kToolbarHeight : 0)));
}

void KVAppThemeSampleView::EnterPointEditMode()
{
    SelectActor(nullptr, false, true, true);
    if (!(m_flags & kLayoutEditing))
        return;
    m_flags &= ~kLayoutEditing;
    RefreshStage(false);
    if (m_actMap) {
        m_actMap->EnterPointEditMode();
        m_actMap->hide();
    }
    setFocus();
    update();
}

void KVAppThemeSampleView::RegisterEditModeCommands()
{
    auto layoutState = [this](kvp::CommandUI& state) {
        const KVOPresentation* p = GetPresentation();
        state.Enable(p && p->GetWorkspaceMode() != KVOPresentation::kModePublish && !IsPresentationPlaying());
        state.SetCheck((m_flags & kLayoutEditing) != 0);
    };
    OnCommand(kPointEditModeCommand, [this](uint32_t) { EnterPointEditMode(); });
    OnUpdate(kPointEditModeCommand, [this](kvp::CommandUI& state) {
        state.Enable(!IsPresentationPlaying());
        state.SetCheck(!(m_flags & kLayoutEditing));
    });
    OnCommand(kLayoutEditModeCommand, [this](uint32_t) { EnterLayoutEditMode(); });
    OnUpdate(kLayoutEditModeCommand, layoutState);
    OnCommand(kToggleEditModeCommand, [this](uint32_t) {
        if (m_flags & kLayoutEditing)
            EnterPointEditMode();
        else
            EnterLayoutEditMode();
    });
    OnUpdate(kToggleEditModeCommand, layoutState);
}
