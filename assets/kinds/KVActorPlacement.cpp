// Placing media through the theme's actors.
#include "assets/kinds/KVActorPlacement.h"

#include "assets/base/KVOAsset.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"

KVRenderActionMovieClip* PlaceThemeActor(KVPresentationRenderer* renderer, KVOAsset& asset, const char16_t* actorName,
                                         const KVPoint* position,
                                         std::initializer_list<std::pair<const char16_t*, KVRenderActionObject>> members)
{
    KVOAssetTheme* theme = asset.GetTheme();
    KVOAsset* actor = theme ? theme->FindDescendantByName(actorName) : nullptr;
    if (!renderer || !actor)
        return nullptr;
    KVRenderActionObject variables;
    for (const auto& [name, value] : members)
        variables.SetMember(KVString(name), value);
    return PlaceAt(*renderer, actor->GetLinkageName(), position, 100.0, 100.0, &variables);
}

bool SetSoundActorName(KVRenderActionMovieClip* clip, const KVString& name)
{
    auto* actorChild = clip ? clip->FindChildByName(KVString(u"KVActor")) : nullptr;
    KVRenderActionMovieClip* actor = actorChild ? actorChild->AsMovieClip() : nullptr;
    auto* field = actor ? dynamic_cast<KVRenderActionTextField*>(actor->FindChildByName(KVString(u"KVSoundName")))
                        : nullptr;
    return field && field->SetText(name);
}
