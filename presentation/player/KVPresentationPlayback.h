// The play engine of a presentation on a presentation player: building a stop's scene, performing
// point actions through the theme's actors, automatic advance, keys, clicks and the stop picker.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"
#include "script/value/KVRenderActionObject.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVPresentation;
class KVPresentationPlaybackPoint;
class KVRenderActionDisplayObject;
class KVPresentationPoint;
class KVPresentationSection;
class KVRenderDictionary;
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

    // Play mode. The stop picker's snapshot sprites go into the dictionary (the player's level-0
    // movie when null) while playing; StopPlaying with cleanup takes them out again.
    void StartPlaying(bool fromStart, KVRenderDictionary* dictionary = nullptr);
    void StopPlaying(KVRenderDictionary* dictionary = nullptr, bool cleanup = true);
    double GetPlayTime();
    // Option bit 1 (sound while playing); while playing the player's sound follows at once.
    void EnableSound();
    void DisableSound();

    // The stage.
    void BuildScene(bool replayCurrent);
    void Rewind(bool stayAtRoot);
    void ReplayPlaybackPoint(KVPresentationPlaybackPoint* stop, KVPresentationState* filter);

    // Snapshots (the view is set to the thumbnail size while they are drawn). UpdateSnapshots takes
    // the missing ones of the tree, or with fromCurrent those of the current layout's run, and
    // renews act thumbnails; returns the number taken.
    int UpdateSnapshots(bool fromCurrent = false, bool rebuildScene = true);
    // Takes again the snapshots of the stops showing the actor (every stop for -1); the actor's
    // clip on the rebuilt stage.
    KVRenderActionMovieClip* UpdateActorSnapshots(int32_t actorId);
    // Renews the act thumbnail when the point is among the first three of the current act.
    void UpdateSnapshotsAfterPointChange(bool rebuildScene, KVPresentationPoint* point);
    // From the stop along its next chain (within its layout when asked) and, unless so, its child
    // stops: each stop missing a snapshot (every stop with ownSnapshot) is rebuilt and drawn; the
    // frame goes to its layout context, or with ownSnapshot to the stop itself. Returns the count.
    int TakeSnapshots(KVPresentationPlaybackPoint* from, bool sameLayoutOnly, bool ownSnapshot);
    int TakeActorSnapshots(KVPresentationPlaybackPoint* from, int32_t actorId);
    // Act thumbnails of the layout stops from the stop on: the missing ones, or (ForActor) those
    // whose act adds the actor.
    void UpdateSectionThumbnails(KVPresentationPlaybackPoint* from);
    void UpdateSectionThumbnailsForActor(KVPresentationPlaybackPoint* from, int32_t actorId);
    // The act thumbnail: its first three points side by side, each replayed alone. Nothing when a
    // point is given that is not among them.
    void UpdateThumbnail(KVPresentationSection* act, KVPresentationPoint* point);
    void UpdateThumbnailForActor(KVPresentationSection* act, int32_t actorId);
    // The player's frame becomes the current stop's snapshot.
    void StoreCurrentSnapshot(bool redraw);
    // Every stop of the tree drawn into its own snapshot at that size (the thumbnail size when
    // none is given; the stage is rebuilt afterwards); returns the number taken.
    int TakeAllOwnSnapshots(KVPoint size = KVPoint());
    // Publishing: every stop's own snapshot, added as "__KVPP-" sprites at the scale and as
    // "__KVPPV-" sprites at the video scale (a scale of 0, below 0 or NaN skips its set).
    void ExportPointSnapshots(KVRenderDictionary* dictionary, double scale, double videoScale, bool printPointsOnly);
    // After an edit: the scene rebuilt (or, without regenerate, the current stop's actions started
    // again) and the snapshot stored when asked.
    void UpdateRenderer(bool regenerate, bool storeSnapshot);
    void RebuildRenderer(bool rescale);
    // The document's update after a change of the current stop (5000).
    void OnUpdate(uint32_t code);

    // Actions.
    void PerformAction(KVPresentationPointAction* action, bool jump);
    void CreateActorInstance(KVPresentationPointAction* action, bool preview);
    void CreateSoundActor(KVPresentationPointAction* action, bool jump);
    void PerformSequenceAction(KVPresentationPointAction* action, bool jump);
    void InvokeSequenceAction(KVRenderActionMovieClip* clip, KVPresentationPointAction* action, bool jump);
    // The action carried out once more with its freshly prepared variables: on its actor's clip
    // when the stage has it (an actor is not built twice), else performed as on entering the stop.
    void RepeatAction(KVPresentationPointAction* action, bool jump);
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
    // The formatted text of the field's container for its actor, from the current stop back, when
    // its text is the given one (a container's text reaches the actor as a plain string); null
    // otherwise.
    const KVRenderActionTextFormatBlockList* FindFormattedTextOf(KVRenderActionDisplayObject& field, const KVString& text);
    // The variables object handed to the action's actor (made once per preparation); a container
    // that carries a sound, a link or a text's runs comes as an object of its own.
    KVRenderActionObject VariablesOf(KVPresentationPointAction* action);

private:
    // Stage reset and the stops leading to the stop replayed (back to the last one where the
    // stage starts empty), filtered by its state, then the stop itself in full.
    void ReplayScene(KVPresentationPlaybackPoint* stop);
    // The frame around snapshot work: busy, snapshot run, view at the given size (the thumbnail
    // size when none is given).
    template <class Work>
    void SnapshotRun(bool busy, Work&& work, KVPoint size = KVPoint());
    bool SnapshotStop(KVPresentationPlaybackPoint* stop, bool ownSnapshot);
    void ApplyActions(KVPresentationPlaybackPoint* stop, bool preview);
    void RunDeferredAdds();
    bool ActorSkipped(const KVPresentationPointAction* action) const;
    KVRenderActionMovieClip* FindActorClip(KVPresentationPointAction* action);
    void TakeActionClock();
    void SilentTick();
    void DrawTick();
    void BuildStopObjects();
    KVRenderActionObject StopObject(const KVPresentationPlaybackPoint* stop);
    KVPresentationPlaybackPoint* StopOfObject(const KVRenderActionObject& value);
    void CallPicker(const char16_t* method, const std::vector<KVRenderActionObject>& arguments);

    KVPresentation& m_presentation;
    KVPresentationRenderer& m_player;
    KVPresentationPlayState& m_state;
};
