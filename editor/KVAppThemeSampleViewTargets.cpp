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

KVActionData* KVAppThemeSampleView::FindContainerDataByName(int32_t actorId, const KVString& name,
                                                            KVPresentationPointAction** action) const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || actorId == -1 || name.IsEmpty())
        return nullptr;
    // The current stop first, then the layout it belongs to and that layout's act.
    if (KVPresentationPoint* point = presentation->GetCurrentPoint())
        if (KVActionData* data = point->FindActionData(actorId, name, action, nullptr))
            return data;
    if (KVPresentationLayout* layout = presentation->GetCurrentLayout())
        return layout->FindActionDataInLayout(actorId, name, action, nullptr, nullptr);
    return nullptr;
}

KVString KVAppThemeSampleView::ContainerPathOf(KVRenderActionDisplayObject* clip)
{
    KVRenderActionDisplayObject* actor = ActorOf(clip, false);
    if (!clip || !actor || actor == clip)
        return {};
    const KVString path = TargetPathOf(clip);
    const KVString prefix = TargetPathOf(actor) + u".";
    if (path.GetLength() <= prefix.GetLength() || path.Left(prefix.GetLength()) != prefix)
        return {};
    return path.Mid(prefix.GetLength());
}

KVActionData* KVAppThemeSampleView::FindActionDataOfClip(KVRenderActionDisplayObject* clip,
                                                         KVPresentationPointAction** action) const
{
    if (action)
        *action = nullptr;
    return FindContainerDataByName(InstanceIdOf(ActorOf(clip, false)), ContainerPathOf(clip), action);
}

KVActionData* KVAppThemeSampleView::FindContainerData(KVRenderActionDisplayObject* clip,
                                                      KVPresentationPointAction** action, KVString* name,
                                                      KVRenderActionDisplayObject** container) const
{
    KVRenderActionDisplayObject* actor = ActorOf(clip, false);
    const int32_t actorId = InstanceIdOf(actor);
    if (!clip || actorId == -1)
        return nullptr;
    // Containers are named by their path in the actor. A press usually lands on the frame drawn
    // around a content clip, so a clip also answers for the containers directly inside it.
    for (KVRenderActionDisplayObject* up = clip; up && up != actor; up = up->GetParent()) {
        const KVString path = ContainerPathOf(up);
        KVString found = path;
        KVActionData* data = FindContainerDataByName(actorId, path, action);
        if (KVRenderActionMovieClip* movie = up->AsMovieClip(); !data && movie)
            movie->GetChildren().FindIf([&](KVRenderActionDisplayObject* child) {
                if (child->GetName().IsEmpty())
                    return false;
                found = path + u"." + child->GetName();
                data = FindContainerDataByName(actorId, found, action);
                return data != nullptr;
            });
        if (data) {
            if (name)
                *name = found;
            if (container)
                *container = up;
            return data;
        }
    }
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
    KVPresentationPointAction* found = nullptr;
    KVRenderActionDisplayObject* container = nullptr;
    KVActionData* foundData = target ? FindContainerData(target, &found, nullptr, &container) : nullptr;
    if (!foundData)
        foundData = FindContainerData(clip, &found, nullptr, &container);
    if (!foundData)
        return nullptr;
    if (action)
        *action = found;
    if (data)
        *data = foundData;
    return target ? target : container;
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
