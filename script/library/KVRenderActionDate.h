// The Date object: one time value (tag 12) with its text and number forms.
#pragma once

#include "script/date/KVRenderDateTime.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionDate : public KVRenderActionObject {
public:
    KVRenderActionDate()
    {
        SetObject();
        SetType(kActionDate);
    }

    KVRenderDateTime& GetDateTime() { return m_time; }
    const KVRenderDateTime& GetDateTime() const { return m_time; }

    bool ToBoolean(int version) const override { return true; }
    // Milliseconds since 1970-01-01 UTC.
    double ToNumber(int version) const override { return static_cast<double>(m_time.GetTime()); }
    KVString ToString(int version) const override { return FormatText(m_time); }
    const char16_t* GetTypeName() const override { return u"object"; }

    // "Mon Jan 5 10:20:30 GMT-0500 2009" in local time.
    static KVString FormatText(const KVRenderDateTime& time);

private:
    KVRenderDateTime m_time;
};
