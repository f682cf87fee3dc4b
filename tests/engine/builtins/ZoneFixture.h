// A test fixture that pins the time zone (TZ and the date rules) and puts both back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/time/TimeZoneRules.h"
#include "script/date/KVRenderDateTime.h"

namespace kvtest {

class ZoneFixture : public ::testing::Test {
protected:
    ZoneFixture()
    {
        if (const char* tz = std::getenv("TZ"))
            m_savedTz = tz;
    }
    ~ZoneFixture() override
    {
        if (m_savedTz)
            setenv("TZ", m_savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ResetTimeZoneRules();
    }

    void PinTz(const char* value)
    {
        setenv("TZ", value, 1);
        tzset();
    }

    // Pins TZ to a POSIX rule text and installs the date rules read from it.
    void UseRules(const char* posixRule)
    {
        PinTz(posixRule);
        ASSERT_TRUE(InstallSystemTimeZoneRules()) << posixRule;
    }

private:
    std::optional<std::string> m_savedTz;
};

} // namespace kvtest
