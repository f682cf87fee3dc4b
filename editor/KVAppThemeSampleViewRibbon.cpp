// The stage view's commands of the ribbon's sliders and edits: each reads its control through the
// view's ribbon and hands the value (and, for a slider, whether its thumb is still held) to the
// handler.
#include "editor/KVAppThemeSampleView.h"
#include "platform/ui/CommandUI.h"

namespace {

constexpr uint32_t kTransformDuration = 25000;
constexpr uint32_t kTransformOpacity = 25001;
constexpr uint32_t kTransformRotation = 25003;
constexpr uint32_t kLoopCount = 33319;
constexpr uint32_t kFinalVolume = 33323;
constexpr uint32_t kVolumeDuration = 33324;
constexpr uint32_t kFinalBalance = 33326;
constexpr uint32_t kBalanceDuration = 33327;
constexpr uint32_t kInitialVolume = 33328;
constexpr uint32_t kInitialBalance = 33329;
constexpr uint32_t kContainerURL = 33330;
// The sound actor's own copies of the loop count and the initial sliders.
constexpr uint32_t kActorLoopCount = 33343;
constexpr uint32_t kActorInitialVolume = 33344;
constexpr uint32_t kActorInitialBalance = 33345;

} // namespace

void KVAppThemeSampleView::RegisterRibbonControls()
{
    using Slider = void (KVAppThemeSampleView::*)(int32_t, bool);
    struct SliderCommand {
        uint32_t id;
        Slider handler;
    };
    static constexpr SliderCommand kSliders[] = {
        {kTransformOpacity, &KVAppThemeSampleView::OnTransformOpacity},
        {kTransformRotation, &KVAppThemeSampleView::OnTransformRotation},
        {kInitialVolume, &KVAppThemeSampleView::OnInitialSoundVolume},
        {kInitialBalance, &KVAppThemeSampleView::OnInitialSoundBalance},
        {kActorInitialVolume, &KVAppThemeSampleView::OnInitialSoundVolume},
        {kActorInitialBalance, &KVAppThemeSampleView::OnInitialSoundBalance},
        {kFinalVolume, &KVAppThemeSampleView::OnFinalSoundVolume},
        {kFinalBalance, &KVAppThemeSampleView::OnFinalSoundBalance},
    };
    for (const SliderCommand& slider : kSliders) {
        OnCommand(slider.id, [this, handler = slider.handler](uint32_t id) {
            int32_t value = 0;
            bool held = false;
            if (m_ribbon->GetShownSlider(id, value, held))
                (this->*handler)(value, held);
        });
    }

    using Edit = bool (KVAppThemeSampleView::*)(const KVString&, KVString&);
    struct EditCommand {
        uint32_t id;
        Edit handler;
    };
    static constexpr EditCommand kEdits[] = {
        {kTransformDuration, &KVAppThemeSampleView::OnTransformDuration},
        {kLoopCount, &KVAppThemeSampleView::OnLoopCount},
        {kActorLoopCount, &KVAppThemeSampleView::OnLoopCount},
        {kVolumeDuration, &KVAppThemeSampleView::OnSoundVolumeDuration},
        {kBalanceDuration, &KVAppThemeSampleView::OnSoundBalanceDuration},
    };
    for (const EditCommand& edit : kEdits) {
        OnCommand(edit.id, [this, handler = edit.handler](uint32_t id) {
            KVString text;
            if (!m_ribbon->GetShownEditText(id, text))
                return;
            // The edit shows what was read: the value taken, or the refused one.
            KVString shown;
            (this->*handler)(text, shown);
            if (!shown.IsEmpty())
                m_ribbon->SetEditTexts(id, shown);
        });
    }
    for (const uint32_t id : {kLoopCount, kActorLoopCount})
        OnUpdate(id, [this](kvp::CommandUI& state) { state.Enable(OnUpdateLoopCount()); });
    OnCommand(kContainerURL, [this](uint32_t id) {
        KVString text;
        if (m_ribbon->GetShownEditText(id, text))
            OnContainerURL(text);
    });
}

void KVAppThemeSampleView::SetRotationSlider(int32_t degrees)
{
    m_ribbon->SetSliderPositions(kTransformRotation, degrees);
}
