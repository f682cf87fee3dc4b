// Helpers of the launcher tests: byte files, player records, and running programs to their end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/FileBytes.h"

namespace kvtest {

Bytes ToBytes(std::string_view text);
Bytes ZlibCompress(const Bytes& data);
// A player payload record: kind, program size, stored size (the stored bytes' length unless given), bytes.
Bytes PlayerRecord(uint32_t kind, uint32_t programSize, const Bytes& stored, int64_t storedSize = -1);

// WriteFileBytes, then the file mode.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes, unsigned mode = 0644);
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// Starts a program with extra environment variables; returns its process id.
int Spawn(const std::string& path, const std::vector<std::string>& arguments,
          const std::vector<std::pair<std::string, std::string>>& environment = {});

// Waits for one child and answers its exit code (-1 when it did not exit normally).
int WaitExitCode(int pid);

// Makes this process the reaper of its orphaned descendants while the object lives, so a test can
// wait for a whole tree of processes to end.
class ChildReaper {
public:
    ChildReaper();
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;
    // Reaps descendants until none is left; false when some still run after timeoutMs.
    bool WaitForAll(int timeoutMs);
};

} // namespace kvtest
