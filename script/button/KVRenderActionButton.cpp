// KVRenderActionButton: the state children, their bounds and drawing, the hit area, and how movies of
// version 5 and below see a button (as its parent clip).
#include "script/button/KVRenderActionButton.h"

#include <algorithm>
#include <vector>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/movieclip/KVRenderPlacedObject.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/video/KVRenderActionVideoStream.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

void Unite(KVRect& bounds, const KVRect& more)
{
    if (more.left == kKVRectUnset)
        return;
    if (bounds.left == kKVRectUnset)
        bounds = more;
    else
        bounds.UnionWith(more);
}

// A hit-state sprite is followed this deep at most (a broken file may nest one in itself).
constexpr int kMaxHitNesting = 8;

// Calls visit(shape, matrix) for each shape a hit-state character shows: a shape itself, or the
// shapes of a sprite's first frame (nested sprites followed, masks left out). Answers false for a
// character of another kind, which counts by its bounds.
template <class Visit>
bool ForEachHitShape(KVRenderDefinition* character, const KVRenderMatrix& matrix, KVRenderDictionary& dictionary,
                     int nesting, Visit&& visit)
{
    if (auto* shape = dynamic_cast<KVRenderShapeDef*>(character)) {
        visit(*shape, matrix);
        return true;
    }
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(character);
    if (!sprite)
        return false;
    KVRenderFrame* frame = sprite->GetFrameCount() > 0 && nesting < kMaxHitNesting ? sprite->GetFrame(0) : nullptr;
    for (int i = 0; frame && i < frame->GetTagCount(); ++i) {
        auto* place = dynamic_cast<KVRenderPlaceObject*>(frame->GetTagAt(i));
        if (!place || !place->HasFlag(KVRenderPlaceObject::kHasCharacter) ||
            place->HasFlag(KVRenderPlaceObject::kHasClipDepth))
            continue;
        KVRenderMatrix inner = place->HasFlag(KVRenderPlaceObject::kHasMatrix) ? place->m_matrix : KVRenderMatrix();
        inner.Concat(matrix);
        ForEachHitShape(dictionary.Lookup(place->m_characterId), inner, dictionary, nesting + 1, visit);
    }
    return true;
}

bool Contains(const KVRect& r, int32_t x, int32_t y)
{
    return r.left != kKVRectUnset && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

KVRenderActionButton::KVRenderActionButton(KVRenderer* player, KVRenderActionDisplayObject* parent,
                                           const KVRenderPlaceObject* placement, KVRenderDictionary* dictionary)
    : KVRenderActionDisplayObject(player, parent, placement, dictionary)
{
    SetType(kActionButton);
    if (!player)
        return;
    // Added directly: nobody holds a reference yet, so the setter's keep-alive would free us.
    if (KVRenderActionObject* prototype =
            player->GetRuntime().GetTypePrototypeFor(kActionButton, player->GetMovieVersion(dictionary)))
        AddMember(KVString(u"__proto__"), Reference(prototype), kMemberHidden);
}

void KVRenderActionButton::Clear()
{
    m_children.TakeAll();
    KVRenderActionDisplayObject::Clear();
}

KVRenderButtonDef* KVRenderActionButton::GetButtonDef() const
{
    return dynamic_cast<KVRenderButtonDef*>(m_definition);
}

bool KVRenderActionButton::SetDefinition(KVRenderDefinition* definition)
{
    if (!KVRenderActionDisplayObject::SetDefinition(definition))
        return false;
    // A new character shows the same state with its own records.
    const int shown = m_state == kStateNone ? kStateUp : m_state;
    SetButtonState(kStateNone);
    if (m_parent && !IsRemoved())
        SetButtonState(shown);
    return true;
}

void KVRenderActionButton::SetButtonState(int state)
{
    KVRenderButtonDef* button = GetButtonDef();
    if (state == m_state || m_rebuilding || !m_player || (state != kStateNone && !button))
        return;
    KVActionRef keep(this);
    m_rebuilding = true;
    Invalidate();
    m_state = state;
    std::vector<KVRef<KVRenderActionDisplayObject>> previous = m_children.TakeAll();
    for (size_t i = 0; button && i < button->GetRecords().size(); ++i) {
        const KVRenderButtonRecord* record = button->GetRecords()[i].get();
        if (IsRemoved())
            break;
        if (!record || (record->m_stateFlags & state) == 0)
            continue;
        const KVRenderPlaceObject& placement = record->m_placement;
        const int32_t depth = FromPlacementDepth(placement.m_depth);
        if (depth < -kTimelineDepthOffset + 1)
            continue;
        // The same character at the same depth stays the same object across states.
        auto kept = std::find_if(previous.begin(), previous.end(), [&](const auto& child) {
            return child->GetDepth() == depth && !child->HasDisplayFlag(kCreatedByScript) &&
                   child->GetPlacement().m_characterId == placement.m_characterId &&
                   child->GetRatio() == (placement.HasFlag(KVRenderPlaceObject::kHasRatio) ? placement.m_ratio : 0);
        });
        if (kept != previous.end() && !m_children.FindDepth(depth)) {
            KVRef<KVRenderActionDisplayObject> child = *kept;
            previous.erase(kept);
            m_children.Insert(child.get());
            TakeRecordPlacement(*child, *record);
            continue;
        }
        PlaceRecord(*record);
    }
    for (auto& child : previous) {
        if (child->GetDepth() >= 0 && !m_children.FindDepth(child->GetDepth()) && !IsRemoved())
            m_children.Insert(child.get());
        else
            RemoveChildObject(*child);
    }
    // A script run by a new child may have taken the button off the stage meanwhile.
    if (IsRemoved()) {
        for (auto& child : m_children.TakeAll())
            child->RemoveFromStage(false, true);
    }
    m_rebuilding = false;
    Invalidate();
}

void KVRenderActionButton::TakeRecordPlacement(KVRenderActionDisplayObject& child, const KVRenderButtonRecord& record)
{
    KVRenderPlaceObject placement(record.m_placement);
    // The kept object is not renamed: button records carry no names.
    placement.m_flags &= ~(KVRenderPlaceObject::kHasName | KVRenderPlaceObject::kHasCharacter);
    if (!placement.HasFlag(KVRenderPlaceObject::kHasColorTransform)) {
        placement.m_colorTransform = KVRenderColorTransform();
        placement.m_flags |= KVRenderPlaceObject::kHasColorTransform;
    }
    child.ApplyPlacement(placement, nullptr);
}

KVRenderActionDisplayObject* KVRenderActionButton::PlaceRecord(const KVRenderButtonRecord& record)
{
    const KVRenderPlaceObject& placement = record.m_placement;
    KVRenderDefinition* definition = m_dictionary ? m_dictionary->Lookup(placement.m_characterId) : nullptr;
    if (!definition || !m_player)
        return nullptr;
    KVActionRuntime& runtime = m_player->GetRuntime();
    KVRenderActionMovieClip* clip = nullptr;
    KVRef<KVRenderActionDisplayObject> object =
        CreatePlacedObject(*m_player, this, placement, m_dictionary, definition, clip);
    object->SetDepth(FromPlacementDepth(placement.m_depth));
    if (KVRef<KVRenderActionDisplayObject> replaced = m_children.Insert(object.get()))
        RemoveChildObject(*replaced);
    // Plain shapes take no default name: only objects scripts can reach use up a number.
    KVString name;
    if (object->GetType() != kActionDisplayObject) {
        name.Format(u"instance%u", m_player->NextInstanceNumber());
        object->SetDisplayFlag(kAutoNamed, true);
    }
    if (!clip) {
        object->SetDefinition(definition);
        if (!name.IsEmpty())
            object->SetName(name);
        return object.get();
    }
    clip->SetName(name);
    clip->SetDisplayFlag(kLoadPending, true);
    clip->SetDefinition(definition);
    KVRenderActionObject* registered = m_player->GetRegisteredClass(definition);
    if (registered) {
        KVRenderActionObject prototype;
        if (registered->GetMember(KVString(u"prototype"), prototype))
            clip->KVRenderActionObject::SetMember(KVString(u"__proto__"), prototype, kMemberHidden);
        clip->KVRenderActionObject::SetMember(KVString(u"constructor"), Reference(registered), kMemberHidden);
    }
    // The clip reaches its first frame at once, as a clip placed by a timeline does.
    m_player->AddToExecutionList(clip);
    clip->ForceFrameTick();
    clip->StepFrame();
    clip->RunClipEventNow(KVRenderActionMovieClip::kEventConstruct);
    clip->RunClipEventNow(KVRenderActionMovieClip::kEventInitialize);
    if (registered && !clip->IsRemoved())
        runtime.CallFunction(Reference(registered), clip, {}, nullptr);
    return clip;
}

void KVRenderActionButton::RemoveChildObject(KVRenderActionDisplayObject& child)
{
    KVRef<KVRenderActionDisplayObject> keep(&child);
    child.RemoveFromStage(false, true);
    m_children.Remove(&child);
}

void KVRenderActionButton::RemoveFromStage(bool seeking, bool fireUnload)
{
    if (IsRemoved())
        return;
    KVActionRef keep(this);
    for (auto& child : m_children.TakeAll())
        child->RemoveFromStage(seeking, fireUnload);
    m_state = kStateNone;
    KVRenderActionDisplayObject::RemoveFromStage(seeking, fireUnload);
}

bool KVRenderActionButton::IsScriptless() const
{
    return m_player && m_parent && m_player->GetMovieVersion(GetDictionary()) <= 5;
}

KVString KVRenderActionButton::ToString(int version) const
{
    return IsScriptless() ? m_parent->ToString(version) : KVRenderActionDisplayObject::ToString(version);
}

const char16_t* KVRenderActionButton::GetTypeName() const
{
    return IsScriptless() ? m_parent->GetTypeName() : KVRenderActionDisplayObject::GetTypeName();
}

bool KVRenderActionButton::GetMember(const KVString& name, KVRenderActionObject& result)
{
    if (IsScriptless())
        return m_parent->GetMember(name, result);
    return KVRenderActionDisplayObject::GetMember(name, result);
}

bool KVRenderActionButton::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    if (IsScriptless())
        return m_parent->SetMember(name, value, flags);
    return KVRenderActionDisplayObject::SetMember(name, value, flags);
}

KVRect KVRenderActionButton::GetLocalBounds()
{
    KVRect bounds;
    for (auto& child : m_children.InDepthOrder())
        if (!child->HasDisplayFlag(kIsMask))
            Unite(bounds, child->GetBoundsThrough(child->GetMatrix()));
    return bounds;
}

bool KVRenderActionButton::HitTestArea(int32_t stageX, int32_t stageY)
{
    KVRenderButtonDef* button = GetButtonDef();
    if (!button || !m_dictionary || !m_player || !m_visible)
        return false;
    const KVRenderMatrix world = GetWorldMatrix();
    bool nearShape = false;
    for (const auto& record : button->GetRecords()) {
        if (!record || (record->m_stateFlags & KVRenderButtonRecord::kHitTest) == 0)
            continue;
        KVRenderDefinition* character = m_dictionary->Lookup(record->m_placement.m_characterId);
        if (!character)
            continue;
        KVRenderMatrix matrix = record->m_placement.m_matrix;
        matrix.Concat(world);
        // Shapes within reach are tested against their fills below; other characters answer by their bounds.
        const bool shapes = ForEachHitShape(character, matrix, *m_dictionary, 0,
                                            [&](KVRenderShapeDef& shape, const KVRenderMatrix& at) {
                                                KVRect local, stage;
                                                shape.GetBounds(local);
                                                if (local.left != kKVRectUnset &&
                                                    Contains(at.TransformRect(stage, local), stageX, stageY))
                                                    nearShape = true;
                                            });
        KVRect local, stage;
        character->GetBounds(local);
        if (!shapes && local.left != kKVRectUnset && Contains(matrix.TransformRect(stage, local), stageX, stageY))
            return true;
    }
    if (!nearShape)
        return false;
    m_drawingHitArea = true;
    const bool hit = m_player->HitTestObjectAtPoint(this, stageX, stageY);
    m_drawingHitArea = false;
    return hit;
}

void KVRenderActionButton::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                const KVRenderColorTransform& parentColor)
{
    KVRenderButtonDef* button = GetButtonDef();
    if (!button || !pass.Shows(m_visible))
        return;
    KVRenderMatrix world = m_matrix;
    world.Concat(parentWorld);
    if (m_drawingHitArea) {
        // The hit-state shapes, reporting this button.
        for (const auto& record : button->GetRecords()) {
            if (!record || (record->m_stateFlags & KVRenderButtonRecord::kHitTest) == 0 || !m_dictionary)
                continue;
            KVRenderMatrix matrix = record->m_placement.m_matrix;
            matrix.Concat(world);
            ForEachHitShape(m_dictionary->Lookup(record->m_placement.m_characterId), matrix, *m_dictionary, 0,
                            [&](KVRenderShapeDef& shape, const KVRenderMatrix& at) {
                                KVShapeDrawParams params;
                                params.owner = this;
                                params.matrix = at;
                                pass.DrawShape(shape, params);
                            });
        }
        return;
    }
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    color.UpdateIdentityFlag();
    for (auto& child : m_children.InDepthOrder())
        if (!child->HasDisplayFlag(kIsMask))
            pass.DrawObject(*child, world, color);
}

KVRenderActionDisplayObject* KVRenderActionButton::FindChildByName(const KVString& name) const
{
    return m_children.FindIf([&name](KVRenderActionDisplayObject* child) { return child->GetName() == name; });
}
