// The string-table texts with which the exports tell the user why nothing was written.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

namespace KVExportStrings {

inline constexpr uint32_t kPdfNotWritten = 22110;    // %s: the path
inline constexpr uint32_t kPdfNoStops = 22111;
inline constexpr uint32_t kPdfPagesFailed = 22112;
inline constexpr uint32_t kSnapshotNotWritten = 22113;  // %s: the path
inline constexpr uint32_t kSnapshotNoStop = 22114;
inline constexpr uint32_t kQRCodeNotMade = 22115;

// The text of the id with the argument put in for its "%s" (texts without one ignore it).
KVString Format(uint32_t id, const KVString& argument = KVString());

} // namespace KVExportStrings
