// The player of themes and tours: a SWF player whose script world carries the product's natives,
// with a presentation clip on which actors are created, and which hands time, keys and mouse to
// the presentation it shows before its own handling.
#pragma once

#include <functional>

#include "core/geometry/KVPoint.h"
#include "core/undo/KVRef.h"
#include "player/core/KVRenderer.h"
#include "presentation/player/KVActorTransforms.h"

class KVPresentation;
class KVRenderSWFDef;
class KVRenderActionTextField;

class KVPresentationRenderer : public KVRenderer {
public:
    explicit KVPresentationRenderer(uint64_t startTime = 0);
    ~KVPresentationRenderer() override;

    // The presentation shown (held), or null.
    void SetPresentation(KVPresentation* presentation);
    KVPresentation* GetPresentation() const { return m_presentation.get(); }
    // Reported to theme script as "playing" while no presentation is shown.
    void SetPlayingFlag(bool playing) { m_playing = playing; }
    bool GetPlayingFlag() const { return m_playing; }
    // The media prefix of the variation shown: the theme's default one while playback shows the
    // layout point, else empty. Media containers named with it get no drop placeholder.
    void SetMediaPrefix(const KVString& prefix) { SetExcludedNamePrefix(prefix); }
    const KVString& GetMediaPrefix() const { return GetExcludedNamePrefix(); }
    // While muted, timeline and button sounds start nothing (players that only inspect movies).
    void SetSoundMuted(bool muted);
    bool IsSoundMuted() const { return m_suppressSoundStart; }
    // The actor class "__KVActor" that themes extend; null when it is missing.
    KVRenderActionObject* GetActorObject();
    // While an asset's actions are analysed, the end of a sequence ("KVSequenceCallback", reached
    // through an actor's "KVCallSequenceCallback" or called on the actor itself) goes to the
    // observer with the reporting clip and the variables, instead of to a presentation.
    using SequenceObserver = std::function<void(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables)>;
    void SetSequenceObserver(SequenceObserver observer) { m_sequenceObserver = std::move(observer); }
    bool NotifySequenceObserver(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables);

    // Places the theme movie at the level (level 0 resets the stage) with its presentation clip
    // "mPresentationMovieClip"; the rate is 8.8 frames per second. A theme without
    // "__KVPresentationMovieClip" gets an empty one, a dictionary without a main timeline an empty
    // "__KVBaseMovie__"; with keepInitActionsOnly the main timeline is replaced by one that keeps
    // only its init actions (class definitions run, frame scripts do not).
    KVRenderActionMovieClip* LoadThemeMovie(int32_t level, KVRenderDictionary* dictionary, uint32_t frameRate,
                                            bool keepInitActionsOnly);
    KVRenderActionMovieClip* LoadThemeMovie(KVRenderDictionary* dictionary, uint32_t frameRate)
    {
        return LoadThemeMovie(0, dictionary, frameRate, false);
    }
    // The stage built again from the loaded theme movie, with a new presentation clip.
    void RecreatePresentationClip();
    // The presentation clip while it is on the stage, else null.
    KVRenderActionMovieClip* GetPresentationClip() const;
    // Removes every actor and stops sounds, intervals and tweens; the init actions of embedded
    // movies run again in their next instances.
    void ResetStage();
    // One more than the highest depth on the presentation clip, or 1.
    int32_t GetNextDepth() const;

    // attachMovie on a parent clip (with the init object when given); the clip made (null when
    // none), its script value in `result`.
    KVRenderActionMovieClip* AttachMovieTo(KVRenderActionMovieClip* parent, const KVString& linkage,
                                           const KVString& name, int32_t depth, KVRenderActionObject* result = nullptr,
                                           const KVRenderActionObject* init = nullptr);
    // attachMovie on the presentation clip.
    KVRenderActionMovieClip* AttachMovie(const KVString& linkage, const KVString& name, int32_t depth,
                                         const KVRenderActionObject* init = nullptr);
    // An actor "KVA%d" with the next depth, marked; with preview its "KVPreview" runs and it is
    // centred on the window point (the view centre when null).
    KVRenderActionMovieClip* AddActor(const KVString& linkage, const KVPoint* point, const KVRenderActionObject* init,
                                      bool preview);
    // An actor for the stage: "KVA%d" with the actor number, marked and previewed, centred on the
    // point (view centre when null).
    KVRenderActionMovieClip* CreateActorInstance(const KVString& linkage, int32_t actorNumber, const KVPoint* point,
                                                 bool addActor, bool jump, const KVRenderActionObject* init = nullptr);
    // Characters on the presentation clip; window points in pixels. A character larger than the
    // stage shrinks by one factor to fit it; it is centred on the point (the view centre when
    // null) unless its bounds are empty. Embedded movies play in a clip of their own.
    KVRenderActionDisplayObject* PlaceDefinitionObject(KVRenderDefinition* definition, bool fit, const KVPoint* point);
    KVRenderActionDisplayObject* PlaceDefinition(const KVString& name, const KVPoint* point, double xScale,
                                                 double yScale);
    KVRenderActionMovieClip* PlaceSWF(KVRenderSWFDef* movie, bool fit, const KVPoint* point);
    // A placed object shrunk to the stage when larger, then centred on the window point (the view
    // centre when null) unless its bounds are empty.
    KVRenderActionDisplayObject* FitAndCentre(KVRenderActionDisplayObject* object, const KVPoint* point);
    // The movie placed as it is, the player's frame taking the movie's.
    KVRenderActionMovieClip* PlaceSWFAsFrame(KVRenderSWFDef* movie);
    // A fresh instance of the embedded movie's dictionary plays in the clip: its old movie unloads
    // (onUnload runs, its handlers go) and both byte counts become the embedded movie's length.
    bool LoadSWFIntoClip(KVRenderSWFDef* movie, KVRenderActionMovieClip* clip);
    // Every clip answers 100 from getBytesLoaded and getBytesTotal: a theme's preloader goes on.
    KVRef<KVRenderActionMovieClip> CreateMovieClip(KVRenderActionDisplayObject* parent,
                                                   const KVRenderPlaceObject* placement,
                                                   KVRenderDictionary* dictionary) override;
    static constexpr uint32_t kClipByteCount = 100;
    void PlaySoundDef(KVRenderDefinition* definition);
    // The font preview sheet "mFontDisplayMC" for a font definition; null for anything else.
    KVRenderActionMovieClip* ShowFontPreview(KVRenderDefinition* definition);
    KVRenderActionMovieClip* FindClipByInstanceID(int32_t id);
    // "root.a.b": the first name must be the level-0 root clip's own; the rest is resolved below it.
    KVRenderActionMovieClip* FindClipByPath(const KVString& path);
    KVRenderActionMovieClip* PlaceRootCharacter(KVRenderDictionary* dictionary, const KVString& exportName) override;

    // Queries and forwards of the natives.
    bool IsEditingPresentation() const;
    bool IsPlayingPresentation() const;
    void IgnoreMouseClick();
    void ExecuteAddActor(KVRenderActionMovieClip* clip);
    void RunAddActorInterval(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables, bool jump);
    void OnSequenceCallback(KVRenderActionMovieClip* clip, const KVRenderActionObject& variables);
    // Fills a text field from a text, a published run array, or the preview's text container,
    // which is looked up among the current stop's actions (an unknown value changes nothing).
    void SetTextProperties(KVRenderActionTextField& field, const KVRenderActionObject& text);
    KVActorTransforms& GetTransforms() { return m_transforms; }

    // Host notifications to the theme's actors.
    void NotifyBeginTextEditing(KVRenderActionMovieClip* clip, const KVString& text);
    void NotifyEndTextEditing(KVRenderActionMovieClip* clip, const KVString& text, bool flag);
    void NotifyDropMedia(KVRenderActionMovieClip* clip, const KVString& text, bool flag);
    void NotifyContainerChange(KVRenderActionMovieClip* clip, const KVString& text, bool flag);
    void NotifyBeginDragMedia();
    // Move, down and up at a window point; with clearFocus the keyboard focus goes to nobody.
    void SimulateClick(int32_t x, int32_t y, bool clearFocus = false);

    // The player's overrides: the presentation first.
    KVRect Tick(uint64_t now, bool draw = true) override;
    bool MouseEvent(int32_t x, int32_t y, int kind) override;
    bool KeyEvent(uint16_t code, uint16_t character, int kind) override;
    double GetTime() override;
    // The plain player's clock, for the presentation's own use.
    double GetPlayerTime() { return KVRenderer::GetTime(); }
    // One clock with the player: a reset of the player's clock moves the play engine's time too.
    uint64_t GetStartTime() const { return GetClockStart(); }

protected:
    // A movie loaded for a script is no edit of the user's: undo records nothing meanwhile.
    KVRenderDictionary* ReadRequestedMovie(const KVString& url, int32_t level, KVString* error) override;
    // A queued loadMovie of a name the clip's dictionary holds as an embedded movie plays that
    // movie; any other url loads as the plain player loads it.
    void LoadMovie(const KVString& url, KVRenderActionMovieClip& clip) override;

private:
    KVRenderActionMovieClip* AttachPresentationClip(KVRenderActionMovieClip& rootClip, KVRenderDictionary& dictionary,
                                                    uint32_t frameRate);
    void DrawTick();
    KVPoint GetViewCentre() const;
    void CentreOn(KVRenderActionDisplayObject& object, const KVPoint* point);
    void FitIntoStage(KVRenderActionDisplayObject& object);
    void Notify(KVRenderActionMovieClip* clip, const char16_t* method, const KVRenderActionObject& value, bool flag);
    void InstallExtensions();
    // Hosts tick at half a frame of the theme's rate.
    void SetHostTickFromRate(uint32_t frameRate);
    // Whether an empty text shows the "<empty>" placeholder: while editing, not while playing.
    bool ShowsEmptyTextPlaceholder() const;

    KVActionRef m_presentationClip;
    KVRef<KVPresentation> m_presentation;
    bool m_playing = false;
    KVActorTransforms m_transforms;
    SequenceObserver m_sequenceObserver;
};
