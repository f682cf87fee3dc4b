// The Color object: percent-and-offset access to one movie clip's colour transform (tag 11).
#pragma once

#include <array>
#include <cstdint>

#include "script/value/KVRenderActionObject.h"

class KVActionColorTarget;

class KVRenderActionColor : public KVRenderActionObject {
public:
    KVRenderActionColor()
    {
        SetObject();
        SetType(kActionColor);
    }

    // The clip is held counted, so a Color never reaches a freed clip; a removed clip stays
    // harmlessly writable until the Color goes.
    void SetTarget(KVRenderActionObject* clip) { m_target = KVActionRef(clip); }
    KVRenderActionObject* GetTargetObject() const { return m_target.get(); }
    KVActionColorTarget* GetTarget() const;

    // The application's reading: without a target 255, 0, 0, 0; else 0 and the blue, green and
    // red addends' low bytes.
    std::array<uint8_t, 4> GetOffsetColor() const;

    void Clear() override;

private:
    KVActionRef m_target;
};
