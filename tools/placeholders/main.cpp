// placeholdermovie: writes one of the built-in placeholder movies; run by the build.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/placeholders/PlaceholderMovie.h"
#include "tools/support/AtomicFile.h"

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
    if (!kvtools::WritePlaceholderMovie(kind, movie, error) || !kvtools::WriteFileAtomically(argv[2], movie, error)) {
        std::fprintf(stderr, "placeholdermovie: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
