// Design elements: finding the content containers inside a placed actor.
#include "assets/design/KVOAssetDesignElement.h"

#include <functional>
#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVOAssetContentContainer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "presentation/actions/KVActionDataList.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointActionList.h"
#include "presentation/model/KVPresentation.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"

using namespace kvasset;

namespace {

constexpr int32_t kGroup = KVOAssetContentContainer::kGroup;
constexpr int32_t kText = KVOAssetContentContainer::kText;
constexpr int32_t kMedia = KVOAssetContentContainer::kMedia;

// Timeline depths are stored below zero; this is the depth the movie placed the object at.
int32_t MovieDepth(const KVRenderActionDisplayObject& object)
{
    return object.GetDepth() + 16384;
}

bool IsEditableTextField(KVRenderActionDisplayObject* object)
{
    if (!dynamic_cast<KVRenderActionTextField*>(object))
        return false;
    auto* definition = dynamic_cast<KVRenderTextFieldDef*>(object->GetDefinition());
    return definition && !definition->HasEditFlag(KVRenderTextFieldDef::kReadOnly);
}

bool IsNamedSprite(KVRenderActionDisplayObject* object)
{
    KVRenderActionMovieClip* clip = object->AsMovieClip();
    auto* sprite = clip ? dynamic_cast<KVRenderSpriteDef*>(clip->GetDefinition()) : nullptr;
    return sprite && !sprite->GetExportName().IsEmpty();
}

bool HasBooleanMember(KVRenderActionObject* object, const char16_t* name)
{
    KVRenderActionObject value;
    if (!object || !object->GetMember(KVString(name), value))
        return false;
    const KVRenderActionObject* target = value.Dereference();
    return target && target->GetType() == kActionBoolean;
}

KVRect BoundsOf(KVRenderActionDisplayObject* object)
{
    return object ? object->GetBoundsThrough(object->GetWorldMatrix()) : KVRect();
}

// The path of an object below the instance ("a.b"), from the full target paths.
KVString RelativePath(KVRenderActionDisplayObject* object, KVRenderActionMovieClip* instance)
{
    const KVString full = object->GetPath();
    const KVString base = instance ? instance->GetPath() : KVString();
    if (!base.IsEmpty() && full.GetLength() > base.GetLength() + 1 && full.View().starts_with(base.View()))
        return full.Mid(base.GetLength() + 1);
    return full;
}

// The clip at a dotted path below the instance, or null.
KVRenderActionMovieClip* ClipAtPath(KVRenderActionMovieClip* instance, const KVString& path)
{
    KVRenderActionMovieClip* clip = instance;
    int start = 0;
    while (clip && start <= path.GetLength()) {
        const int dot = path.Find(u'.', start);
        const int end = dot < 0 ? path.GetLength() : dot;
        KVRenderActionDisplayObject* child = clip->FindChildByName(path.Mid(start, end - start));
        clip = child ? child->AsMovieClip() : nullptr;
        if (dot < 0)
            break;
        start = dot + 1;
    }
    return clip;
}

// Every named clip below the clip, depth first in display order.
void WalkNamedClips(KVRenderActionMovieClip* clip, const std::function<void(KVRenderActionMovieClip*)>& visit)
{
    for (auto& child : clip->GetChildren().InDepthOrder()) {
        KVRenderActionMovieClip* nested = child->AsMovieClip();
        if (!nested || nested->GetName().IsEmpty())
            continue;
        visit(nested);
        WalkNamedClips(nested, visit);
    }
}

} // namespace

KVOAssetDesignElement::ContainerInfo KVOAssetDesignElement::ClassifyContainer(KVRenderActionMovieClip* clip,
                                                                              KVRenderActionMovieClip* instance)
{
    ContainerInfo info;
    if (!clip)
        return info;
    KVRenderActionDisplayObject* firstText = nullptr;
    KVRenderActionDisplayObject* firstSprite = nullptr;
    int sprites = 0;
    for (auto& child : clip->GetChildren().InDepthOrder()) {
        if (!firstText && IsEditableTextField(child.get()))
            firstText = child.get();
        if (IsNamedSprite(child.get())) {
            ++sprites;
            if (!firstSprite)
                firstSprite = child.get();
        }
    }
    if (sprites == 0) {
        if (!firstText)
            return info;
        auto* field = static_cast<KVRenderActionTextField*>(firstText);
        info.kind = kText;
        info.targetPath = RelativePath(field, instance);
        info.bounds = BoundsOf(field);
        field->GetFormattedText(info.formats, false);
        KVRenderActionObject size;
        if (field->GetMember(KVString(u"KVMaximumPointSize"), size) && size.Dereference()->IsNumeric())
            info.maxPointSize = size.Dereference()->AsInteger(8);
        return info;
    }
    if (sprites >= 2 || MovieDepth(*firstSprite) <= 0) {
        info.kind = kGroup;
        return info;
    }
    KVRenderActionMovieClip* content = firstSprite->AsMovieClip();
    int childSprites = 0;
    int namedChildSprites = 0;
    for (auto& child : content->GetChildren().InDepthOrder()) {
        if (HasBooleanMember(child.get(), u"KVActor") || !child->AsMovieClip())
            continue;
        ++childSprites;
        namedChildSprites += IsNamedSprite(child.get()) ? 1 : 0;
    }
    if (childSprites > 0) {
        info.kind = namedChildSprites > 0 ? kGroup : 0;
        return info;
    }
    info.kind = kMedia;
    if (KVRenderDefinition* definition = content->GetDefinition()) {
        definition->ModifyDefinitionFlags(0, 0x1);
        info.definitionName = definition->GetExportName();
    }
    // What the container holds shows a placeholder in the authoring views, where media can go.
    if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(clip->GetDefinition()))
        sprite->SetContentContainer(true);
    info.targetPath = RelativePath(content, instance);
    info.bounds = BoundsOf(content);
    KVRenderActionMovieClip* parent =
        clip->GetParent() ? clip->GetParent()->AsMovieClip() : nullptr;
    KVRenderActionDisplayObject* sizing = nullptr;
    for (const char16_t* name : {u"mSizingBounds", u"mContentBounds"}) {
        for (KVRenderActionMovieClip* holder : {clip, parent}) {
            if (!sizing && holder)
                sizing = holder->FindChildByName(KVString(name));
        }
    }
    info.sizingBounds = sizing ? BoundsOf(sizing) : KVRect();
    return info;
}

void KVOAssetDesignElement::ApplyContainerFlags(KVOAssetContentContainer& container, KVRenderActionMovieClip* clip)
{
    uint32_t flags = container.GetContainerFlags() &
                     ~(KVOAssetContentContainer::kSoundFlag | KVOAssetContentContainer::kURLFlag |
                       KVOAssetContentContainer::kCropFlag);
    KVRenderActionObject value;
    if (clip->GetMember(KVString(u"KVSoundContainer"), value) && value.Dereference()->ToBoolean(8))
        flags |= KVOAssetContentContainer::kSoundFlag;
    if (clip->GetMember(KVString(u"KVURLContainer"), value) && value.Dereference()->ToBoolean(8))
        flags |= KVOAssetContentContainer::kURLFlag;
    if (clip->GetMember(KVString(u"KVContainerScale"), value) && value.Dereference()->IsString()) {
        KVString scale = value.Dereference()->GetStringPayload();
        scale.MakeLower();
        if (scale == u"crop")
            flags |= KVOAssetContentContainer::kCropFlag;
    }
    container.SetContainerFlags(flags);
}

KVOAssetContentContainer* KVOAssetDesignElement::CreateContainer(KVRenderActionMovieClip* instance,
                                                                  KVRenderActionMovieClip* clip, const KVString& path,
                                                                  const ContainerInfo& info)
{
    (void)instance;
    auto* container = new KVOAssetContentContainer;
    container->EnableUndo();
    KVRef<KVOAssetContentContainer> hold(container);
    container->SetName(path);
    container->SetSourceId(GetSourceId());
    container->Update(path, info.kind, info.sizingBounds, info.bounds, info.targetPath, info.definitionName,
                      info.formats);
    m_containersFolder->AddChild(container, true);
    ApplyContainerFlags(*container, clip);
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(clip->GetDefinition());
    if (sprite && sprite->GetExportName() == u"KVDefaultContainer")
        if (KVOAssetTheme* theme = GetTheme()) {
            const KVRect bounds = BoundsOf(clip);
            if (!IsUnsetRect(bounds))
                theme->SetDefaultContainerSize(bounds.right - bounds.left, bounds.bottom - bounds.top);
            theme->SetHasDefaultContainer(true);
        }
    return container;
}

KVOAssetContentContainer* KVOAssetDesignElement::RegisterContainerPath(KVRenderActionMovieClip* instance,
                                                                        const KVString& path, bool update)
{
    if (!m_containersFolder || !instance)
        return nullptr;
    KVOAssetContentContainer* result = nullptr;
    int start = 0;
    while (start <= path.GetLength()) {
        const int dot = path.Find(u'.', start);
        const int end = dot < 0 ? path.GetLength() : dot;
        const KVString prefix = path.Left(end);
        KVRenderActionMovieClip* clip = ClipAtPath(instance, prefix);
        if (!clip)
            return result;
        KVPOSITION existing = m_containersFolder->GetChildren().FindByName(prefix);
        if (existing) {
            result = dynamic_cast<KVOAssetContentContainer*>(m_containersFolder->GetChildren().GetAssetAt(existing));
            if (update && result) {
                const ContainerInfo info = ClassifyContainer(clip, instance);
                if (info.kind == kText || info.kind == kMedia) {
                    result->Update(prefix, info.kind, info.sizingBounds, info.bounds, info.targetPath,
                                   info.definitionName, info.formats);
                    ApplyContainerFlags(*result, clip);
                }
            }
        } else {
            const ContainerInfo info = ClassifyContainer(clip, instance);
            if (info.kind == kText || info.kind == kMedia)
                return CreateContainer(instance, clip, prefix, info);
            if (info.kind != kGroup)
                return nullptr;
        }
        if (dot < 0)
            break;
        start = dot + 1;
    }
    return result;
}

void KVOAssetDesignElement::CollectAllContainers(KVRenderActionMovieClip* instance)
{
    if (!instance)
        return;
    WalkNamedClips(instance, [&](KVRenderActionMovieClip* clip) {
        RegisterContainerPath(instance, RelativePath(clip, instance), false);
    });
}

void KVOAssetDesignElement::MarkMediaContainers(KVRenderActionMovieClip* instance)
{
    if (!m_containersFolder || !instance)
        return;
    for (KVPOSITION pos = m_containersFolder->GetChildren().GetHeadPosition(); pos;) {
        auto* container = dynamic_cast<KVOAssetContentContainer*>(m_containersFolder->GetChildren().GetNextAsset(pos));
        if (!container || container->GetContainerType() != kMedia)
            continue;
        KVRenderActionMovieClip* clip = ClipAtPath(instance, container->GetName());
        if (auto* sprite = clip ? dynamic_cast<KVRenderSpriteDef*>(clip->GetDefinition()) : nullptr)
            sprite->SetContentContainer(true);
    }
}

void KVOAssetDesignElement::PruneContainers(KVRenderActionMovieClip* instance)
{
    if (!m_containersFolder)
        return;
    std::vector<KVOAsset*> doomed;
    for (KVPOSITION pos = m_containersFolder->GetChildren().GetHeadPosition(); pos;) {
        auto* container = dynamic_cast<KVOAssetContentContainer*>(m_containersFolder->GetChildren().GetNextAsset(pos));
        if (!container)
            continue;
        KVRenderActionMovieClip* clip = ClipAtPath(instance, container->GetName());
        const ContainerInfo info = ClassifyContainer(clip, instance);
        if (!clip || (info.kind != kText && info.kind != kMedia) || !(info.targetPath == container->GetVariableName()))
            doomed.push_back(container);
    }
    for (KVOAsset* container : doomed)
        m_containersFolder->RemoveChild(container);
}

void KVOAssetDesignElement::RefreshContainers(KVRenderActionMovieClip* instance)
{
    if (!instance)
        return;
    PruneContainers(instance);
    WalkNamedClips(instance, [&](KVRenderActionMovieClip* clip) {
        RegisterContainerPath(instance, RelativePath(clip, instance), true);
    });
}

namespace {

// Whether an action of the actor at the point holds data for the container.
bool HoldsContainerData(const KVPresentationPoint& point, int32_t actorId, const KVString& containerPath)
{
    KVPresentationPointActionList* actions = point.GetActionList();
    for (KVPOSITION pos = actions->GetHeadPosition(); pos;) {
        KVPresentationPointAction* action = actions->GetNextAction(pos);
        if (action->GetActorInstanceID() == actorId && action->GetActionDataList() &&
            action->GetActionDataList()->FindByContainerName(containerPath))
            return true;
    }
    return false;
}

} // namespace

void KVOAssetDesignElement::AddContainerActionData(KVRenderActionMovieClip* instance, int32_t actorId,
                                                   const KVString& path, KVActionDataList* list,
                                                   KVPresentation* presentation, bool fillContent)
{
    if (!m_containersFolder)
        return;
    KVOAssetContentContainer* container = nullptr;
    KVString containerPath;
    for (int start = 0; start <= path.GetLength() && !container;) {
        const int dot = path.Find(u'.', start);
        const int end = dot < 0 ? path.GetLength() : dot;
        const KVString prefix = path.Left(end);
        if (KVPOSITION pos = m_containersFolder->GetChildren().FindByName(prefix)) {
            auto* found = dynamic_cast<KVOAssetContentContainer*>(m_containersFolder->GetChildren().GetAssetAt(pos));
            if (found && (found->GetContainerType() == kText || found->GetContainerType() == kMedia)) {
                container = found;
                containerPath = prefix;
            }
        }
        if (dot < 0)
            break;
        start = dot + 1;
    }
    if (!container)
        return;
    if (presentation) {
        KVPresentationPoint* where =
            fillContent ? static_cast<KVPresentationPoint*>(presentation->GetCurrentLayout()) : presentation->GetCurrentPoint();
        if (where && HoldsContainerData(*where, actorId, containerPath))
            return;
    }
    if (list->FindByContainerName(containerPath))
        return;
    const bool text = container->GetContainerType() == kText;
    KVActionData* data = text ? static_cast<KVActionData*>(new KVActionTextFieldData)
                              : static_cast<KVActionData*>(new KVActionGeneralData);
    data->EnableUndo();
    KVRef<KVActionData> hold(data);
    data->SetContainerName(containerPath);
    // A theme reads a text by its container's name, and the stage's text editor looks it up so;
    // media data keep the path of the clip the media go into.
    data->SetName(text ? containerPath.GetString() : container->GetVariableName().GetString());
    list->AddTail(data);
    KVRenderActionMovieClip* clip = ClipAtPath(instance, containerPath);
    uint32_t flags = data->GetFlags() & ~uint32_t{0x1C};
    if (clip) {
        KVRenderActionObject value;
        if (clip->GetMember(KVString(u"KVSoundContainer"), value) && value.Dereference()->ToBoolean(8))
            flags |= 0x4;
        if (clip->GetMember(KVString(u"KVURLContainer"), value) && value.Dereference()->ToBoolean(8))
            flags |= 0x8;
        if (clip->GetMember(KVString(u"KVContainerScale"), value) && value.Dereference()->IsString()) {
            KVString scale = value.Dereference()->GetStringPayload();
            scale.MakeLower();
            if (scale == u"crop")
                flags |= 0x10;
        }
    }
    data->SetFlags(flags);
    if (!fillContent || !clip)
        return;
    const ContainerInfo info = ClassifyContainer(clip, instance);
    if (auto* media = dynamic_cast<KVActionGeneralData*>(data))
        media->SetMedia(info.definitionName);
    else if (auto* field = dynamic_cast<KVActionTextFieldData*>(data))
        field->SetText(info.formats);
}

void KVOAssetDesignElement::CollectContainers(KVRenderActionMovieClip* instance, int32_t actorId, KVActionDataList* list,
                                              KVPresentation* presentation, bool fillContent)
{
    if (!instance || !list)
        return;
    // The theme's own clips only: what the player named itself holds no container.
    auto walk = [&] {
        for (KVRenderActionMovieClip* clip = KVActorScript::GetFirstNamedClip(*instance); clip;
             clip = KVActorScript::GetNextNamedClip(*instance, clip))
            if (clip != instance)
                AddContainerActionData(instance, actorId, RelativePath(clip, instance), list, presentation,
                                       fillContent);
    };
    walk();
    if (!HasChildMatching() || m_interactiveActionCount <= 0)
        return;
    // Interactive actors show further containers only after their custom actions ran.
    std::vector<KVString> custom;
    if (m_customActionsFolder)
        for (KVPOSITION pos = m_customActionsFolder->GetChildren().GetHeadPosition(); pos;)
            if (KVOAsset* action = m_customActionsFolder->GetChildren().GetNextAsset(pos))
                custom.push_back(action->GetName());
    KVPresentationRenderer* renderer = GetInspector();
    for (int32_t pass = 1; pass <= m_interactiveActionCount; ++pass) {
        const size_t index = static_cast<size_t>(pass - 1);
        if (renderer && index < custom.size()) {
            m_analysisMarker = KVRenderActionObject();
            renderer->GetRuntime().CallMethodByName(*instance, custom[index], {KVRenderActionObject(), KVRenderActionObject(false)},
                                                    nullptr);
            StepFrame(*renderer, false);
            StepFrame(*renderer, false);
        }
        walk();
    }
}
