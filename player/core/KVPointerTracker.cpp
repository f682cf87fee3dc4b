// KVPointerTracker: hover and press tracking and the transitions they send.
#include "player/core/KVPointerTracker.h"

#include <vector>

#include "player/display/KVRenderActionDisplayObject.h"
#include "script/button/KVRenderActionButton.h"

namespace {

using Button = KVRenderActionButton;

KVRenderActionDisplayObject* OnStage(const KVActionRef& ref)
{
    auto* object = dynamic_cast<KVRenderActionDisplayObject*>(ref.get());
    return object && !object->IsRemoved() ? object : nullptr;
}

struct Transition {
    KVActionRef target;
    uint16_t condition;
};

// A hidden clip hears only its release outside; a hidden button only while it shows more than
// its up state.
bool HearsWhileHidden(KVRenderActionDisplayObject& target, uint16_t condition)
{
    if (auto* button = dynamic_cast<Button*>(&target))
        return button->GetState() != Button::kStateUp;
    return condition == Button::kOutDownToIdle;
}

} // namespace

void KVPointerTracker::Update(KVRenderActionDisplayObject* over, bool down, bool buttonChanged, bool dragging)
{
    KVActionRef keepOver(over);
    if (over && over->IsRemoved())
        over = nullptr;
    KVRenderActionDisplayObject* hovered = OnStage(m_hovered);
    KVRenderActionDisplayObject* pressed = OnStage(m_pressed);
    // Every transition is decided first, then they fire in order: a handler's changes to the
    // stage wait for the next pointer event.
    std::vector<Transition> transitions;
    auto send = [&](KVRenderActionDisplayObject* target, uint16_t condition) {
        transitions.push_back({KVActionRef(target), condition});
    };
    if (over != hovered) {
        if (down) {
            if (pressed && pressed == hovered)
                send(pressed, Button::kOverDownToOutDown);
            else if (pressed && pressed == over)
                send(pressed, Button::kOutDownToOverDown);
            if (!dragging) {
                if (hovered && hovered != pressed)
                    send(hovered, Button::kOverDownToOutDown);
                if (over && over != pressed)
                    send(over, Button::kOutDownToOverDown);
            }
        } else {
            if (hovered)
                send(hovered, Button::kOverUpToIdle);
            if (over)
                send(over, Button::kIdleToOverUp);
        }
    }
    m_hovered = KVActionRef(over);
    if (buttonChanged && down) {
        if (over) {
            send(over, Button::kOverUpToOverDown);
            m_pressed = KVActionRef(over);
        }
    } else if (buttonChanged) {
        if (pressed == over) {
            if (pressed)
                send(pressed, Button::kOverDownToOverUp);
        } else {
            if (pressed)
                send(pressed, Button::kOutDownToIdle);
            if (over)
                send(over, Button::kIdleToOverUp);
        }
        m_pressed = nullptr;
    }
    for (const Transition& transition : transitions) {
        auto* target = static_cast<KVRenderActionDisplayObject*>(transition.target.get());
        if (target->IsRemoved() || (!target->IsVisible() && !HearsWhileHidden(*target, transition.condition)))
            continue;
        // A disabled button lets go of the pointer, so that it starts over once enabled again.
        if (auto* button = dynamic_cast<Button*>(target); button && !button->IsEnabled()) {
            if (m_hovered.get() == target)
                m_hovered = nullptr;
            if (m_pressed.get() == target)
                m_pressed = nullptr;
        }
        target->FireButtonCondition(transition.condition);
    }
}

KVRenderActionDisplayObject* KVPointerTracker::GetHovered() const
{
    return OnStage(m_hovered);
}

KVRenderActionDisplayObject* KVPointerTracker::GetPressed() const
{
    return OnStage(m_pressed);
}

void KVPointerTracker::Forget(const KVRenderActionObject* object)
{
    if (m_hovered.get() == object)
        m_hovered = nullptr;
    if (m_pressed.get() == object)
        m_pressed = nullptr;
}

void KVPointerTracker::Clear()
{
    m_hovered = nullptr;
    m_pressed = nullptr;
}
