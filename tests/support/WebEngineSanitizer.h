// Sanitizer settings of the programs that load the browser engine behind the web frames.
#pragma once

namespace kvtest {

// The engine frees some objects through a base of another size: not ours to report.
//
// The engine also keeps a few allocations for the life of the process (its start-up in the
// toolkit's application object makes a graphics context through the system's GL libraries), and
// a suppression by library name has to find the engine somewhere in the allocation's stack. The
// default unwinder follows frame pointers, which the engine and the libraries under it do not
// keep: past the first caller it reads stray words, so such a leak came out as "realloc,
// <unknown module>" or named whichever library a stray word pointed into, depending on the
// machine. The unwinder that reads unwind tables walks the real callers (every system and
// toolkit library carries its tables) up to the engine's frame, which it always records: the
// suppression holds whatever the first caller is. It costs time on each allocation, so only these
// programs take it.
inline constexpr const char* kWebEngineSanitizerOptions = "new_delete_type_mismatch=0:fast_unwind_on_malloc=0";

// What the engine, the session bus, fontconfig and udev keep until exit.
inline constexpr const char* kWebEngineLeakSuppressions =
    "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libdbus-1.so\nleak:libfontconfig.so\n";

} // namespace kvtest
