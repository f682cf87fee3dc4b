// The stand-in for the hardware-profile identifier: a random GUID made once per user.
#pragma once

#include <string>

namespace kvp {

class Profile;

// The identifier kept in the profile, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a new random one
// is made and stored when the profile has none or holds a malformed one.
std::string GetHardwareProfileId(Profile& profile);

// A new random (version 4) GUID in that form, upper-case hexadecimal.
std::string NewGuidText();

// True for text of exactly that form.
bool IsGuidText(const std::string& text);

} // namespace kvp
