// placeholdermovie: writes one of the built-in placeholder movies; run by the build.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/placeholders/PlaceholderMovie.h"

namespace {

// Writes beside the target and renames, so that a failed run leaves no half-written movie.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        stream.close();
        if (!stream) {
            std::remove(temporary.c_str());
            error = "cannot write \"" + path + "\"";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "content") != 0 && std::strcmp(argv[1], "sound") != 0) ||
        argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: placeholdermovie content|sound <output.swf>\n");
        return 2;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    const auto kind = std::strcmp(argv[1], "content") == 0 ? kvtools::PlaceholderKind::content
                                                           : kvtools::PlaceholderKind::sound;
    std::vector<uint8_t> movie;
    std::string error;
    if (!kvtools::WritePlaceholderMovie(kind, movie, error) || !WriteFile(argv[2], movie, error)) {
        std::fprintf(stderr, "placeholdermovie: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
