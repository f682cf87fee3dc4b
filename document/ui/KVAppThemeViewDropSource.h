// The drag source with which the stage view's act map drags acts: every step of the drag is
// handed to its owner, the stage view.
#pragma once

#include <cstdint>

class KVAppThemeViewDropSource {
public:
    // What the owner (the stage view) is told of the drag.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual bool BeginActDrag() = 0;
        virtual void EndActDrag() = 0;
        virtual void MoveActDrag() = 0;
        // The feedback result for a new drop effect.
        virtual int32_t ActDragFeedback(uint32_t effect) = 0;
    };

    // Results of the drag steps.
    enum Result : int32_t { kContinue = 0, kDrop = 0x00040100, kCancel = 0x00040101, kUseDefaultCursors = 0x00040102 };
    // Key-state bits.
    static constexpr uint32_t kLeftButton = 0x1;
    static constexpr uint32_t kRightButton = 0x2;
    static constexpr uint32_t kMiddleButton = 0x10;

    void SetOwner(Owner* owner)
    {
        m_owner = owner;
        m_lastEffect = 0;
    }
    int32_t QueryContinueDrag(bool escapePressed, uint32_t keyState);
    int32_t GiveFeedback(uint32_t effect);
    // True when the drag starts.
    bool OnBeginDrag();

private:
    Owner* m_owner = nullptr;
    uint32_t m_lastEffect = 0;
};
