// Files written by publishing: whole files through a temporary file that is renamed into place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/string/KVString.h"

// Writes the bytes as the file at path: into a temporary file in the same folder, renamed over the
// path once complete, so the path never holds a half-written file. False with a reason otherwise.
bool WritePublishFile(const KVString& path, std::span<const uint8_t> bytes, bool executable, KVString& reason);

// A temporary file beside a target, removed when this goes away.
class KVPublishTempFile {
public:
    KVPublishTempFile() = default;
    KVPublishTempFile(const KVPublishTempFile&) = delete;
    KVPublishTempFile& operator=(const KVPublishTempFile&) = delete;
    ~KVPublishTempFile();

    // Creates the file beside `target` holding the bytes; false with a reason.
    bool Create(const std::string& target, std::span<const uint8_t> bytes, bool executable, KVString& reason);
    const std::string& Path() const { return m_path; }
    // The file is now the target's: it is no longer removed.
    void Keep() { m_path.clear(); }

private:
    std::string m_path;
};
