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

    // A date made or set from NaN or an infinity holds no time: it reads back as that value
    // (NaN for a field set so), its fields as NaN and its text as "Invalid Date".
    bool IsValid() const { return m_valid; }
    double GetInvalidTime() const { return m_invalidTime; }
    void SetInvalid(double time)
    {
        m_valid = false;
        m_invalidTime = time;
    }
    void SetValid() { m_valid = true; }

    bool ToBoolean(int version) const override { return true; }
    // Milliseconds since 1970-01-01 UTC.
    double ToNumber(int version) const override
    {
        return m_valid ? static_cast<double>(m_time.GetTime()) : m_invalidTime;
    }
    KVString ToString(int version) const override
    {
        return m_valid ? FormatText(m_time) : KVString(u"Invalid Date");
    }
    const char16_t* GetTypeName() const override { return u"object"; }

    // "Mon Jan 5 10:20:30 GMT-0500 2009" in local time.
    static KVString FormatText(const KVRenderDateTime& time);

private:
    KVRenderDateTime m_time;
    bool m_valid = true;
    double m_invalidTime = 0;
};
