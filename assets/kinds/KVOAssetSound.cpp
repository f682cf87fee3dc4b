// Sound assets: sequence actions, details and stored form.
#include "assets/kinds/KVOAssetSound.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/kinds/KVAssetDuration.h"
#include "assets/kinds/KVAssetThumbnail.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVActionSoundData.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSound, KVOAsset, 10011, kKVSchemaVersionable | 1)

KVOAssetSound::KVOAssetSound()
{
    SetKind(kKindSound);
    LoadTypeName(kStrSound);
    m_sequenceActions = CreateFolder(kFolderSequenceActions, kStrSequenceActions, this);
}

KVOAssetSequenceAction* KVOAssetSound::AddSequenceAction(const KVString& name, uint32_t defaultDuration)
{
    if (!m_sequenceActions)
        return nullptr;
    auto* action = new KVOAssetSequenceAction;
    action->EnableUndo();
    KVRef<KVOAssetSequenceAction> hold(action);
    action->SetName(name);
    action->SetSourceId(GetSourceId());
    action->SetDefaultDuration(defaultDuration);
    action->SetOwner(m_sequenceActions);
    m_sequenceActions->GetChildren().AddSorted(action);
    return action;
}

void KVOAssetSound::CreateActionData(KVActionDataList* list, const KVString& actionName)
{
    if (!list || list->FindByName(u"KVSoundActor"))
        return;
    auto* data = new KVActionSoundData;
    data->EnableUndo();
    KVRef<KVActionData> hold(data);
    data->SetName(u"KVSoundActor");
    // The definition is registered under the sound's linkage name.
    data->SetSoundName(GetLinkageName());
    // Volume and pan actions mark balance, volume and loops with values outside their ranges,
    // which leave the settings as they are: the new data keeps its defaults for them.
    (void)actionName;
    list->AddTail(data);
}

void KVOAssetSound::SetName(const char16_t* name)
{
    KVOAsset::SetName(name);
    RefreshPreview();
}

void KVOAssetSound::Analyze()
{
    UpdateDetailsText();
    AddSequenceAction(KVString(u"KVAddSound"), 0);
    for (const char16_t* name : {u"KVRemoveSound", u"KVSoundVolume", u"KVSoundPan", u"KVSoundTransform"})
        AddSequenceAction(KVString(name), 2000);
}

void KVOAssetSound::UpdateDetailsText()
{
    if (GetName().IsEmpty())
        return;
    auto* sound = dynamic_cast<KVRenderSoundDef*>(GetDefinition());
    if (!sound)
        return;
    static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
    const uint32_t rate = kRates[(sound->m_format >> 2) & 3];
    const int64_t seconds = sound->m_sampleCount / rate;
    KVString format;
    format.LoadString(kStrSoundDetails);
    KVString text;
    // The text's unit is kHz: the rate goes in whole kilohertz, not in hertz.
    text.Format(format.GetString(), FormatMediaDuration(seconds).GetString(), rate / 1000,
                (sound->m_format & 1) ? 2 : 1);
    SetDetailsDirect(text);
}

void KVOAssetSound::RefreshPreview()
{
    // The theme's sound actor stands for every sound on the preview stage.
    CaptureAssetThumbnail(*this, KVString(u"KVSoundActor"));
    NotifyPreviewRebuilt();
}

void KVOAssetSound::Serialize(KVArchive& ar)
{
    SerializeVersionOneAsset(ar);
    if (ar.IsLoading()) {
        KVString name;
        name.LoadString(kStrSequenceActions);
        KVPOSITION pos = GetChildren().FindByName(name);
        m_sequenceActions = pos ? GetChildren().GetAssetAt(pos) : nullptr;
    }
}

KVRenderActionMovieClip* KVOAssetSound::CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                            int32_t instanceId)
{
    if (!renderer)
        return nullptr;
    KVRenderActionMovieClip* clip = PlaceAt(*renderer, KVString(u"KVSoundActor"), position, 100.0, 100.0);
    if (!clip)
        return nullptr;
    clip->SetMember(KVString(u"mUniqueInstanceID"), KVRenderActionObject(instanceId));
    clip->SetMember(KVString(u"_alpha"), KVRenderActionObject(50.0));
    StepFrame(*renderer, false);
    SetSoundActorName(clip, GetName());
    return clip;
}

KVRenderActionMovieClip* KVOAssetSound::PlacePreview(KVPresentationRenderer* renderer)
{
    if (!renderer || !GetTheme())
        return nullptr;
    KVRenderActionMovieClip* clip = PlaceFitted(*renderer, KVString(u"KVSoundActor"), true);
    SetSoundActorName(clip, GetName());
    return clip;
}
