// Colour values as 32-bit floats: a blend value, RGB, RGBA and a colour with two further components.
#pragma once

#include "core/object/KVObject.h"

class KVBlendObject : public KVObject {
    KV_DECLARE_SERIAL(KVBlendObject)
public:
    KVBlendObject() = default;
    KVBlendObject(const KVBlendObject&) = default;
    KVBlendObject& operator=(const KVBlendObject&) = default;

    void Serialize(KVArchive& ar) override;
    virtual KVBlendObject* Clone() const;
    // True for a colour that changes nothing; the base has no notion of that.
    virtual bool IsNeutral() const { return false; }

    float m_blend = 0.0f;
};

class KVRGBColor : public KVBlendObject {
    KV_DECLARE_SERIAL(KVRGBColor)
public:
    KVRGBColor() = default;
    KVRGBColor(const KVRGBColor&) = default;
    KVRGBColor& operator=(const KVRGBColor&) = default;

    void Serialize(KVArchive& ar) override;
    KVRGBColor* Clone() const override;
    // Copies blend value, red, green and blue.
    void CopyFrom(const KVRGBColor& other);

    float m_red = 0.0f;
    float m_green = 0.0f;
    float m_blue = 0.0f;
};

class KVRGBAColor : public KVRGBColor {
    KV_DECLARE_SERIAL(KVRGBAColor)
public:
    KVRGBAColor() = default;
    KVRGBAColor(const KVRGBAColor&) = default;
    KVRGBAColor& operator=(const KVRGBAColor&) = default;

    void Serialize(KVArchive& ar) override;
    KVRGBAColor* Clone() const override;
    // Fully transparent.
    bool IsNeutral() const override;
    bool CopyRGBATo(void* unused, KVRGBAColor& destination) const;

    float m_alpha = 1.0f;
};

class KVColor : public KVRGBColor {
    KV_DECLARE_SERIAL(KVColor)
public:
    KVColor() = default;
    KVColor(const KVColor&) = default;
    KVColor& operator=(const KVColor&) = default;

    void Serialize(KVArchive& ar) override;
    KVColor* Clone() const override;
    // Both further components within 0.001 of zero.
    bool IsNeutral() const override;
    bool CopyTo(void* unused, KVColor& destination) const;

    float m_extra1 = 0.0f;
    float m_extra2 = 0.0f;
};

void RegisterColorClasses();
