// A temporary file a fuzz target writes each input to, removed with the object.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class FuzzTempFile {
public:
    // Creates /tmp/ow-fuzz-<name>-XXXXXX; a target cannot run without it, so failure aborts.
    explicit FuzzTempFile(const char* name) : m_path(std::string("/tmp/ow-fuzz-") + name + "-XXXXXX")
    {
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            std::abort();
        close(fd);
    }
    ~FuzzTempFile() { std::remove(m_path.c_str()); }
    FuzzTempFile(const FuzzTempFile&) = delete;
    FuzzTempFile& operator=(const FuzzTempFile&) = delete;

    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};
