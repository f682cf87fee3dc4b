// The per-user stand-in for the hardware-profile identifier.
#include <gtest/gtest.h>

#include "platform/machine/MachineId.h"
#include "platform/profile/Profile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(MachineId, MadeOnceAndKept)
{
    kvtest::TempDir dir;
    const auto path = dir / "App.conf";
    std::string first;
    {
        kvp::Profile profile(path);
        first = kvp::GetHardwareProfileId(profile);
    }
    EXPECT_TRUE(kvp::IsGuidText(first)) << first;
    EXPECT_EQ(first[15], '4');  // version 4
    kvp::Profile profile(path);
    EXPECT_EQ(kvp::GetHardwareProfileId(profile), first);

    // A malformed stored value is replaced.
    profile.WriteString("Machine", "HardwareProfileGuid", "{not-a-guid}");
    const std::string replaced = kvp::GetHardwareProfileId(profile);
    EXPECT_TRUE(kvp::IsGuidText(replaced));
    EXPECT_NE(replaced, first);
}

TEST(MachineId, GuidForm)
{
    EXPECT_NE(kvp::NewGuidText(), kvp::NewGuidText());
    EXPECT_TRUE(kvp::IsGuidText("{0123ABCD-0000-4000-8000-00000000FFFF}"));
    EXPECT_FALSE(kvp::IsGuidText("0123ABCD-0000-4000-8000-00000000FFFF"));
    EXPECT_FALSE(kvp::IsGuidText("{0123ABCD-0000-4000-8000-00000000FFFG}"));
    EXPECT_FALSE(kvp::IsGuidText("{0123ABCD00000-4000-8000-00000000FFFF}"));
}

} // namespace
