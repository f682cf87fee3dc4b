// Enumeration of the installed fonts: one record per family, and every face of one family.
#pragma once

#include <string_view>
#include <vector>

#include "platform/fonts/FontRecords.h"

namespace kvp {

// One record per family (its face nearest to regular), families in code-unit order of their
// names. Without `allCharsets` only the families that cover the ANSI character set are listed.
std::vector<FontFaceRecord> EnumerateFontFamilies(bool allCharsets);

// Every face of the family of that face name, in a stable order (file path, then face index).
std::vector<FontFaceRecord> EnumerateFontFaces(std::u16string_view faceName, bool allCharsets);

} // namespace kvp
