// Text fields of built-in movies found by instance name.
#include "app/KVAppMovieText.h"

#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVRenderActionType.h"

KVRenderActionMovieClip* FindChildClip(KVRenderActionMovieClip* clip, const KVString& name)
{
    if (!clip)
        return nullptr;
    KVRenderActionDisplayObject* child = clip->FindChildByName(name);
    if (!child || child->GetType() != kActionMovieClip)
        return nullptr;
    return static_cast<KVRenderActionMovieClip*>(child);
}

bool SetChildText(KVRenderActionMovieClip* clip, const KVString& name, const KVString& text)
{
    if (!clip)
        return false;
    KVRenderActionDisplayObject* child = clip->FindChildByName(name);
    if (!child || child->GetType() != kActionTextField)
        return false;
    static_cast<KVRenderActionTextField*>(child)->SetText(text);
    return true;
}

bool SetRootText(KVRenderer& player, const KVString& name, const KVString& text)
{
    return SetChildText(player.GetLevelClip(0), name, text);
}
