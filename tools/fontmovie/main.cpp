// fontmovie: writes the built-in movie of the device fonts; run by the build.
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/fontmovie/DeviceFontMovie.h"

namespace {

// Writes beside the target and renames, so that a failed run leaves no half-written movie for
// the build to embed.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot create \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            error = "cannot write \"" + path + "\": " + std::strerror(errno);
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(count);
    }
    if (fchmod(fd, 0644) != 0 || close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: fontmovie <output.swf>\n");
        return 2;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    std::vector<uint8_t> movie;
    std::string error;
    if (!kvtools::WriteDeviceFontMovie(movie, error) || !WriteFileAtomically(argv[1], movie, error)) {
        std::fprintf(stderr, "fontmovie: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
