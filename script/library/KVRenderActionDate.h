// The Date object: one time value (tag 12) with its text and number forms.
#pragma once

#include <cmath>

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

    // The time a script sees, milliseconds since 1970-01-01 UTC. A script may store any number
    // there (a fraction, -0, NaN, an infinity, a time past the calendar); the calendar value
    // holds it while it is a whole number of milliseconds within its reach.
    bool IsValid() const { return m_valid; }
    double GetScriptTime() const { return m_valid ? static_cast<double>(m_time.GetTime()) : m_scriptTime; }
    void SetScriptTime(double time)
    {
        const bool reachable = std::isfinite(time) && std::fabs(time) < 9.0e18;
        m_valid = reachable && time == std::floor(time) && !(time == 0 && std::signbit(time));
        m_scriptTime = time;
        // Readers of the calendar value see the millisecond at or below a fraction.
        if (reachable)
            m_time.SetTime(static_cast<int64_t>(std::floor(time)));
    }

    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return GetScriptTime(); }
    KVString ToString(int version) const override { return FormatText(GetScriptTime()); }
    const char16_t* GetTypeName() const override { return u"object"; }

    // "Mon Jan 5 10:20:30 GMT-0500 2009" in local time; "Invalid Date" for no finite time.
    static KVString FormatText(const KVRenderDateTime& time);
    static KVString FormatText(double time);

private:
    KVRenderDateTime m_time;
    bool m_valid = true;
    double m_scriptTime = 0;
};
