// A program file made in the temporary folder for one run, and the safe removal of such a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/process/UniqueFd.h"

namespace kvp {

// $TMPDIR when it names a folder, else /tmp, without symbolic links; empty when neither resolves.
std::string TemporaryFolder();

// A new file "<folder>/<prefix>XXXXXX" made with mkstemp and mode 0700, written through its
// descriptor. It is removed when the object goes unless Keep() was called.
class TempProgramFile {
public:
    TempProgramFile() = default;
    ~TempProgramFile();
    TempProgramFile(const TempProgramFile&) = delete;
    TempProgramFile& operator=(const TempProgramFile&) = delete;

    bool Create(const std::string& folder, const std::string& prefix);
    bool Write(const uint8_t* data, size_t size);
    // Closes the descriptor, as a file still open for writing cannot be run.
    bool Finish();
    // Removes the file now.
    void Remove();
    // Leaves the file in place when this object goes.
    void Keep() { m_keep = true; }

    const std::string& Path() const { return m_path; }
    uint64_t BytesWritten() const { return m_written; }

private:
    UniqueFd m_fd;
    std::string m_path;
    uint64_t m_written = 0;
    bool m_keep = false;
};

// Removes path only when it names a regular file directly inside folder, whose name is prefix
// followed by six letters or digits (the form TempProgramFile makes) and which this user owns;
// symbolic links are not followed. True when the file was removed.
bool RemoveTempProgram(const std::string& path, const std::string& folder, const std::string& prefix);

} // namespace kvp
