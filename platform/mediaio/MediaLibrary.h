// One-time set-up of the media library for the whole process.
#pragma once

namespace kvp {

// Quiets the library's own log (failures are reported through our results). Safe to call often
// and from any thread; the work is done once.
void InitializeMediaLibrary();

} // namespace kvp
