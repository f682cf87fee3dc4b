// imagebuilder: writes one of the program's pictures as a PNG file; run by the build.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/moviebuilder/PngFile.h"
#include "tools/moviebuilder/ProgramImages.h"
#include "tools/support/AtomicFile.h"

int main(int argc, char** argv)
{
    char* end = nullptr;
    const unsigned long id = argc == 3 ? std::strtoul(argv[1], &end, 10) : 0;
    const kvtools::ProgramImage* image = end && *end == '\0' ? kvtools::FindProgramImage(static_cast<uint32_t>(id)) : nullptr;
    if (!image || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: imagebuilder ID OUT.png (ID: one of the program's picture ids)\n");
        return 2;
    }
    try {
        std::vector<std::pair<std::string, std::string>> texts = {{"Title", image->what}};
        // A cursor says which of its pixels points.
        if (image->cursor)
            texts.emplace_back("Hotspot", std::to_string(image->hotX) + "," + std::to_string(image->hotY));
        std::string error;
        if (!kvtools::WriteFileAtomically(argv[2], kvtools::EncodePng(image->paint(), texts), error)) {
            std::fprintf(stderr, "imagebuilder: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imagebuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}
