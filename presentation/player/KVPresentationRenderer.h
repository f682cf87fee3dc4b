// The player of themes and tours: a SWF player whose script world carries the product's natives,
// with a presentation clip on which actors are created, and which hands time, keys and mouse to
// the presentation it shows before its own handling.
#pragma once

#include "core/geometry/KVPoint.h"
#include "core/undo/KVRef.h"
#include "player/core/KVRenderer.h"
#include "presentation/player/KVActorTransforms.h"

class KVPresentation;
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

    // Places the theme movie at level 0 with its presentation clip "mPresentationMovieClip"; the
    // rate is 8.8 frames per second. A theme without "__KVPresentationMovieClip" gets an empty one.
    KVRenderActionMovieClip* LoadThemeMovie(KVRenderDictionary* dictionary, uint32_t frameRate);
    // The presentation clip while it is on the stage, else null.
    KVRenderActionMovieClip* GetPresentationClip() const;
    // Removes every actor and stops sounds, intervals and tweens.
    void ResetStage();
    // One more than the highest depth on the presentation clip, or 1.
    int32_t GetNextDepth() const;

    // attachMovie on a parent clip; the clip made (null when none), its script value in `result`.
    KVRenderActionMovieClip* AttachMovieTo(KVRenderActionMovieClip* parent, const KVString& linkage,
                                           const KVString& name, int32_t depth, KVRenderActionObject* result = nullptr);
    // An actor for the stage: "KVA%d" with the actor number, marked and previewed, centred on the
    // point (view centre when null).
    KVRenderActionMovieClip* CreateActorInstance(const KVString& linkage, int32_t actorNumber, const KVPoint* point,
                                                 bool addActor, bool jump);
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
    // Move, down and up at a window point.
    void SimulateClick(int32_t x, int32_t y);

    // The player's overrides: the presentation first.
    KVRect Tick(uint64_t now, bool draw = true) override;
    bool MouseEvent(int32_t x, int32_t y, int kind) override;
    bool KeyEvent(uint16_t code, uint16_t character, int kind) override;
    double GetTime() override;
    // The plain player's clock, for the presentation's own use.
    double GetPlayerTime() { return KVRenderer::GetTime(); }
    uint64_t GetStartTime() const { return m_startTime; }

private:
    void Notify(KVRenderActionMovieClip* clip, const char16_t* method, const KVRenderActionObject& value, bool flag);
    void InstallExtensions();

    KVActionRef m_presentationClip;
    KVRef<KVPresentation> m_presentation;
    bool m_playing = false;
    uint64_t m_startTime = 0;
    KVActorTransforms m_transforms;
};
