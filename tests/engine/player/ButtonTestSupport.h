// Buttons built in memory for the player tests: the definition, its records and traced conditions.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {

inline KVRenderButtonDef* NewButtonDef(TestMovie& movie, int32_t id)
{
    auto* button = new KVRenderButtonDef();
    button->EnableUndo();
    button->SetCharacterId(id);
    movie.GetDictionary()->SetAt(id, button);
    button->SetDictionary(movie.GetDictionary());
    return button;
}

inline void AddButtonRecord(KVRenderButtonDef& button, uint8_t states, int32_t characterId, int32_t depth)
{
    auto record = std::make_unique<KVRenderButtonRecord>();
    record->m_stateFlags = states;
    record->m_placement.m_characterId = characterId;
    record->m_placement.m_depth = depth;
    button.GetRecords().push_back(std::move(record));
}

// Button 3: an 8 px square (shape 1) at depth 1 as both its up state and its hit area.
inline KVRenderButtonDef* NewSquareButton(TestMovie& movie)
{
    movie.NewSquare(1, 160);
    KVRenderButtonDef* button = NewButtonDef(movie, 3);
    AddButtonRecord(*button, KVRenderButtonRecord::kUp | KVRenderButtonRecord::kHitTest, 1, 1);
    return button;
}

// Gives the button a sound definition that starts soundId on each of the transitions.
inline void AttachTransitionSounds(KVRenderButtonDef& button, int32_t soundId, std::initializer_list<int> transitions)
{
    auto* sounds = new KVRenderButtonSoundDef();
    sounds->EnableUndo();
    for (int transition : transitions)
        sounds->GetSound(transition).SetSoundId(soundId);
    button.AttachButtonSound(sounds);
}

// A condition word (transition bits and a key code shifted to bit 9) whose actions trace the text.
inline void AddTracedCondition(KVRenderButtonDef& button, uint16_t condition, const std::string& text)
{
    ActionAssembler program;
    program.Trace(Str(text));
    std::vector<uint8_t> bytes = program.Bytes();
    KVRenderDoAction block;
    block.SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    button.AddConditionAction(block, condition);
}

// Sets a script function that traces the text as a member of the named object of the root.
inline void AddTracedHandler(ActionAssembler& script, const std::string& object, const std::string& handler,
                             const std::string& text)
{
    ActionAssembler body;
    body.Trace(Str(text));
    script.Push({Str(object)}).Op("GetVariable").Push({Str(handler)}).DefineFunction("", {}, body).Op("SetMember");
}

} // namespace kvtest
