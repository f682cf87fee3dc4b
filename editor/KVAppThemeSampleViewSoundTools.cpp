// The stage view's sound tools: sound volume and balance actions, and the loop, volume, balance
// and effect-duration controls of the selected sound.
#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageTimeText.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionSoundData.h"

namespace {

constexpr uint32_t kLoopCountControl = 33319;
constexpr uint32_t kFinalVolumeControl = 33323;
constexpr uint32_t kVolumeDurationControl = 33324;
constexpr uint32_t kFinalBalanceControl = 33326;
constexpr uint32_t kBalanceDurationControl = 33327;
constexpr uint32_t kInitialVolumeControl = 33328;
constexpr uint32_t kInitialBalanceControl = 33329;
constexpr uint32_t kAddVolumeName = 12232;
constexpr uint32_t kAddBalanceName = 12233;
constexpr uint32_t kVolumeName = 12234;
constexpr uint32_t kBalanceName = 12235;
constexpr uint32_t kLoopsName = 12236;

KVString DecimalText(int64_t value)
{
    return KVString::FromUtf8(std::to_string(value));
}

} // namespace

bool KVAppThemeSampleView::GetSelectedSoundData(KVActionData*& data) const
{
    data = m_selectedAction
               ? dynamic_cast<KVActionSoundData*>(m_selectedAction->FindActionData(KVString(u"KVSoundActor")))
               : nullptr;
    if (!data && m_selectedContainerData && m_selectedContainerData->HasSoundOption())
        data = m_selectedContainerData;
    return data != nullptr;
}

namespace {

// "Modify Sound ...: %s" with the selected action's design element.
KVString SoundGroupName(uint32_t id, KVPresentationPointAction* action)
{
    auto* product = dynamic_cast<KVOPresentationPointAction*>(action);
    KVOAsset* element = product ? product->GetDesignElement() : nullptr;
    KVString format, name;
    format.LoadString(id);
    name.Format(format, element ? element->GetName() : KVString());
    return name;
}

} // namespace

void KVAppThemeSampleView::ShowSoundTools()
{
    KVActionData* data = nullptr;
    GetSelectedSoundData(data);
    m_frame->ShowContextCategory(KVStageFrame::kSoundTools, true);
    if (data && data != m_selectedContainerData)
        m_frame->ShowContextCategory(KVStageFrame::kSoundActorTools, true);
    // The controls follow only a sound that is there: without one they stay disabled.
    if (!data)
        return;
    m_flags |= kSoundTools;
    m_ribbon->SetEditTexts(kLoopCountControl, DecimalText(data->GetSoundLoops()));
    m_ribbon->SetSliderPositions(kInitialVolumeControl, data->GetSoundVolume());
    m_ribbon->SetSliderPositions(kInitialBalanceControl, data->GetSoundBalance());
}

void KVAppThemeSampleView::ShowSoundVolumeTools()
{
    m_frame->ShowContextCategory(KVStageFrame::kSoundVolumeTools, true);
    KVActionData* data = nullptr;
    GetSelectedSoundData(data);
    if (auto* sound = dynamic_cast<KVActionSoundData*>(data)) {
        m_flags |= kSoundTools;
        m_ribbon->SetSliderPositions(kFinalVolumeControl, sound->GetSoundVolume());
        m_ribbon->SetEditTexts(kVolumeDurationControl, KVStageTimeText::FormatMilliseconds(sound->GetEffectDuration()));
    }
}

void KVAppThemeSampleView::ShowSoundBalanceTools()
{
    m_frame->ShowContextCategory(KVStageFrame::kSoundBalanceTools, true);
    KVActionData* data = nullptr;
    GetSelectedSoundData(data);
    if (auto* sound = dynamic_cast<KVActionSoundData*>(data)) {
        m_flags |= kSoundTools;
        m_ribbon->SetSliderPositions(kFinalBalanceControl, sound->GetSoundBalance());
        m_ribbon->SetEditTexts(kBalanceDurationControl, KVStageTimeText::FormatMilliseconds(sound->GetEffectDuration()));
    }
}

namespace {

void AddSoundEffect(KVAppThemeSampleView& view, const char16_t* sequence, uint32_t nameId)
{
    KVOPresentation* presentation = view.GetPresentation();
    KVRenderActionDisplayObject* clip = view.GetSelectedClip();
    if (!presentation || !clip || !clip->AsMovieClip())
        return;
    KVRenderActionDisplayObject* actor = KVAppThemeSampleView::SoundActorOf(clip);
    KVOAsset* asset = actor ? view.GetActorAsset(actor) : nullptr;
    const int32_t id = KVAppThemeSampleView::InstanceIdOf(actor);
    if (!asset || id == -1 || !asset->FindDescendant(sequence))
        return;
    KVOPresentationPointAction* action = nullptr;
    {
        KVString name;
        name.LoadString(nameId);
        KVUndoGroup group(name);
        action = presentation->AddActorAction(id, asset, KVString(sequence), nullptr, nullptr);
    }
    if (action)
        view.SetSelectedAction(action, false, true, true);
}

} // namespace

void KVAppThemeSampleView::OnAddSoundVolumeAction()
{
    AddSoundEffect(*this, u"KVSoundVolume", kAddVolumeName);
}

void KVAppThemeSampleView::OnAddSoundBalanceAction()
{
    AddSoundEffect(*this, u"KVSoundPan", kAddBalanceName);
}

bool KVAppThemeSampleView::OnUpdateLoopInfinitely(bool& checked) const
{
    checked = false;
    if (!(m_flags & kSoundTools))
        return false;
    // On the layout's own stop only a selected sound container takes loop settings.
    if (ShowsLayoutPoint() && !(m_selectedContainerData && m_selectedContainerData->HasSoundOption()))
        return false;
    KVActionData* data = nullptr;
    if (!GetSelectedSoundData(data))
        return false;
    checked = data->GetSoundLoopFlag() != 0;
    return true;
}

bool KVAppThemeSampleView::OnUpdateLoopCount() const
{
    bool looping = false;
    return OnUpdateLoopInfinitely(looping) && !looping;
}

void KVAppThemeSampleView::OnLoopInfinitely()
{
    KVActionData* data = nullptr;
    if (!GetSelectedSoundData(data))
        return;
    {
        KVUndoGroup group(SoundGroupName(kLoopsName, m_selectedAction));
        data->SetSoundLoopFlag(data->GetSoundLoopFlag() ? 0 : 1);
    }
    ApplySoundChange(data);
}

bool KVAppThemeSampleView::OnLoopCount(const KVString& text, KVString& shown)
{
    KVActionData* data = nullptr;
    if (!GetSelectedSoundData(data))
        return false;
    const int64_t count = KVStageTimeText::ReadWholeNumber(text);
    shown = DecimalText(count);
    if (count > 0 && count <= UINT32_MAX && static_cast<uint32_t>(count) != data->GetSoundLoops()) {
        {
            KVUndoGroup group(SoundGroupName(kLoopsName, m_selectedAction));
            data->SetSoundLoops(static_cast<uint32_t>(count));
        }
        ApplySoundChange(data);
        return true;
    }
    m_frame->Beep();
    return false;
}

namespace {

bool SetEffectDuration(KVActionData* data, const KVString& text, KVString& shown, const KVString& groupName,
                       KVStageFrame& frame)
{
    auto* sound = dynamic_cast<KVActionSoundData*>(data);
    if (!sound)
        return false;
    const double seconds = KVStageTimeText::ReadNumber(text);
    const uint32_t ms = KVStageTimeText::ToMilliseconds(seconds);
    if (seconds > 0 && ms != sound->GetEffectDuration()) {
        KVUndoGroup group(groupName);
        sound->SetEffectDuration(ms);
        shown = KVStageTimeText::FormatMilliseconds(ms);
        return true;
    }
    frame.Beep();
    shown = KVStageTimeText::FormatSeconds(seconds);
    return false;
}

} // namespace

bool KVAppThemeSampleView::OnSoundVolumeDuration(const KVString& text, KVString& shown)
{
    KVActionData* data = nullptr;
    GetSelectedSoundData(data);
    return SetEffectDuration(data, text, shown, SoundGroupName(kVolumeName, m_selectedAction), *m_frame);
}

bool KVAppThemeSampleView::OnSoundBalanceDuration(const KVString& text, KVString& shown)
{
    KVActionData* data = nullptr;
    GetSelectedSoundData(data);
    return SetEffectDuration(data, text, shown, SoundGroupName(kBalanceName, m_selectedAction), *m_frame);
}

void KVAppThemeSampleView::OnInitialSoundVolume(int32_t position, bool thumbHeld)
{
    KVActionData* data = nullptr;
    if (!GetSelectedSoundData(data))
        return;
    if (!(m_flags & kVolumeGesture)) {
        m_flags |= kVolumeGesture;
        m_soundGroupOpen = BeginUndoGroup(SoundGroupName(kVolumeName, m_selectedAction));
    }
    const bool ended = !thumbHeld || position == data->GetSoundVolume();
    if (position != data->GetSoundVolume())
        data->SetSoundVolume(position);
    if (!ended)
        return;
    EndSoundGesture();
    ApplySoundChange(data);
}

void KVAppThemeSampleView::OnInitialSoundBalance(int32_t position, bool thumbHeld)
{
    KVActionData* data = nullptr;
    if (!GetSelectedSoundData(data))
        return;
    if (!(m_flags & kBalanceGesture)) {
        m_flags |= kBalanceGesture;
        m_soundGroupOpen = BeginUndoGroup(SoundGroupName(kBalanceName, m_selectedAction));
    }
    const bool ended = !thumbHeld || position == data->GetSoundBalance();
    if (position != data->GetSoundBalance())
        data->SetSoundBalance(position);
    if (!ended)
        return;
    EndSoundGesture();
    ApplySoundChange(data);
}

void KVAppThemeSampleView::EndSoundGesture()
{
    if (m_soundGroupOpen)
        EndUndoGroup();
    m_soundGroupOpen = false;
    m_flags &= ~(kVolumeGesture | kBalanceGesture);
}

void KVAppThemeSampleView::ApplySoundChange(const KVActionData* data)
{
    // A container of the layout's own stop shows its sound on the stage at once.
    if (data && data == m_selectedContainerData && ShowsLayoutPoint())
        ApplyContainerChange();
}
