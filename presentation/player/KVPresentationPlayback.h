// The play engine of a presentation on a presentation player: building a stop's scene, performing
// point actions through the theme's actors, automatic advance, keys, clicks and the stop picker.
#pragma once

#include <cstdint>

#include "script/value/KVRenderActionObject.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVPresentation;
class KVPresentationPlaybackPoint;
class KVPresentationPointAction;
class KVPresentationRenderer;
class KVPresentationState;
class KVRenderActionMovieClip;
struct KVPresentationPlayState;

class KVPresentationPlayback {
public:
    // Action run bits.
    static constexpr uint32_t kDone = 0x1;
    static constexpr uint32_t kPerformed = 0x2;
    static constexpr uint32_t kIntervalArmed = 0x4;

    KVPresentationPlayback(KVPresentation& presentation, KVPresentationRenderer& player);

    // Play mode.
    void StartPlaying(bool fromStart);
    void StopPlaying();
    double GetPlayTime();

    // The stage.
    void BuildScene(bool replayCurrent);
    void Rewind(bool stayAtRoot);
    void ReplayPlaybackPoint(KVPresentationPlaybackPoint* stop, KVPresentationState* filter);

    // Takes the snapshot of every stop whose layout has none: the stop's scene is rebuilt and
    // drawn, and the layout keeps it at thumbnail size. Returns the number taken.
    int UpdateSnapshots();

    // Actions.
    void PerformAction(KVPresentationPointAction* action, bool jump);
    void CreateActorInstance(KVPresentationPointAction* action, bool preview);
    void CreateSoundActor(KVPresentationPointAction* action, bool jump);
    void PerformSequenceAction(KVPresentationPointAction* action, bool jump);
    void InvokeSequenceAction(KVRenderActionMovieClip* clip, KVPresentationPointAction* action, bool jump);
    void ExecuteAddActor(KVRenderActionMovieClip* clip);
    void RunAddActorInterval(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables, bool jump);

    // Events; `time` is the player's elapsed ms.
    void OnTick(uint64_t time);
    bool OnSequenceCallback(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables);
    bool OnKeyEvent(uint16_t key, uint16_t character, int kind);
    bool OnMouseEvent(int kind);
    bool PlayPlaybackPoint(KVPresentationPlaybackPoint* stop);
    bool PlayNextPoint();
    bool PlayChildPoint();
    void BroadcastStop();

    // The formatted text behind a text container handed to an actor of the current stop; null
    // for any other value.
    const KVRenderActionTextFormatBlockList* FindFormattedText(const KVRenderActionObject& value);
    // The variables object handed to the action's actor.
    KVRenderActionObject VariablesOf(KVPresentationPointAction* action);

private:
    void ApplyActions(KVPresentationPlaybackPoint* stop, bool preview);
    void RunDeferredAdds();
    bool ActorSkipped(const KVPresentationPointAction* action) const;
    KVRenderActionMovieClip* FindActorClip(KVPresentationPointAction* action);
    void TakeActionClock();
    void SilentTick();
    void BuildStopObjects();
    KVRenderActionObject StopObject(const KVPresentationPlaybackPoint* stop);
    KVPresentationPlaybackPoint* StopOfObject(const KVRenderActionObject& value);
    void CallPicker(const char16_t* method, const std::vector<KVRenderActionObject>& arguments);

    KVPresentation& m_presentation;
    KVPresentationRenderer& m_player;
    KVPresentationPlayState& m_state;
};
