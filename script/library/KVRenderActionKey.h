// The Key object (tag 15): the last key, key-state queries through the host and key listeners.
#pragma once

#include <cstdint>

#include "script/library/KVRenderActionListenerObject.h"

class KVActionRuntime;

class KVRenderActionKey : public KVRenderActionListenerObject {
public:
    static constexpr uint16_t kInsertKey = 45;

    KVRenderActionKey() : KVRenderActionListenerObject(kActionKey) {}

    static KVRenderActionKey* Find(KVActionRuntime& runtime);

    // The player records every key event here: a Windows virtual-key code and its character.
    void SetLastKey(uint16_t virtualKey, char16_t character)
    {
        m_lastKeyCode = virtualKey;
        m_lastCharacter = character;
    }
    uint16_t GetLastKeyCode() const { return m_lastKeyCode; }
    char16_t GetLastCharacter() const { return m_lastCharacter; }
    // The Insert toggle state when the player started (insert mode).
    void SetStartInsertState(bool toggled) { m_startInsertState = toggled; }

    // 6 "onKeyDown", 7 "onKeyUp" on every listener.
    void BroadcastEvent(int eventKind);
    bool IsDown(uint16_t virtualKey);
    // For Insert: whether the toggle equals the start-up state.
    bool IsToggled(uint16_t virtualKey);

private:
    char16_t m_lastCharacter = 0;
    bool m_startInsertState = false;
    uint16_t m_lastKeyCode = 0;
};
