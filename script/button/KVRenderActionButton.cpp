// KVRenderActionButton: state drawing, the hit area and pointer transitions.
#include "script/button/KVRenderActionButton.h"

#include <algorithm>
#include <vector>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/raster/KVShapeRasterizer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/interpreter/KVActionRuntime.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderButtonDef.h"

namespace {

struct Transition {
    int event;
    int state;          // the state the transition ends in
    uint16_t condition; // the condition-action bit it runs
    const char16_t* handler;
};

// The pointer transitions a button answers, as the clip events of the same names.
constexpr Transition kTransitions[] = {
    {KVRenderActionMovieClip::kEventRollOver, KVRenderActionButton::kStateOver, 0x0001, u"onRollOver"},
    {KVRenderActionMovieClip::kEventRollOut, KVRenderActionButton::kStateUp, 0x0002, u"onRollOut"},
    {KVRenderActionMovieClip::kEventPress, KVRenderActionButton::kStateDown, 0x0004, u"onPress"},
    {KVRenderActionMovieClip::kEventRelease, KVRenderActionButton::kStateOver, 0x0008, u"onRelease"},
    {KVRenderActionMovieClip::kEventDragOut, KVRenderActionButton::kStateOver, 0x0010, u"onDragOut"},
    {KVRenderActionMovieClip::kEventDragOver, KVRenderActionButton::kStateDown, 0x0020, u"onDragOver"},
    {KVRenderActionMovieClip::kEventReleaseOutside, KVRenderActionButton::kStateUp, 0x0040, u"onReleaseOutside"},
};

uint8_t StateFlag(int state)
{
    switch (state) {
    case KVRenderActionButton::kStateOver: return KVRenderButtonRecord::kOver;
    case KVRenderActionButton::kStateDown: return KVRenderButtonRecord::kDown;
    default: return KVRenderButtonRecord::kUp;
    }
}

// The records of a state flag in depth order.
std::vector<const KVRenderButtonRecord*> RecordsOf(const KVRenderButtonDef& button, uint8_t flag)
{
    std::vector<const KVRenderButtonRecord*> records;
    for (const auto& record : button.GetRecords())
        if (record && (record->m_stateFlags & flag))
            records.push_back(record.get());
    std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
        return a->m_placement.m_depth < b->m_placement.m_depth;
    });
    return records;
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
    if (KVRenderActionObject* prototype = player->GetRuntime().GetTypePrototype(kActionButton))
        AddMember(KVString(u"__proto__"), Reference(prototype), kMemberHidden);
}

KVRenderButtonDef* KVRenderActionButton::GetButtonDef() const
{
    return dynamic_cast<KVRenderButtonDef*>(m_definition);
}

void KVRenderActionButton::SetState(int state)
{
    if (state == m_state)
        return;
    Invalidate();
    m_state = state;
    Invalidate();
}

bool KVRenderActionButton::IsEnabled()
{
    KVRenderActionObject enabled;
    if (!GetMember(KVString(u"enabled"), enabled))
        return true;
    const KVRenderActionObject* value = enabled.Dereference();
    return value->IsUndefined() || value->ToBoolean(8);
}

void KVRenderActionButton::RunButtonEvent(int event)
{
    if (!m_player || IsRemoved())
        return;
    const auto* transition = std::find_if(std::begin(kTransitions), std::end(kTransitions),
                                          [event](const Transition& t) { return t.event == event; });
    if (transition == std::end(kTransitions))
        return;
    KVActionRef keep(this);
    SetState(transition->state);
    if (KVRenderButtonDef* button = GetButtonDef()) {
        KVRenderActionMovieClip* parent = m_parent ? m_parent->AsMovieClip() : nullptr;
        for (int slot = 0; slot < KVRenderButtonDef::kConditionSlots && parent; ++slot) {
            if ((transition->condition & (1u << slot)) == 0)
                continue;
            const KVRenderDoAction& block = button->GetConditionAction(slot);
            if (block.HasActions())
                m_player->ExecuteActions(parent, block);
        }
    }
    KVRenderActionObject handler;
    if (!IsRemoved() && GetMember(KVString(transition->handler), handler) && handler.Dereference()->IsFunction())
        m_player->GetRuntime().CallFunction(handler, this, {}, nullptr);
}

KVRect KVRenderActionButton::GetLocalBounds()
{
    KVRect out;
    KVRenderButtonDef* button = GetButtonDef();
    if (!button || !m_dictionary)
        return out;
    for (const KVRenderButtonRecord* record : RecordsOf(*button, KVRenderButtonRecord::kHitTest)) {
        KVRenderDefinition* character = m_dictionary->Lookup(record->m_placement.m_characterId);
        if (!character)
            continue;
        KVRect local, placed;
        character->GetBounds(local);
        if (local.left == kKVRectUnset)
            continue;
        record->m_placement.m_matrix.TransformRect(placed, local);
        if (out.left == kKVRectUnset)
            out = placed;
        else
            out = KVRect(std::min(out.left, placed.left), std::min(out.top, placed.top),
                         std::max(out.right, placed.right), std::max(out.bottom, placed.bottom));
    }
    return out;
}

void KVRenderActionButton::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                const KVRenderColorTransform& parentColor)
{
    KVRenderButtonDef* button = GetButtonDef();
    if (!button || !m_visible || !m_dictionary)
        return;
    KVRenderMatrix world = m_matrix;
    world.Concat(parentWorld);
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    for (const KVRenderButtonRecord* record : RecordsOf(*button, StateFlag(m_state))) {
        auto* shape = dynamic_cast<KVRenderShapeDef*>(m_dictionary->Lookup(record->m_placement.m_characterId));
        if (!shape)
            continue;
        KVRenderColorTransform recordColor = color;
        if (record->m_placement.HasFlag(KVRenderPlaceObject::kHasColorTransform))
            recordColor.Concat(record->m_placement.m_colorTransform);
        recordColor.UpdateIdentityFlag();
        KVShapeDrawParams params;
        params.owner = this;
        params.matrix = record->m_placement.m_matrix;
        params.matrix.Concat(world);
        params.colorTransform = recordColor.IsIdentity() ? nullptr : &recordColor;
        pass.DrawShape(*shape, params);
    }
}
