// KVRenderActionButton: pointer transitions, key-press conditions and the transition sounds.
#include <algorithm>
#include <bit>
#include <iterator>

#include "media/sound/KVRenderSoundInstance.h"
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "script/button/KVMouseTarget.h"
#include "script/button/KVRenderActionButton.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

struct Transition {
    uint16_t condition;
    int shown;               // the state shown afterwards
    const char16_t* handler; // the script handler it calls
    bool inherited;          // the handler may come from any object on the prototype chain
    int sound;               // the button-sound entry, or -1
};

// Each condition bit's effect; its condition-action slot is the bit's number.
constexpr Transition kTransitions[] = {
    {KVRenderActionButton::kIdleToOverUp, KVRenderActionButton::kStateOver, u"onRollOver", true,
     KVRenderActionButton::kSoundIdleToOverUp},
    {KVRenderActionButton::kOverUpToIdle, KVRenderActionButton::kStateUp, u"onRollOut", true,
     KVRenderActionButton::kSoundOverUpToIdle},
    {KVRenderActionButton::kOverUpToOverDown, KVRenderActionButton::kStateDown, u"onPress", true,
     KVRenderActionButton::kSoundOverUpToOverDown},
    {KVRenderActionButton::kOverDownToOverUp, KVRenderActionButton::kStateOver, u"onRelease", true,
     KVRenderActionButton::kSoundOverDownToOverUp},
    {KVRenderActionButton::kOverDownToOutDown, KVRenderActionButton::kStateOver, u"onDragOut", true, -1},
    {KVRenderActionButton::kOutDownToOverDown, KVRenderActionButton::kStateDown, u"onDragOver", true, -1},
    {KVRenderActionButton::kOutDownToIdle, KVRenderActionButton::kStateUp, u"onReleaseOutside", false, -1},
    {KVRenderActionButton::kIdleToOverDown, KVRenderActionButton::kStateDown, u"onDragOver", false, -1},
    {KVRenderActionButton::kOverDownToIdle, KVRenderActionButton::kStateUp, u"onDragOut", false, -1},
};

// Named keys and their key-press codes.
struct NamedKey {
    uint16_t keyCode;
    uint16_t pressCode;
};
constexpr NamedKey kNamedKeys[] = {
    {37, 1}, {39, 2}, {36, 3}, {35, 4}, {45, 5}, {46, 6}, {8, 8}, {13, 13},
    {38, 14}, {40, 15}, {33, 16}, {34, 17}, {9, 18}, {27, 19},
};

bool IsFunctionValue(const KVRenderActionObject& value)
{
    return value.Dereference()->IsFunction();
}

// A paused player draws what a button's scripts changed at its next tick.
void RedrawIfPaused(KVRenderer& player)
{
    if (player.GetFlags() & KVRenderer::kPaused)
        player.RequestRedraw();
}

} // namespace

bool KVRenderActionButton::IsEnabled()
{
    return IsPointerEnabled(*this);
}

bool KVRenderActionButton::IsTrackAsMenu()
{
    KVRenderActionObject value;
    if (KVRenderActionDisplayObject::GetMember(KVString(u"trackAsMenu"), value) &&
        !value.Dereference()->IsUndefined())
        return value.Dereference()->ToBoolean(8);
    // Undefined takes the definition's flag, which then stays.
    KVRenderButtonDef* button = GetButtonDef();
    const bool menu = button && button->m_trackAsMenu;
    KVRenderActionObject::SetMember(KVString(u"trackAsMenu"), KVRenderActionObject(menu), kMemberHidden);
    return menu;
}

void KVRenderActionButton::FireButtonCondition(uint16_t condition)
{
    const auto* transition = std::find_if(std::begin(kTransitions), std::end(kTransitions),
                                          [condition](const Transition& t) { return t.condition == condition; });
    KVRenderButtonDef* button = GetButtonDef();
    // Disabled while tracked (pressed, say): the button neither changes state nor runs anything.
    if (transition == std::end(kTransitions) || !button || !m_player || IsRemoved() || !IsEnabled())
        return;
    KVActionRef keep(this);
    KVRenderActionObject handler;
    if (transition->inherited) {
        KVRenderActionDisplayObject::GetMember(KVString(transition->handler), handler);
    } else if (FindMember(KVString(transition->handler))) {
        // Only the button's own handler counts for these transitions.
        KVRenderActionObject::GetMember(KVString(transition->handler), handler);
    }
    SetButtonState(transition->shown);
    const int slot = std::countr_zero(condition);
    const KVRenderDoAction& block = button->GetConditionAction(slot);
    // Button actions run in the parent's timeline.
    if (KVRenderActionMovieClip* parent = m_parent ? m_parent->AsMovieClip() : nullptr; parent && block.HasActions()) {
        RedrawIfPaused(*m_player);
        m_player->ExecuteActions(parent, block, GetDictionary());
    }
    if (!IsRemoved() && IsFunctionValue(handler)) {
        RedrawIfPaused(*m_player);
        m_player->GetRuntime().CallFunction(handler, this, {}, nullptr);
    }
    if (transition->sound >= 0)
        PlayButtonSound(transition->sound);
}

uint16_t KVRenderActionButton::KeyPressCode(uint16_t keyCode, uint16_t character)
{
    if (character >= 32)
        return character;
    const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                     [keyCode](const NamedKey& key) { return key.keyCode == keyCode; });
    return named == std::end(kNamedKeys) ? 0 : named->pressCode;
}

bool KVRenderActionButton::OnKeyPress(uint16_t keyCode, uint16_t character)
{
    KVRenderButtonDef* button = GetButtonDef();
    const uint16_t code = KeyPressCode(keyCode, character);
    if (!button || !m_player || IsRemoved() || code == 0)
        return false;
    KVRenderDoAction* block = button->GetKeyPressAction(code);
    KVRenderActionMovieClip* parent = m_parent ? m_parent->AsMovieClip() : nullptr;
    if (!block || !block->HasActions() || !parent)
        return false;
    RedrawIfPaused(*m_player);
    m_player->QueueActions(parent, block);
    return true;
}

void KVRenderActionButton::OnFocusKey(int eventKind)
{
    if (eventKind != 6 || !m_player || IsRemoved() || !(m_player->IsKeyDown(13) || m_player->IsKeyDown(32)))
        return;
    KVRenderActionObject handler;
    if (!FindMember(KVString(u"onRelease")) || !KVRenderActionObject::GetMember(KVString(u"onRelease"), handler) ||
        !IsFunctionValue(handler))
        return;
    KVActionRef keep(this);
    RedrawIfPaused(*m_player);
    m_player->GetRuntime().CallFunction(handler, this, {}, nullptr);
}

bool KVRenderActionButton::PlayButtonSound(int index)
{
    KVRenderButtonDef* button = GetButtonDef();
    KVRenderButtonSoundDef* sounds = button ? button->GetButtonSound() : nullptr;
    if (!sounds || index < 0 || index >= KVRenderButtonSoundDef::kSoundCount || !m_dictionary || !m_player ||
        m_player->m_suppressSoundStart)
        return false;
    const KVRenderStartSound& entry = sounds->GetSound(index);
    if (!KVRenderButtonSoundDef::HasSound(entry))
        return false;
    auto* definition = dynamic_cast<KVRenderSoundDef*>(m_dictionary->Lookup(entry.GetSoundId()));
    if (!definition)
        return false;
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->m_soundInfo.CopyFrom(entry);
    record->SetSoundDef(definition);
    record->SetOwner(this);
    const bool started = m_player->GetSound().StartSound(record);
    record->Release();
    return started;
}
