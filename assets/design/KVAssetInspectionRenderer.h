// The player the asset model inspects theme and media movies with: a stage that plays the theme
// movie, places actors and definitions, and runs actor actions in virtual time. It has no host:
// no clock, no web addresses, no movie loading, no sound output.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"
#include "core/undo/KVRef.h"
#include "player/core/KVRenderer.h"
#include "script/value/KVRenderActionObject.h"

class KVOAssetDesignElement;
class KVRenderActionMovieClip;
class KVRenderDictionary;

class KVAssetInspectionRenderer : public KVRenderer {
public:
    // Seconds one tick of an inspected movie's scripts may run: a theme script that loops stops here.
    static constexpr double kScriptTimeout = 0.25;
    // Name of the actor object in the script's global object.
    static constexpr const char16_t* kActorObjectName = u"__KVActor";

    KVAssetInspectionRenderer();
    ~KVAssetInspectionRenderer() override;

    // Plays the dictionary's root timeline at level 0 (stage reset first) and ticks once.
    bool LoadThemeMovie(KVRenderDictionary* dictionary, uint32_t frameRate);
    KVRenderDictionary* GetThemeDictionary() const { return m_theme.get(); }
    // Removes every clip placed by this object and stops sounds.
    void ResetStage();
    // An instance of an exported definition on the theme's root timeline, above what is there;
    // the init object's members are copied onto it. Null when it cannot be placed.
    KVRenderActionMovieClip* PlaceDefinition(const KVString& exportName, KVRenderActionObject* init = nullptr,
                                             const KVRenderMatrix& matrix = KVRenderMatrix());
    // As PlaceDefinition, centred on the point (pixels) at the scales (percent); without a point
    // at the stage's centre. A clip larger than the stage shrinks to fit it.
    KVRenderActionMovieClip* PlaceDefinitionAt(const KVString& exportName, const KVPoint* centre, double xScale,
                                               double yScale, KVRenderActionObject* init = nullptr);
    // Placed, then scaled (keeping its ratio) and centred into the stage when fit is set.
    KVRenderActionMovieClip* PlaceDefinitionObject(const KVString& exportName, bool fit);
    // Plays the theme again from its first frame.
    void RecreatePresentationClip();

    // The actor object: every actor class's prototype chain reaches it; its own prototype holds
    // "KVSequenceCallback".
    KVRenderActionObject* GetActorObject() const { return m_actor.get(); }

    // Analysis state the sequence callback reads.
    void BeginDescription(KVOAssetDesignElement* element) { m_described = element; }
    void EndDescription() { m_described = nullptr; m_marker = KVRenderActionObject(); }
    KVOAssetDesignElement* GetDescribedElement() const { return m_described; }
    void SetMarker(const KVRenderActionObject& marker) { m_marker = marker; }
    const KVRenderActionObject& GetMarker() const { return m_marker; }

    // The player has no mute of its own yet: a muted inspection player stops every sound after
    // each of its steps.
    void SetSoundMuted(bool muted) { m_soundMuted = muted; }
    bool IsSoundMuted() const { return m_soundMuted; }
    KVRect Tick(uint64_t now, bool draw = true) override;
    // Restarts the clock and steps once, so that a frame is due whatever time passed before:
    // what was just placed runs its first frame.
    KVRect StepFrame(bool draw = false)
    {
        ResetClock(0);
        return Tick(0, draw);
    }

    // Whether a script was stopped (ran past the time limit, nested too deep, broken bytes) since
    // the last call; the analysis of an action ends at a runaway script.
    bool TakeScriptStopped() { return !TakeScriptErrors().empty(); }

    // Stage bounds of a placed object in twips (unset when it shows nothing).
    KVRect GetStageBounds(KVRenderActionMovieClip* clip);

private:
    void InstallActorObject();

    KVRef<KVRenderDictionary> m_theme;
    KVActionRef m_actor;
    KVOAssetDesignElement* m_described = nullptr;
    KVRenderActionObject m_marker;
    int32_t m_nextDepth = 1;
    bool m_soundMuted = false;
};
