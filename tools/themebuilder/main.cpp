// themebuilder: makes a movie of ActionScript 2 sources and symbol manifests; run by the build for
// the publish shell and the sample theme's design movie.
#include <cstdio>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/support/AtomicFile.h"
#include "tools/themebuilder/ThemeManifest.h"
#include "tools/themebuilder/ThemeMovieBuilder.h"

int main(int argc, char** argv)
{
    std::vector<std::string> manifests;
    std::string output;
    bool usable = true;
    for (int i = 1; i < argc && usable; ++i) {
        std::string argument = argv[i];
        if (argument == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!argument.empty() && argument[0] != '-')
            manifests.push_back(argument);
        else
            usable = false;
    }
    if (!usable || manifests.empty() || output.empty()) {
        std::fprintf(stderr, "usage: themebuilder MANIFEST... -o OUT.swf\n"
                             "Each manifest adds its classes, init sprites, symbols and frame script in turn.\n");
        return 2;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    kvtools::ThemeMovieBuilder builder;
    std::string error;
    std::vector<uint8_t> movie;
    for (const std::string& path : manifests) {
        kvtools::ThemeManifest manifest;
        if (!kvtools::ReadThemeManifest(path, manifest, error) || !builder.Add(manifest, error)) {
            std::fprintf(stderr, "themebuilder: %s\n", error.c_str());
            return 1;
        }
    }
    if (!builder.Write(movie, error) || !kvtools::WriteFileAtomically(output, movie, error)) {
        std::fprintf(stderr, "themebuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
