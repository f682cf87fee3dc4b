// An imported sound: one sound definition, with the five sound sequence actions.
#pragma once

#include "assets/base/KVOAsset.h"

class KVOAssetSequenceAction;

class KVOAssetSound : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetSound)
public:
    KVOAssetSound();

    KVOAsset* GetSequenceActionsFolder() const { return m_sequenceActions; }
    KVOAssetSequenceAction* AddSequenceAction(const KVString& name, uint32_t defaultDuration);
    // A list without it gets the sound actor's data, naming this sound's definition.
    void CreateActionData(KVActionDataList* list, const KVString& actionName) override;

    // Publishing: a copy as "__<definition>__<actor>__", marked with flags 0 and 2.
    bool ExportDefinition(KVString& outName, const KVRect& targetRect, bool force, const KVString& actorName)
    {
        return ExportActorCopy(outName, actorName, KVString(), KVRect(), targetRect, force, 0x5);
    }
    KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                 int32_t instanceId) override;
    // The theme's sound actor fitted into the player's stage, showing this sound's name.
    KVRenderActionMovieClip* PlacePreview(KVPresentationRenderer* renderer);
    void SetName(const char16_t* name) override;
    void Analyze() override;
    void UpdateDetailsText() override;
    void RefreshPreview() override;
    void Serialize(KVArchive& ar) override;

private:
    KVOAsset* m_sequenceActions = nullptr;
};
