// The launcher's two modes: extract and start the player program, or remove its copy once the player has ended.
#pragma once

#include <string>
#include <vector>

class KVString;

inline constexpr char kTempProgramPrefix[] = "QZX";
inline constexpr char kPlayerMarker[] = "execute:stub";
inline constexpr int kParentWaitMs = 5000;

// The id of the process that started this one, or 0 when it cannot be found.
int GetParentProcessId();

// Extraction mode: writes the player program to a new temporary program file and starts it with
// the arguments (its own path), this program's path and the marker. 0 once it has started; on any
// failure nothing is started and the file is removed.
int RunExtraction();

// Clean-up mode: waits up to waitMs for the parent to end, then removes path when it is one of
// the temporary program files this user's launcher makes. 0 when the file was removed.
int RunCleanUp(const KVString& path, int waitMs = kParentWaitMs);

// Chooses the mode: no arguments extract; otherwise the arguments, joined by single blanks as one
// command line, name the file to clean up.
int RunLauncher(const std::vector<std::string>& arguments);
