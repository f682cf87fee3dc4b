// as2c: compiles an ActionScript 2 main script and the classes it uses into a SWF movie.
#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/support/AtomicFile.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/as2c/As2MovieWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: as2c MAIN.as -o OUT.swf [--swf-version N] [--frames N] [--size WxH] [--fps F] [-cp DIR]...\n"
    "       as2c --batch LIST   (each line of LIST: the arguments of one compile, separated by tabs)\n";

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

// One compile: its arguments, and where a problem with them is reported. Returns the exit status.
int Compile(const std::vector<std::string>& args, const std::string& where)
{
    std::string input;
    std::string output;
    kvtools::As2CompileOptions compile;
    kvtools::As2MovieOptions movie;
    auto usage = [&](const std::string& problem) { return Usage(where + problem); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= args.size())
                return nullptr;
            return args[++i].c_str();
        };
        if (arg == "-o") {
            const char* text = value();
            if (!text)
                return usage("-o needs a file name");
            output = text;
        } else if (arg == "-cp") {
            const char* text = value();
            if (!text)
                return usage("-cp needs a folder");
            compile.classPath.emplace_back(text);
        } else if (arg == "--swf-version") {
            const char* text = value();
            if (!text || !ParseInt(text, 4, 255, movie.swfVersion))
                return usage("--swf-version needs a number from 4 to 255");
            compile.swfVersion = movie.swfVersion;
        } else if (arg == "--frames") {
            const char* text = value();
            if (!text || !ParseInt(text, 1, 65535, movie.frames))
                return usage("--frames needs a number from 1 to 65535");
        } else if (arg == "--size") {
            const char* text = value();
            std::string size = text ? text : "";
            size_t x = size.find('x');
            if (x == std::string::npos || !ParseInt(size.substr(0, x).c_str(), 1, 8191, movie.width) ||
                !ParseInt(size.substr(x + 1).c_str(), 1, 8191, movie.height))
                return usage("--size needs WIDTHxHEIGHT in pixels, each from 1 to 8191");
        } else if (arg == "--fps") {
            const char* text = value();
            char* end = nullptr;
            double fps = text ? std::strtod(text, &end) : 0;
            if (!text || end == text || *end || !(fps > 0 && fps < 256))
                return usage("--fps needs a rate above 0 and below 256");
            movie.fps = fps;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage("only one main file may be given");
        }
    }
    if (input.empty() || output.empty())
        return usage("a main file and -o are needed");

    kvtools::As2Compiler compiler(compile);
    kvtools::As2CompiledScript script;
    std::string error;
    if (!compiler.CompileFile(input, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!kvtools::As2WriteMovie(script, movie, bytes, error) || !kvtools::WriteFileAtomically(output, bytes, error)) {
        std::fprintf(stderr, "as2c: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Many compiles in one run, for tools that build hundreds of small movies: starting the
// program costs more than compiling a snippet. Every line is compiled; the worst status wins.
int CompileBatch(const std::string& list)
{
    std::ifstream in(list);
    if (!in)
        return Usage("cannot read the batch list " + list);
    int status = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> args;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            args.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        int result = Compile(args, list + ":" + std::to_string(number) + ": ");
        status = std::max(status, result);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    if (!args.empty() && args[0] == "--batch") {
        if (args.size() != 2)
            return Usage("--batch needs one list file and nothing else");
        return CompileBatch(args[1]);
    }
    return Compile(args, "");
}
