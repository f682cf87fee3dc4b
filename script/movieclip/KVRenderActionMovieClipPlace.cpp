// KVRenderActionMovieClip: placing and removing children (timeline tags and scripts), depths and naming.
#include "player/core/KVRenderer.h"
#include "script/button/KVRenderActionButton.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/movieclip/KVRenderPlacedObject.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/video/KVRenderActionVideoStream.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderRemoveObject.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

#include <algorithm>

namespace {

// Prototype chains longer than this are taken as cycles.
constexpr int kMaxInitProtoDepth = 256;

} // namespace

bool KVRenderActionMovieClip::GatherPlacement(const KVRenderPlaceObject& placement)
{
    const int32_t depth = FromPlacementDepth(placement.m_depth);
    auto found = std::find_if(m_gathered->begin(), m_gathered->end(),
                              [depth](const GotoPlacement& g) { return g.depth == depth; });
    const bool hasCharacter = placement.HasFlag(KVRenderPlaceObject::kHasCharacter);
    if (hasCharacter && !placement.HasFlag(KVRenderPlaceObject::kMove)) {
        if (found != m_gathered->end())
            m_gathered->erase(found);
        m_gathered->push_back({depth, std::make_unique<KVRenderPlaceObject>(placement)});
        return true;
    }
    if (found == m_gathered->end())
        return false;
    // A later record at the depth updates the gathered one, its character included.
    KVRenderPlaceObject& into = *found->placement;
    if (hasCharacter)
        into.m_characterId = placement.m_characterId;
    if (placement.HasFlag(KVRenderPlaceObject::kHasMatrix))
        into.m_matrix = placement.m_matrix;
    if (placement.HasFlag(KVRenderPlaceObject::kHasColorTransform))
        into.m_colorTransform = placement.m_colorTransform;
    if (placement.HasFlag(KVRenderPlaceObject::kHasRatio))
        into.m_ratio = placement.m_ratio;
    if (placement.HasFlag(KVRenderPlaceObject::kHasName))
        into.m_instanceName = placement.m_instanceName;
    if (placement.HasFlag(KVRenderPlaceObject::kHasClipDepth))
        into.m_clipDepth = placement.m_clipDepth;
    if (placement.HasFlag(KVRenderPlaceObject::kHasFilterList))
        into.CopyFilters(placement);
    if (placement.HasFlag(KVRenderPlaceObject::kHasBlendMode))
        into.m_blendMode = placement.m_blendMode;
    into.m_flags |= placement.m_flags &
                    (KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasColorTransform |
                     KVRenderPlaceObject::kHasRatio | KVRenderPlaceObject::kHasName |
                     KVRenderPlaceObject::kHasClipDepth | KVRenderPlaceObject::kHasFilterList |
                     KVRenderPlaceObject::kHasBlendMode);
    return true;
}

void KVRenderActionMovieClip::DropGatheredPlacement(int32_t depth)
{
    std::erase_if(*m_gathered, [depth](const GotoPlacement& g) { return g.depth == depth; });
}

void KVRenderActionMovieClip::PlaceGathered(std::vector<GotoPlacement>& gathered, int32_t targetFrame)
{
    if (gathered.empty())
        return;
    // What the target frame removes is not placed first.
    if (KVRenderFrame* record = m_sprite->GetFrame(targetFrame))
        for (int i = 0; i < record->GetTagCount(); ++i)
            if (auto* removal = dynamic_cast<KVRenderRemoveObject*>(record->GetTagAt(i)))
                std::erase_if(gathered, [depth = FromPlacementDepth(removal->GetDepth())](const GotoPlacement& g) {
                    return g.depth == depth;
                });
    const bool wasSeeking = m_seeking;
    m_seeking = true;
    for (GotoPlacement& g : gathered)
        if (!IsRemoved())
            ExecutePlaceObject(*g.placement, true);
    m_seeking = wasSeeking;
    gathered.clear();
}

void KVRenderActionMovieClip::ExecutePlaceObject(const KVRenderPlaceObject& placement, bool)
{
    if (m_gathered && m_seeking && GatherPlacement(placement))
        return;
    const int32_t depth = FromPlacementDepth(placement.m_depth);
    KVRenderActionDisplayObject* existing = m_children.FindDepth(depth);
    const bool hasCharacter = placement.HasFlag(KVRenderPlaceObject::kHasCharacter);
    const bool move = placement.HasFlag(KVRenderPlaceObject::kMove);
    if (!hasCharacter) {
        if (existing)
            existing->ApplyPlacement(placement, nullptr);
        return;
    }
    KVRenderDefinition* definition = m_dictionary ? m_dictionary->Lookup(placement.m_characterId) : nullptr;
    if (move && existing) {
        // A new character for the object at the depth: a plain character changes in place into
        // another plain one; a clip stays the clip it is (only the other fields apply), and a
        // plain character is not turned into a clip.
        const bool plain = !existing->AsMovieClip() && definition && !dynamic_cast<KVRenderSpriteDef*>(definition);
        existing->ApplyPlacement(placement, plain ? definition : nullptr);
        return;
    }
    if (m_rebuildOld) {
        // Rebuilding after a backward goto: the same character at the same depth is kept as it is.
        KVRenderActionDisplayObject* kept = m_rebuildOld->FindDepth(depth);
        // A clip that left this depth for its unload event moves back to it as the goto passes,
        // its handlers due again.
        auto sameCharacter = [&placement](KVRenderActionDisplayObject* object) {
            return object && !object->HasDisplayFlag(kCreatedByScript) &&
                   object->GetPlacement().m_characterId == placement.m_characterId &&
                   object->GetRatio() == placement.m_ratio &&
                   object->GetPlacement().m_clipDepth == placement.m_clipDepth;
        };
        KVRenderActionMovieClip* parked =
            kept ? nullptr : dynamic_cast<KVRenderActionMovieClip*>(m_rebuildOld->FindDepth(ParkedDepth(depth)));
        if (parked && (!parked->m_unloadPending || parked->IsRemoved() || !sameCharacter(parked)))
            parked = nullptr;
        if (parked)
            kept = parked;
        if (sameCharacter(kept)) {
            KVRef<KVRenderActionDisplayObject> hold(kept);
            m_rebuildOld->Remove(kept);
            if (parked) {
                parked->SetDepth(depth);
                parked->BeginUnload();
            }
            m_children.Insert(kept);
            // Its clip actions stay its own: the record's belong to the object it would have made.
            KVRenderPlaceObject fields(placement);
            fields.m_flags &= ~KVRenderPlaceObject::kHasClipActions;
            kept->ApplyPlacement(fields, nullptr);
            if (!placement.m_instanceName.IsEmpty() || kept->GetName().IsEmpty())
                kept->SetName(kept->GetName());
            return;
        }
    }
    PlaceCharacter(placement, false, nullptr);
}

void KVRenderActionMovieClip::ExecuteRemoveObject(int32_t swfDepth, bool seeking)
{
    const int32_t depth = FromPlacementDepth(swfDepth);
    if (m_gathered && m_seeking)
        DropGatheredPlacement(depth);
    KVRenderActionMovieClip* clip = m_children.FindDepth(depth) ? m_children.FindDepth(depth)->AsMovieClip() : nullptr;
    if (!seeking && clip && ParkForUnload(*clip))
        return;
    KVRenderActionDisplayObject* child = m_children.FindDepth(depth);
    RemoveChildAtDepth(depth, false, !(child && child->HasDisplayFlag(kPlacedInSeek)));
}

bool KVRenderActionMovieClip::ParkForUnload(KVRenderActionMovieClip& clip)
{
    if (clip.IsRemoved() || m_children.FindDepth(clip.GetDepth()) != &clip || !clip.HasUnloadHandlers())
        return false;
    // A clip with unload handlers (its own or its children's) stays, out of the timeline's way
    // below it, until they have run. Removed again meanwhile, it moves back up by the same rule
    // and its handlers run again.
    // Another clip that left the same depth may still wait there: this one waits just below it,
    // yet reads the same depth.
    const int32_t left = ScriptDepthOf(clip);
    int32_t parked = ParkedDepth(left);
    while (parked < kMinDuplicateDepth && m_children.FindDepth(parked) && parked > INT32_MIN)
        --parked;
    if (m_children.FindDepth(parked))
        return false;
    KVActionRef keep(&clip);
    m_children.SwapDepths(&clip, parked);
    clip.m_sharedParkedSlot.reset();
    if (parked != ParkedDepth(left)) {
        clip.m_sharedParkedSlot = parked;
        clip.m_sharedParkedFrom = left;
    }
    clip.BeginUnload();
    return true;
}

int32_t KVRenderActionMovieClip::ParkedDepth(int32_t depth)
{
    return static_cast<int32_t>(uint32_t{0xFFFF7FFFu} - static_cast<uint32_t>(depth));
}

bool KVRenderActionMovieClip::HasUnloadHandlers()
{
    KVRenderActionObject handler;
    if (HasClipActions(kEventUnload) || GetHandler(kEventUnload, handler))
        return true;
    for (auto& child : m_children.InDepthOrder())
        if (KVRenderActionMovieClip* clip = child->AsMovieClip(); clip && !clip->IsRemoved() && clip->HasUnloadHandlers())
            return true;
    return false;
}

void KVRenderActionMovieClip::BeginUnload()
{
    // It plays no more and its pending work is dropped; the unload events run children first,
    // while the whole tree can still be reached. It leaves the stage after its own.
    KVActionRef keep(this);
    m_unloadPending = true;
    m_unloadRan = false;
    if (m_player)
        m_player->DropQueuedFor(this);
    for (auto& child : m_children.InDepthOrder())
        if (KVRenderActionMovieClip* clip = child->AsMovieClip(); clip && !clip->IsRemoved())
            clip->BeginUnload();
    QueueClipEvent(kEventUnload);
}

void KVRenderActionMovieClip::QueueFrameActions(const KVRenderDoAction& block)
{
    // A clip waiting for its unload event runs no more frame scripts, whatever frame it reaches.
    if (m_player && block.HasActions() && !m_unloadPending)
        m_player->QueueActions(this, &block);
}

void KVRenderActionMovieClip::RunInitActions(const KVRenderDoInitAction& block)
{
    if (!m_player || !m_dictionary)
        return;
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(m_dictionary->Lookup(block.GetSpriteId()));
    if (!sprite || m_player->IsInitActionDone(sprite))
        return;
    m_player->MarkInitActionDone(sprite);
    m_player->ExecuteActions(this, block);
}

void KVRenderActionMovieClip::RunMovieInitActions()
{
    if (!m_sprite || !m_dictionary || m_sprite != m_dictionary->Lookup(KVRenderDictionary::kRootId))
        return;
    KVActionRef keep(this);
    for (int32_t n = 0; n < m_sprite->GetFrameCount() && !IsRemoved(); ++n) {
        const KVRenderFrame* frame = m_sprite->GetFrame(n);
        for (int i = 0; frame && i < frame->GetTagCount() && !IsRemoved(); ++i)
            if (const auto* block = dynamic_cast<const KVRenderDoInitAction*>(frame->GetTagAt(i)))
                RunInitActions(*block);
    }
}

KVRef<KVRenderActionDisplayObject> CreatePlacedObject(KVRenderer& player, KVRenderActionDisplayObject* parent,
                                                      const KVRenderPlaceObject& placement,
                                                      KVRenderDictionary* dictionary,
                                                      const KVRenderDefinition* definition,
                                                      KVRenderActionMovieClip*& clip)
{
    clip = nullptr;
    KVActionRuntime& runtime = player.GetRuntime();
    if (!definition || dynamic_cast<const KVRenderSpriteDef*>(definition)) {
        KVRef<KVRenderActionMovieClip> made = player.CreateMovieClip(parent, &placement, dictionary);
        clip = made.get();
        return KVRef<KVRenderActionDisplayObject>(clip);
    }
    if (dynamic_cast<const KVRenderButtonDef*>(definition))
        return runtime.Create<KVRenderActionButton>(&player, parent, &placement, dictionary);
    if (dynamic_cast<const KVRenderVideoStreamDef*>(definition))
        return runtime.Create<KVRenderActionVideoStream>(&player, parent, &placement, dictionary);
    if (dynamic_cast<const KVRenderTextFieldDef*>(definition)) {
        KVRef<KVRenderActionTextField> field = runtime.Create<KVRenderActionTextField>(parent, &placement, &player,
                                                                                       dictionary);
        field->InitListeners();
        return KVRef<KVRenderActionDisplayObject>(field.get());
    }
    return runtime.Create<KVRenderActionDisplayObject>(&player, parent, &placement, dictionary);
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::PlaceCharacter(const KVRenderPlaceObject& placement,
                                                                     bool byScript, KVRenderActionObject* initObject,
                                                                     const KVRenderActionDisplayObject* original)
{
    if (!m_player || IsRemoved())
        return nullptr;
    KVRenderDefinition* definition = nullptr;
    if (placement.m_characterId != KVRenderPlaceObject::kNoCharacter) {
        definition = m_dictionary ? m_dictionary->Lookup(placement.m_characterId) : nullptr;
        if (!definition)
            return nullptr;
    }
    const int32_t depth = FromPlacementDepth(placement.m_depth);
    if (KVRenderActionDisplayObject* taken = m_children.FindDepth(depth)) {
        KVRef<KVRenderActionDisplayObject> keep(taken);
        RemoveChildAtDepth(depth, false, true);
        // An object a script puts over a taken depth replaces the old one at once: scripts no
        // longer reach it, though its unload clip actions still run.
        if (byScript)
            taken->SetDisplayFlag(kUnloadQueued, false);
    }

    KVRenderActionMovieClip* clip = nullptr;
    KVRef<KVRenderActionDisplayObject> object =
        CreatePlacedObject(*m_player, this, placement, m_dictionary, definition, clip);
    object->SetDepth(depth);
    // A copy has the original's transform, not the scale and rotation a script gave the original.
    if (original)
        object->ReadBackScaleAndRotationOf(*original);
    if (byScript)
        object->SetDisplayFlag(kCreatedByScript, true);
    else if (m_seeking)
        object->SetDisplayFlag(kPlacedInSeek, true);
    m_children.Insert(object.get());
    KVString name = placement.m_instanceName;
    // Clips, buttons and text fields use up a default name; shapes, static text and video take none.
    const bool scriptable = clip || dynamic_cast<KVRenderButtonDef*>(definition) ||
                            dynamic_cast<KVRenderTextFieldDef*>(definition);
    if (name.IsEmpty() && scriptable && !(byScript && placement.HasFlag(KVRenderPlaceObject::kHasName))) {
        name.Format(u"instance%u", m_player->NextInstanceNumber());
        object->SetDisplayFlag(kAutoNamed, true);
    }
    if (!clip) {
        object->SetDefinition(definition);
        object->SetName(name);
        // A field bound to a variable shows its value from the start, before any script runs
        // (or gives it its own text).
        if (auto* field = dynamic_cast<KVRenderActionTextField*>(object.get()))
            field->BindPlacedVariable();
        return object.get();
    }
    object->SetName(name);
    clip->SetDisplayFlag(kLoadPending, true);
    if (definition)
        clip->SetDefinition(definition);
    else
        clip->SetFrameTimer(m_timer ? m_timer : m_player->AcquireFrameTimer(m_player->GetFrameRate()));
    // The class registered for the symbol replaces the prototype before anything runs.
    if (KVRenderActionObject* registered = clip->GetRegisteredClass()) {
        KVRenderActionObject prototype;
        if (registered->GetMember(KVString(u"prototype"), prototype))
            clip->KVRenderActionObject::SetMember(KVString(u"__proto__"), prototype, kMemberHidden);
        clip->KVRenderActionObject::SetMember(KVString(u"constructor"), Reference(registered), kMemberHidden);
        clip->KVRenderActionObject::SetMember(KVString(u"__constructor__"), Reference(registered), kMemberHidden);
    }
    m_player->AddToExecutionList(clip);
    if (!byScript) {
        // A timeline clip's initialize clip actions and then its construction (clip actions, then
        // the registered class) run from the action queue, ahead of the frame scripts.
        clip->QueueClipEvent(kEventInitialize);
        clip->QueueClipEvent(kEventConstruct);
    }
    // The first frame is reached at once: onLoad and frame 0's scripts are queued, its children placed.
    clip->ForceFrameTick();
    clip->StepFrame();
    if (!byScript)
        return clip;
    if (initObject) {
        // Every name a for-in would list: the object's own and its prototypes'.
        std::vector<KVString> names;
        KVRenderActionObject* holder = initObject;
        for (int depth = 0; holder && holder->IsHeap() && depth < kMaxInitProtoDepth; ++depth) {
            std::vector<KVString> found;
            holder->CollectEnumerableNames(found);
            for (const KVString& member : found)
                if (std::none_of(names.begin(), names.end(),
                                 [&](const KVString& other) { return initObject->NamesEqual(member, other); }))
                    names.push_back(member);
            KVRenderActionObject* next = holder->GetProto();
            if (next == holder)
                break;
            holder = next;
        }
        for (const KVString& member : names) {
            KVRenderActionObject value;
            if (initObject->GetMember(member, value))
                clip->SetMember(member, value, 0);
        }
    }
    // Made by script: the registered class constructs it; initialize and construct clip actions
    // (a duplicate carries its original's) belong to timeline placements only.
    clip->RunRegisteredConstructor();
    return clip;
}

void KVRenderActionMovieClip::RemoveChildAtDepth(int32_t depth, bool seeking, bool fireUnload)
{
    if (KVRenderActionDisplayObject* child = m_children.FindDepth(depth)) {
        if (seeking && child->HasDisplayFlag(kCreatedByScript))
            return;
        child->RemoveFromStage(seeking, fireUnload);
        m_children.Remove(child);
    }
}

void KVRenderActionMovieClip::RemoveChild(KVRenderActionDisplayObject* child)
{
    m_children.Remove(child);
}

int32_t KVRenderActionMovieClip::GetNextHighestDepth() const
{
    // Timeline depths are negative: a clip with none placed by script answers 0.
    int32_t highest = m_children.GetMaxDepth();
    return highest < 0 ? 0 : (highest == INT32_MAX ? INT32_MAX : highest + 1);
}

void KVRenderActionMovieClip::RemoveFromStage(bool seeking, bool fireUnload)
{
    if (IsRemoved())
        return;
    if (m_unloadPending)
        fireUnload = fireUnload && !seeking;
    KVActionRef keep(this);
    for (auto& child : m_children.InDepthOrder())
        child->RemoveFromStage(seeking, fireUnload);
    if (m_player && !seeking)
        m_player->DropQueuedFor(this);
    if (fireUnload) {
        // Off the stage at once, it runs its unload clip actions only (its onUnload is not called),
        // and is still reached by scripts until they have run.
        if (HasClipActions(kEventUnload)) {
            QueueClipEvent(kEventUnload);
            m_displayFlags |= kUnloadQueued;
        }
    }
    if (auto* parent = m_parent ? m_parent->AsMovieClip() : nullptr)
        parent->RemoveChild(this);
    else if (m_player)
        m_player->GetLevels().Remove(this);
    KVRenderActionDisplayObject::RemoveFromStage(seeking, fireUnload);
}

KVRenderActionDisplayObject* KVRenderActionMovieClip::DuplicateWith(const KVString& name, int32_t depth,
                                                                    KVRenderActionObject* initObject)
{
    auto* parent = m_parent ? m_parent->AsMovieClip() : nullptr;
    if (!parent || IsRemoved() || depth < kMinDuplicateDepth || depth > kMaxScriptDepth)
        return nullptr;
    KVRenderPlaceObject placement(*m_placement);
    placement.CopyClipActions(*m_placement);
    // The copy stands where the original stands now, in its present colours.
    placement.m_matrix = m_matrix;
    placement.m_colorTransform = m_colorTransform;
    placement.m_flags |= KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasColorTransform;
    placement.m_depth = ToPlacementDepth(depth);
    placement.m_instanceName = name;
    placement.m_flags |= KVRenderPlaceObject::kHasCharacter | KVRenderPlaceObject::kHasName;
    // A clip that shows a loaded movie, or none since an unload, is copied as an empty clip.
    const bool showsMovieRoot = m_definition && m_definition->GetCharacterId() == KVRenderDictionary::kRootId;
    if (!m_placement->HasFlag(KVRenderPlaceObject::kHasCharacter) || showsMovieRoot)
        placement.m_characterId = m_definition && !showsMovieRoot ? m_definition->GetCharacterId()
                                                                  : KVRenderPlaceObject::kNoCharacter;
    KVRenderActionDisplayObject* made = parent->PlaceCharacter(placement, true, initObject, this);
    if (KVRenderActionMovieClip* copy = made ? made->AsMovieClip() : nullptr)
        copy->CopyDrawingFrom(*this);
    return made;
}

void KVRenderActionMovieClip::Remove()
{
    RemoveByScript(*this);
}

void KVRenderActionMovieClip::RemoveByScript(KVRenderActionDisplayObject& object)
{
    // Timeline objects and level roots (negative script depths) and objects moved above the
    // script range stay.
    const int32_t depth = ScriptDepthOf(object);
    if (depth < 0 || depth > kMaxRemovableDepth || object.IsRemoved())
        return;
    KVRenderActionMovieClip* parent = object.GetParent() ? object.GetParent()->AsMovieClip() : nullptr;
    if (KVRenderActionMovieClip* clip = object.AsMovieClip()) {
        if (!parent || !parent->ParkForUnload(*clip))
            clip->RemoveFromStage(false, true);
        return;
    }
    if (parent && parent->GetChildren().FindDepth(object.GetDepth()) == &object)
        parent->RemoveChildAtDepth(object.GetDepth(), false, true);
}

void KVRenderActionMovieClip::StartDrag(bool lockCenter, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    KVRect constraint;
    if (left != INT32_MIN && top != INT32_MIN && right != INT32_MIN && bottom != INT32_MIN)
        constraint = KVRect(left, top, right, bottom);
    KVRenderActionDisplayObject::StartDrag(lockCenter, constraint);
}

void KVRenderActionMovieClip::SetDropTarget(KVRenderActionDisplayObject* object)
{
    // A text field is a drop target of its own; a shape stands for the clip that holds it.
    KVRenderActionDisplayObject* clip = object;
    while (clip && !clip->AsMovieClip() && !dynamic_cast<KVRenderActionTextField*>(clip))
        clip = clip->GetParent();
    if (!clip)
        m_dropTarget.SetUndefined();
    else
        clip->GetPropertyByIndex(11, m_dropTarget);
}

bool KVRenderActionMovieClip::GetPropertyByIndex(int32_t index, KVRenderActionObject& result)
{
    switch (index) {
    case 4:
        // 0 until the clip has entered a frame, whether it has a timeline or not.
        result.SetInteger(m_frame < 0 ? 0 : m_frame + 1);
        return true;
    case 5:
    case 12:
        result.SetInteger(m_sprite ? m_sprite->GetFrameCount() : 1);
        return true;
    case 14:
        if (m_dropTarget.Dereference()->IsUndefined())
            return KVRenderActionDisplayObject::GetPropertyByIndex(index, result);
        result = m_dropTarget;
        return true;
    default:
        return KVRenderActionDisplayObject::GetPropertyByIndex(index, result);
    }
}

void KVRenderActionMovieClip::SetPropertyByIndex(int32_t index, const KVRenderActionObject& value)
{
    switch (index) {
    case 4:
    case 5:
    case 11:
    case 12:
    case 14:
    case 15:
    case 20:
    case 21:
        return;
    default:
        KVRenderActionDisplayObject::SetPropertyByIndex(index, value);
    }
}

bool KVRenderActionMovieClip::GetPropertyValue(int32_t index, KVRenderActionObject& result)
{
    return GetPropertyByIndex(index, result);
}

void KVRenderActionMovieClip::SetPropertyValue(int32_t index, const KVRenderActionObject& value)
{
    SetPropertyByIndex(index, value);
}
