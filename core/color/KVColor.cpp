// The colour value classes: each level stores its own version before its base part.
#include "core/color/KVColor.h"

#include <cmath>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVBlendObject, KVObject, 3002, 0x80000001)
KV_IMPLEMENT_SERIAL(KVRGBColor, KVBlendObject, 3005, 0x80000001)
KV_IMPLEMENT_SERIAL(KVRGBAColor, KVRGBColor, 3004, 0x80000001)
KV_IMPLEMENT_SERIAL(KVColor, KVRGBColor, 3003, 0x80000001)

namespace {

constexpr uint32_t kColorVersion = 1;

void SerializeVersion(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kColorVersion);
    } else if (ar.ReadDWord() != kColorVersion) {
        ThrowArchiveException(KVArchiveException::badSchema);
    }
}

void SerializeFloat(KVArchive& ar, float& value)
{
    if (ar.IsStoring())
        ar.WriteFloat(value);
    else
        value = ar.ReadFloat();
}

} // namespace

void KVBlendObject::Serialize(KVArchive& ar)
{
    SerializeVersion(ar);
    SerializeFloat(ar, m_blend);
}

KVBlendObject* KVBlendObject::Clone() const { return new KVBlendObject(*this); }

void KVRGBColor::Serialize(KVArchive& ar)
{
    SerializeVersion(ar);
    KVBlendObject::Serialize(ar);
    SerializeFloat(ar, m_red);
    SerializeFloat(ar, m_green);
    SerializeFloat(ar, m_blue);
}

KVRGBColor* KVRGBColor::Clone() const { return new KVRGBColor(*this); }

void KVRGBColor::CopyFrom(const KVRGBColor& other)
{
    if (&other == this)
        return;
    m_blend = other.m_blend;
    m_red = other.m_red;
    m_green = other.m_green;
    m_blue = other.m_blue;
}

void KVRGBAColor::Serialize(KVArchive& ar)
{
    SerializeVersion(ar);
    KVRGBColor::Serialize(ar);
    SerializeFloat(ar, m_alpha);
}

KVRGBAColor* KVRGBAColor::Clone() const { return new KVRGBAColor(*this); }

bool KVRGBAColor::IsNeutral() const { return std::fabs(m_alpha) <= 1e-10f; }

bool KVRGBAColor::CopyRGBATo(void*, KVRGBAColor& destination) const
{
    destination = *this;
    return true;
}

void KVColor::Serialize(KVArchive& ar)
{
    SerializeVersion(ar);
    KVRGBColor::Serialize(ar);
    SerializeFloat(ar, m_extra1);
    SerializeFloat(ar, m_extra2);
}

KVColor* KVColor::Clone() const { return new KVColor(*this); }

bool KVColor::IsNeutral() const
{
    return std::fabs(m_extra1) <= 0.001f && std::fabs(m_extra2) <= 0.001f;
}

bool KVColor::CopyTo(void*, KVColor& destination) const
{
    destination = *this;
    return true;
}

void RegisterColorClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVBlendObject));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVRGBColor));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVRGBAColor));
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVColor));
}
