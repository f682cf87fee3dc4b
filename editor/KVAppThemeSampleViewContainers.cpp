// The stage view's content containers: selecting one with its tools, its link, and clearing its
// contents, sound or link.
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

constexpr uint32_t kContainerURLControl = 33330;
constexpr uint32_t kContainerURLName = 12260;
constexpr uint32_t kClearContentsName = 12261;
constexpr uint32_t kClearSoundName = 12262;
constexpr uint32_t kClearLinkName = 12263;

KVString LoadedText(uint32_t id)
{
    KVString text;
    text.LoadString(id);
    return text;
}

} // namespace

void KVAppThemeSampleView::SelectContainer(KVPresentationPointAction* action, const char16_t* name,
                                           KVActionData* data, bool activate)
{
    if (!name) {
        EndEditing(false, false);
        m_selectedContainerName.Empty();
        m_selectedContainerData = nullptr;
        return;
    }
    SetSelectedAction(action, false, false, true);
    m_selectedContainerName = KVString(name);
    m_selectedContainerData = data;
    UpdateContextRibbon(activate);
    m_flags |= kCategoryShown;
}

void KVAppThemeSampleView::UpdateContextRibbon(bool activate)
{
    KVActionData* data = m_selectedContainerData;
    if (!data || m_selectedContainerName.IsEmpty())
        return;
    if (data->HasSoundOption())
        ShowSoundTools();
    else if (data->HasLinkOption())
        m_frame->ShowContextCategory(KVStageFrame::kContainerTools, activate);
    m_ribbon->SetEditTexts(kContainerURLControl, data->HasLinkOption() ? data->GetContainerURL() : KVString());
}

void KVAppThemeSampleView::ApplyContainerChange()
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!presentation || !renderer || !presentation->ShowsLayoutPoint() || !m_selectedAction)
        return;
    KVRenderActionDisplayObject* clip = renderer->FindClipByInstanceID(m_selectedAction->GetActorInstanceID());
    if (!clip || !clip->AsMovieClip())
        return;
    // The theme may rebuild the actor while it performs; the notice still goes to this clip.
    KVActionRef hold(clip);
    m_selectedAction->Perform(renderer, presentation->GetLayoutPointAction(), true,
                              (presentation->GetStateFlags() & KVPresentation::kStatePerformFlag) != 0);
    if (PlaybackShowsLayoutPoint())
        renderer->NotifyContainerChange(clip->AsMovieClip(), m_selectedContainerName, true);
    else
        RefreshStage(true);
}

void KVAppThemeSampleView::OnContainerURL(const KVString& link)
{
    KVActionData* data = m_selectedContainerData;
    if (!data || !data->HasLinkOption())
        return;
    {
        KVUndoGroup group(LoadedText(kContainerURLName));
        data->SetContainerURL(link);
    }
    if (PlaybackShowsLayoutPoint())
        ApplyContainerChange();
}

bool KVAppThemeSampleView::OnUpdateClearContainer() const
{
    return m_selectedContainerData && !m_selectedContainerName.IsEmpty() && m_selectedContainerData->IsChanged();
}

bool KVAppThemeSampleView::OnUpdateClearContainerSound() const
{
    return OnUpdateClearContainer() && m_selectedContainerData->HasSoundOption();
}

bool KVAppThemeSampleView::OnUpdateClearContainerLink() const
{
    return OnUpdateClearContainer() && m_selectedContainerData->HasLinkOption();
}

namespace {

template <typename Change>
void ChangeContainer(KVAppThemeSampleView& view, uint32_t nameId, bool applyOnFirstLayout, Change change)
{
    KVActionData* data = view.GetSelectedContainerData();
    if (!data || view.GetSelectedContainerName().IsEmpty())
        return;
    {
        KVUndoGroup group(LoadedText(nameId));
        change(*data);
    }
    KVOPresentation* presentation = view.GetPresentation();
    if (presentation && (applyOnFirstLayout ? presentation->ShowsLayoutPoint() : presentation->PlaybackShowsLayoutPoint()))
        view.ApplyContainerChange();
    view.SelectContainer(nullptr, nullptr, nullptr, false);
}

} // namespace

void KVAppThemeSampleView::OnClearContainer()
{
    ChangeContainer(*this, kClearContentsName, true, [](KVActionData& data) { data.ResetValues(); });
}

void KVAppThemeSampleView::OnClearContainerSound()
{
    ChangeContainer(*this, kClearSoundName, false, [](KVActionData& data) {
        data.SetSoundBalance(0);
        data.SetSoundLoops(1);
        data.SetSoundLoopFlag(1);
        data.SetSoundVolume(100);
        data.SetSoundName(KVString());
    });
}

void KVAppThemeSampleView::OnClearContainerLink()
{
    ChangeContainer(*this, kClearLinkName, false, [](KVActionData& data) { data.SetContainerURL(KVString()); });
}
