// Design elements: reading the description of a placed actor and analysing its actions in
// virtual time.
#include "assets/design/KVOAssetDesignElement.h"

#include <vector>

#include "assets/base/KVAssetCodes.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

using namespace kvasset;

namespace {


// The member's value with references followed; false when absent or undefined.
bool ReadMember(KVRenderActionObject* object, const char16_t* name, KVRenderActionObject& value)
{
    if (!object || !object->GetMember(KVString(name), value))
        return false;
    if (KVRenderActionObject* target = value.Dereference(); target && target != &value)
        value = *target;
    return !value.IsUndefined();
}

KVString TextOf(const KVRenderActionObject& value)
{
    const KVRenderActionObject* target = value.Dereference();
    return target ? target->ToString(8) : KVString();
}

void UnionBounds(KVRect& into, const KVRect& add)
{
    if (IsUnsetRect(add))
        return;
    if (IsUnsetRect(into)) {
        into = add;
        return;
    }
    into.left = std::min(into.left, add.left);
    into.top = std::min(into.top, add.top);
    into.right = std::max(into.right, add.right);
    into.bottom = std::max(into.bottom, add.bottom);
}

KVRenderActionArray* AsArray(KVRenderActionObject& value)
{
    KVRenderActionObject* target = value.Dereference();
    return target && target->GetType() == kActionArray ? dynamic_cast<KVRenderActionArray*>(target) : nullptr;
}

// Only actors report the ends of their actions: clips whose prototype chain reaches the actor
// class (as its prototype, or the class itself for themes that use it as their prototype).
bool ExtendsActorClass(KVPresentationRenderer& player, KVRenderActionObject* clip)
{
    KVRenderActionObject* actor = player.GetActorObject();
    if (!actor || !clip)
        return false;
    KVRenderActionObject prototype;
    actor->GetMember(KVString(u"prototype"), prototype);
    int steps = 0;
    for (KVRenderActionObject* object = clip->GetProto(); object && steps < 64; object = object->GetProto(), ++steps)
        if (object == actor || object == prototype.Dereference())
            return true;
    return false;
}

} // namespace

bool KVOAssetDesignElement::ReadDescription(KVRenderActionMovieClip* given, bool reread)
{
    KVOAssetTheme* theme = GetTheme();
    KVPresentationRenderer* renderer = GetInspector();
    if (!theme || !renderer)
        return false;
    KVRef<KVRenderActionMovieClip> instance(given);
    if (!instance) {
        // The linkage name, not the display name the description may have given the element.
        instance.reset(PlaceAlone(*renderer, GetLinkageName()));
        if (!instance)
            return false;
    }
    SetBounds(KVRect());
    StepFrame(*renderer);

    // The ends of the actions analysed come to this element: any end while no marker is kept,
    // else only the end reported with the kept marker.
    renderer->SetSequenceObserver([this, renderer](KVRenderActionMovieClip* clip, const KVRenderActionObject& variables) {
        if (!ExtendsActorClass(*renderer, clip))
            return;
        const KVRenderActionObject* reported = variables.Dereference();
        const KVRenderActionObject* kept = m_analysisMarker.Dereference();
        if (m_analysisMarker.IsUndefined() || (reported && kept && StrictEquals(*reported, *kept)))
            m_actionFinished = true;
    });

    KVRenderActionObject value;
    if (ReadMember(instance.get(), u"KVDescription", value))
        SetDetails(TextOf(value));
    if (ReadMember(instance.get(), u"KVDisplayName", value))
        SetName(TextOf(value));

    const bool added = AnalyzeAction(instance.get(), KVString(u"KVAddActor"), reread, nullptr);
    if (reread)
        RefreshContainers(instance.get());
    else
        CollectAllContainers(instance.get());
    if (added)
        for (const char16_t* name : {u"KVExchange", u"KVAddContent", u"KVRemoveContent"})
            AnalyzeAction(instance.get(), KVString(name), reread, nullptr);

    KVRenderActionObject discovery;
    if (ReadMember(instance.get(), u"KVInteractiveDiscovery", discovery)) {
        ModifyFlags(0, kFlagInteractive);
        KVRenderActionObject flag;
        theme->SetRealEstateTheme(ReadMember(instance.get(), u"KVRealEstateTheme", flag) && flag.ToBoolean(8));
        KVRenderActionObject prefix;
        theme->SetDefaultMediaPrefix(ReadMember(instance.get(), u"KVDefaultMediaPrefix", prefix) ? TextOf(prefix)
                                                                                                : KVString());
        if (KVRenderActionArray* list = AsArray(discovery)) {
            m_interactiveActionCount = 0;
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                KVRenderActionObject* entry = list->GetAt(i);
                if (!entry)
                    continue;
                KVRenderActionObject* description = entry->Dereference();
                if (AnalyzeAction(instance.get(), TextOf(*entry), reread, description)) {
                    ++m_interactiveActionCount;
                    if (reread)
                        RefreshContainers(instance.get());
                    else
                        CollectAllContainers(instance.get());
                }
            }
        }
    } else {
        ModifyFlags(kFlagInteractive, 0);
    }

    KVRenderActionObject custom;
    if (ReadMember(instance.get(), u"KVCustomActions", custom))
        if (KVRenderActionArray* list = AsArray(custom))
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                KVRenderActionObject* entry = list->GetAt(i);
                KVRenderActionObject* description = entry ? entry->Dereference() : nullptr;
                KVRenderActionObject name;
                if (description && ReadMember(description, u"KVActionName", name))
                    AnalyzeAction(instance.get(), TextOf(name), reread, description);
            }

    const bool previewed = AnalyzeAction(instance.get(), KVString(u"KVPreview"), reread, nullptr);
    const bool removed = AnalyzeAction(instance.get(), KVString(u"KVRemoveActor"), reread, nullptr);
    if (reread)
        PruneSequenceActions(instance.get());

    renderer->SetSequenceObserver(nullptr);
    m_analysisMarker = KVRenderActionObject();

    KVRect bounds = GetBounds();
    if (!IsUnsetRect(bounds)) {
        const KVRenderMatrix& matrix = instance->GetWorldMatrix();
        bounds.OffsetRect(-matrix.tx, -matrix.ty);
        SetBounds(bounds);
    }
    instance = nullptr;
    if (!given)
        renderer->ResetStage();
    return added && previewed && removed;
}

bool KVOAssetDesignElement::AnalyzeAction(KVRenderActionMovieClip* instance, const KVString& name, bool reread,
                                          KVRenderActionObject* description)
{
    KVPresentationRenderer* renderer = GetInspector();
    if (!renderer || !instance)
        return false;
    m_analysisMarker = KVRenderActionObject();
    renderer->ResetClock(0);
    KVRenderActionObject function;
    if (!instance->GetMember(name, function) || function.IsUndefined())
        return false;

    m_actionFinished = false;
    KVActionRuntime& runtime = renderer->GetRuntime();
    // The same marker the player hands a new actor: themes compare it with "__KVAnalyzing__".
    const KVRenderActionObject marker = KVActorScript::MakeAnalysisMarker(runtime, name);
    m_analysisMarker = marker;
    TakeScriptStopped(*renderer);
    runtime.CallMethodByName(*instance, name, {marker, KVRenderActionObject(false)}, nullptr);

    KVRect bounds = GetBounds();
    uint64_t time = 0;
    renderer->Tick(time, false);
    for (;;) {
        UnionBounds(bounds, StageBoundsOf(instance));
        // A step whose script was stopped is a runaway script: the analysis ends there.
        if (TakeScriptStopped(*renderer))
            break;
        if (m_actionFinished || time > kAnalysisLimit) {
            renderer->Tick(time + 1000, false);
            UnionBounds(bounds, StageBoundsOf(instance));
            break;
        }
        time += kAnalysisStep;
        renderer->Tick(time, false);
    }
    SetBounds(bounds);
    m_analysisMarker = KVRenderActionObject();
    if (!m_actionFinished)
        return false;

    KVString menuPrompt;
    bool hasPrompt = false;
    KVRenderActionObject value;
    KVRenderActionObject* promptHolder = description ? description : function.Dereference();
    if (promptHolder && promptHolder->GetMember(KVString(u"KVMenuPrompt"), value) && !value.IsUndefined()) {
        hasPrompt = true;
        if (const KVRenderActionObject* text = value.Dereference(); text && text->IsString())
            menuPrompt = text->GetStringPayload();
    }
    KVString shortName = menuPrompt;
    uint8_t dataMode = 0;
    if (description) {
        if (description->GetMember(KVString(u"KVShortName"), value) && !value.IsUndefined()) {
            const KVRenderActionObject* text = value.Dereference();
            shortName = text && text->IsString() ? text->GetStringPayload() : KVString();
        }
        if (description->GetMember(KVString(u"KVParseContainers"), value) && !value.IsUndefined())
            dataMode = static_cast<uint8_t>(value.Dereference()->AsInteger(8));
    }

    if (!HasChildMatching() && (description || hasPrompt) && menuPrompt.IsEmpty())
        return false;
    const uint32_t duration = static_cast<uint32_t>(time);
    if (reread) {
        if (KVOAssetSequenceAction* existing = FindSequenceAction(name)) {
            existing->SetDefaultDuration(duration);
            existing->SetMenuPrompt(menuPrompt);
            existing->SetShortName(shortName);
            existing->SetDataMode(dataMode);
            return true;
        }
    }
    CreateSequenceAction(name, duration, dataMode, &menuPrompt, description ? &shortName : nullptr,
                         description != nullptr);
    return true;
}

KVOAssetSequenceAction* KVOAssetDesignElement::CreateSequenceAction(const KVString& name, uint32_t duration,
                                                                    uint8_t dataMode, const KVString* menuPrompt,
                                                                    const KVString* shortName, bool custom)
{
    if (!m_sequenceActionsFolder)
        return nullptr;
    KVOAsset* folder = custom && m_customActionsFolder ? m_customActionsFolder : m_sequenceActionsFolder;
    // A second reading of the same action does not make a second asset.
    if (KVPOSITION pos = folder->GetChildren().FindByName(name))
        return dynamic_cast<KVOAssetSequenceAction*>(folder->GetChildren().GetAssetAt(pos));
    auto* action = new KVOAssetSequenceAction;
    action->EnableUndo();
    KVRef<KVOAssetSequenceAction> hold(action);
    action->SetName(name);
    action->SetSourceId(GetSourceId());
    action->SetDefaultDuration(duration);
    action->SetDataMode(dataMode);
    if (menuPrompt)
        action->SetMenuPrompt(*menuPrompt);
    if (shortName)
        action->SetShortName(*shortName);
    // Interactive elements keep their actions in the order analysed.
    folder->AddChild(action, !HasChildMatching());
    return action;
}

void KVOAssetDesignElement::PruneSequenceActions(KVRenderActionMovieClip* instance)
{
    if (!instance)
        return;
    std::vector<KVOAsset*> doomed;
    if (m_sequenceActionsFolder)
        for (KVPOSITION pos = m_sequenceActionsFolder->GetChildren().GetHeadPosition(); pos;) {
            KVOAsset* action = m_sequenceActionsFolder->GetChildren().GetNextAsset(pos);
            KVRenderActionObject function;
            if (action && action->GetName() != u"KVTransformActor" &&
                (!instance->GetMember(action->GetName(), function) || function.IsUndefined()))
                doomed.push_back(action);
        }
    if (m_customActionsFolder) {
        std::vector<KVString> listed;
        KVRenderActionObject custom;
        if (ReadMember(instance, u"KVCustomActions", custom))
            if (KVRenderActionArray* list = AsArray(custom))
                for (int32_t i = 0; i < list->GetCount(); ++i) {
                    KVRenderActionObject* entry = list->GetAt(i);
                    KVRenderActionObject name;
                    if (entry && ReadMember(entry->Dereference(), u"KVActionName", name))
                        listed.push_back(TextOf(name));
                }
        KVRenderActionObject discovery;
        if (ReadMember(instance, u"KVInteractiveDiscovery", discovery))
            if (KVRenderActionArray* list = AsArray(discovery))
                for (int32_t i = 0; i < list->GetCount(); ++i)
                    if (KVRenderActionObject* entry = list->GetAt(i))
                        listed.push_back(TextOf(*entry));
        for (KVPOSITION pos = m_customActionsFolder->GetChildren().GetHeadPosition(); pos;) {
            KVOAsset* action = m_customActionsFolder->GetChildren().GetNextAsset(pos);
            bool kept = false;
            for (const KVString& name : listed)
                kept = kept || (action && action->GetName() == name);
            if (action && !kept)
                doomed.push_back(action);
        }
    }
    for (KVOAsset* action : doomed)
        if (KVOAsset* owner = action->GetOwner())
            owner->RemoveChild(action);
}
