// as2c: compiles an ActionScript 2 main script and the classes it uses into a SWF movie.
#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/support/AtomicFile.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: as2c MAIN.as -o OUT.swf [--swf-version N] [--frames N] [--size WxH] [--fps F] [-cp DIR]...\n";

bool ParseInt(const char* text, long low, long high, int& value)
{
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (errno || end == text || *end || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "as2c: %s\n%s", problem.c_str(), kUsage);
    return 2;
}


} // namespace

int main(int argc, char** argv)
{
    std::string input;
    std::string output;
    kvtools::As2CompileOptions compile;
    kvtools::As2MovieOptions movie;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                return nullptr;
            return argv[++i];
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "-o") {
            const char* text = value();
            if (!text)
                return Usage("-o needs a file name");
            output = text;
        } else if (arg == "-cp") {
            const char* text = value();
            if (!text)
                return Usage("-cp needs a folder");
            compile.classPath.emplace_back(text);
        } else if (arg == "--swf-version") {
            const char* text = value();
            if (!text || !ParseInt(text, 4, 255, movie.swfVersion))
                return Usage("--swf-version needs a number from 4 to 255");
            compile.swfVersion = movie.swfVersion;
        } else if (arg == "--frames") {
            const char* text = value();
            if (!text || !ParseInt(text, 1, 65535, movie.frames))
                return Usage("--frames needs a number from 1 to 65535");
        } else if (arg == "--size") {
            const char* text = value();
            std::string size = text ? text : "";
            size_t x = size.find('x');
            if (x == std::string::npos || !ParseInt(size.substr(0, x).c_str(), 1, 8191, movie.width) ||
                !ParseInt(size.substr(x + 1).c_str(), 1, 8191, movie.height))
                return Usage("--size needs WIDTHxHEIGHT in pixels, each from 1 to 8191");
        } else if (arg == "--fps") {
            const char* text = value();
            char* end = nullptr;
            double fps = text ? std::strtod(text, &end) : 0;
            if (!text || end == text || *end || !(fps > 0 && fps < 256))
                return Usage("--fps needs a rate above 0 and below 256");
            movie.fps = fps;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (input.empty()) {
            input = arg;
        } else {
            return Usage("only one main file may be given");
        }
    }
    if (input.empty() || output.empty())
        return Usage("a main file and -o are needed");

    kvtools::As2Compiler compiler(compile);
    kvtools::As2CompiledScript script;
    std::string error;
    if (!compiler.CompileFile(input, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    std::vector<uint8_t> bytes;
    if (!kvtools::As2WriteMovie(script, movie, bytes, error) || !kvtools::WriteFileAtomically(output, bytes, error)) {
        std::fprintf(stderr, "as2c: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
