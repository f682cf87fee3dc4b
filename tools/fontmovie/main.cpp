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
#include "tools/support/AtomicFile.h"
#include "tools/fontmovie/DeviceFontMovie.h"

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
    if (!kvtools::WriteDeviceFontMovie(movie, error) || !kvtools::WriteFileAtomically(argv[1], movie, error)) {
        std::fprintf(stderr, "fontmovie: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
