// What a click on the stage edits: the text field or content container under the pointer, the
// action data the tour keeps for it, and the sound and link containers whose tools it selects.
#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

bool IsTextField(KVRenderActionDisplayObject* object)
{
    return dynamic_cast<KVRenderActionTextField*>(object) != nullptr;
}

bool IsContentContainer(KVRenderActionMovieClip* clip)
{
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(clip->GetDefinition());
    return sprite && ((sprite->GetDefinitionFlags() & 0x1) || sprite->IsContentContainer());
}

} // namespace

KVActionData* KVAppThemeSampleView::FindActionDataOfClip(KVRenderActionDisplayObject* clip,
                                                         KVPresentationPointAction** action) const
{
    if (action)
        *action = nullptr;
    KVOPresentation* presentation = GetPresentation();
    if (!clip || !presentation || clip->GetName().IsEmpty())
        return nullptr;
    const int32_t actorId = InstanceIdOf(ActorOf(clip, false));
    if (actorId == -1)
        return nullptr;
    // The current stop first, then the layout it belongs to and that layout's act.
    if (KVPresentationPoint* point = presentation->GetCurrentPoint())
        if (KVActionData* data = point->FindActionData(actorId, clip->GetName(), action, nullptr))
            return data;
    if (KVPresentationLayout* layout = presentation->GetCurrentLayout())
        return layout->FindActionDataInLayout(actorId, clip->GetName(), action, nullptr, nullptr);
    return nullptr;
}

KVRenderActionDisplayObject* KVAppThemeSampleView::FindEditableTarget(KVRenderActionDisplayObject* clip,
                                                                      KVPresentationPointAction** action,
                                                                      KVActionData** data) const
{
    if (action)
        *action = nullptr;
    if (data)
        *data = nullptr;
    if (!clip)
        return nullptr;
    KVRenderActionDisplayObject* target = nullptr;
    if (IsTextField(clip)) {
        target = clip;
    } else if (IsTextField(clip->GetInnerObject())) {
        target = clip->GetInnerObject();
    } else if (KVRenderActionMovieClip* movie = clip->AsMovieClip();
               movie && IsTextField(movie->GetChildren().FindIf([](KVRenderActionDisplayObject*) { return true; }))) {
        target = clip;
    } else {
        for (KVRenderActionDisplayObject* up = clip; up && !target; up = up->GetParent())
            if (KVRenderActionMovieClip* movie = up->AsMovieClip(); movie && IsContentContainer(movie))
                target = up;
    }
    if (!target)
        return nullptr;
    KVPresentationPointAction* found = nullptr;
    KVActionData* foundData = FindActionDataOfClip(target, &found);
    if (!foundData)
        foundData = FindActionDataOfClip(clip, &found);
    if (!foundData)
        return nullptr;
    if (action)
        *action = found;
    if (data)
        *data = foundData;
    return target;
}

bool KVAppThemeSampleView::IsSettingsTarget(const KVActionData* data)
{
    return data && (data->HasSoundOption() || data->HasLinkOption());
}

bool KVAppThemeSampleView::SelectSettingsTarget(KVRenderActionDisplayObject* clip, bool activate)
{
    KVPresentationPointAction* action = nullptr;
    KVActionData* data = nullptr;
    if (!FindEditableTarget(clip, &action, &data) || !IsSettingsTarget(data) || !action)
        return false;
    const KVString name = data->KVNamedUndoObject::GetName();
    SelectContainer(action, name.GetString(), data, activate);
    return true;
}
