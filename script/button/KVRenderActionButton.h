// A placed button: its up, over and down states, its hit area, and the pointer transitions that
// change the state and run the button's condition actions and script handlers.
#pragma once

#include <cstdint>

#include "player/display/KVRenderActionDisplayObject.h"

class KVRenderButtonDef;

class KVRenderActionButton : public KVRenderActionDisplayObject {
public:
    enum State { kStateUp = 0, kStateOver = 1, kStateDown = 2 };

    KVRenderActionButton(KVRenderer* player, KVRenderActionDisplayObject* parent, const KVRenderPlaceObject* placement,
                         KVRenderDictionary* dictionary);

    KVRenderButtonDef* GetButtonDef() const;
    int GetState() const { return m_state; }
    // Shows the state's characters; a change repaints.
    void SetState(int state);
    // A script sets "enabled" to false to make the button ignore the pointer.
    bool IsEnabled();
    // A pointer transition, given as the clip event of the same name (press, release, roll over,
    // ...): the state changes, then the button's condition actions run on its parent clip, then the
    // handler of the event's name runs on the button.
    void RunButtonEvent(int event);

    // The hit area: the characters of the hit-test state.
    KVRect GetLocalBounds() override;
    void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
              const KVRenderColorTransform& parentColor) override;

private:
    int m_state = kStateUp;
};

// Button.prototype and the global Button class; placed buttons inherit the prototype.
void InstallButtonClass(KVRenderer& player);
