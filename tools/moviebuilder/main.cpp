// moviebuilder: compiles a built-in movie's script and writes the movie; run by the build.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/object/KVObject.h"
#include "swf/RegisterEngineClasses.h"
#include "tools/as2c/As2Compiler.h"
#include "tools/moviebuilder/MovieBuilder.h"
#include "tools/moviebuilder/MovieImagePainter.h"
#include "tools/support/AtomicFile.h"

namespace {

constexpr const char* kUsage =
    "usage: moviebuilder MAIN.as -o OUT.swf --size WxH [--fps F] [--background RRGGBBAA] [--cp DIR]...\n"
    "                    [--symbol NAME]... [--image BITMAP:CLIP:WxH]...\n";

struct ImageRequest {
    std::string bitmapName;
    std::string clipName;
    int width = 0;
    int height = 0;
};

struct Arguments {
    std::string main;
    std::string output;
    int width = 0;
    int height = 0;
    double fps = 24;
    uint32_t background = 0xFFFFFFFF;
    std::vector<std::string> classPath;
    std::vector<std::string> symbols;
    std::vector<ImageRequest> images;
};

bool ParseSize(const std::string& text, int& width, int& height)
{
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    width = w;
    height = h;
    return true;
}

bool ParseImage(const std::string& text, ImageRequest& image)
{
    size_t first = text.find(':');
    size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    image.bitmapName = text.substr(0, first);
    image.clipName = text.substr(first + 1, second - first - 1);
    return !image.bitmapName.empty() && !image.clipName.empty() &&
           ParseSize(text.substr(second + 1), image.width, image.height);
}

bool Parse(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "-o") {
            if (!value(args.output))
                return false;
        } else if (option == "--size") {
            if (!value(text) || !ParseSize(text, args.width, args.height))
                return false;
        } else if (option == "--fps") {
            if (!value(text))
                return false;
            args.fps = std::atof(text.c_str());
            if (!(args.fps > 0 && args.fps < 256))
                return false;
        } else if (option == "--background") {
            if (!value(text) || text.size() != 8)
                return false;
            char* end = nullptr;
            args.background = static_cast<uint32_t>(std::strtoul(text.c_str(), &end, 16));
            if (*end != '\0')
                return false;
        } else if (option == "--cp") {
            if (!value(text))
                return false;
            args.classPath.push_back(text);
        } else if (option == "--symbol") {
            if (!value(text) || text.empty())
                return false;
            args.symbols.push_back(text);
        } else if (option == "--image") {
            ImageRequest image;
            if (!value(text) || !ParseImage(text, image))
                return false;
            args.images.push_back(image);
        } else if (!option.empty() && option[0] != '-' && args.main.empty()) {
            args.main = option;
        } else {
            return false;
        }
    }
    return !args.main.empty() && !args.output.empty() && args.width > 0;
}

int Run(const Arguments& args)
{
    kvtools::As2CompileOptions options;
    options.classPath = args.classPath;
    kvtools::As2Compiler compiler(options);
    kvtools::As2CompiledScript script;
    std::string error;
    if (!compiler.CompileFile(args.main, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    kvtools::MovieSettings settings;
    settings.background = args.background;
    settings.frame = KVRect(0, 0, args.width * 20, args.height * 20);
    settings.frameRate = static_cast<uint32_t>(std::lround(args.fps * 256.0));
    kvtools::MovieBuilder builder(settings);
    bool ok = builder.AddScript(script, error);
    for (size_t i = 0; ok && i < args.symbols.size(); ++i)
        ok = builder.AddSymbol(args.symbols[i], error);
    for (size_t i = 0; ok && i < args.images.size(); ++i) {
        const ImageRequest& request = args.images[i];
        ok = builder.AddImage(request.bitmapName, request.clipName,
                              kvtools::PaintPictureFrame(request.width, request.height), error);
    }
    std::vector<uint8_t> bytes;
    if (!ok || !builder.Write(bytes, error) || !kvtools::WriteFileAtomically(args.output, bytes, error)) {
        std::fprintf(stderr, "moviebuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    RegisterCoreClasses();
    RegisterEngineClasses();
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moviebuilder: %s\n", e.what());
        return 1;
    }
}
