// swfplay: plays a movie in a headless player for a number of frames, printing its trace output.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/object/KVObject.h"
#include "core/util/KVModule.h"
#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSound.h"
#include "resources/OstrandWalkResources.h"
#include "swf/RegisterEngineClasses.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tools/swfplay/PointerSchedule.h"
#include "tools/swfplay/WaveFile.h"

namespace kvtools {
namespace {

constexpr const char* kUsage =
    "usage: swfplay MOVIE.swf [--frames N | --ticks N] [--png OUT.png] [--size WxH] [--write OUT.swf]\n"
    "               [--wav OUT.wav] [--script-timeout SECONDS] [--draw] [--pointer SCHEDULE]\n"
    "Plays N frames (default 1), the clock advancing one frame period per frame (the first frame\n"
    "reads one period), and prints every trace() value on stdout, one line each. --png writes the\n"
    "stage after the last frame,\n"
    "--write writes the loaded movie back as SWF, --wav the sound mixed during the run as a WAVE file.\n"
    "--draw draws the stage's changed region after every frame, as a window does, so that a run times\n"
    "whole frames (scripts, timeline and drawing).\n"
    "MOVIE.swf may be res:ID, the program's built-in movie of that id.\n"
    "Movies and variables files that the movie loads are read from its own folder only.\n"
    "--script-timeout sets how long one frame's scripts may run before the running one is stopped\n"
    "(default 15 seconds, or what the movie's ScriptLimits record says); stopped scripts are reported\n"
    "on stderr and the movie goes on.\n"
    "--pointer drives the pointer: \"F:move:X:Y;F:down;F:up\", each action done just before frame F\n"
    "(from 1) plays, X and Y in stage pixels.\n";

// "res:ID" names a built-in movie; the id when it does.
std::optional<uint16_t> BuiltInMovieId(const std::string& name)
{
    if (name.rfind("res:", 0) != 0 || name.size() < 5 || name.size() > 9)
        return std::nullopt;
    unsigned long id = 0;
    for (size_t i = 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
        id = id * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    if (id > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(id);
}

// The mixer output: 22050 Hz, 16-bit, stereo.
constexpr uint32_t kWaveFormat = 0x0B;

struct Arguments {
    std::string movie;
    long frames = 1;
    std::optional<std::string> png;
    std::optional<std::string> write;
    std::optional<std::string> wav;
    int width = 0;
    int height = 0;
    std::optional<double> scriptTimeout;
    bool draw = false;
    std::vector<PointerAction> pointer;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

long ParseCount(const std::string& text)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 100000000)
        throw UsageError("not a frame count: " + text);
    return value;
}

Arguments ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    bool countGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(option + " needs a value");
            return argv[++i];
        };
        if (option == "--frames" || option == "--ticks") {
            if (countGiven)
                throw UsageError("give --frames or --ticks once");
            countGiven = true;
            arguments.frames = ParseCount(value());
        } else if (option == "--png") {
            arguments.png = value();
        } else if (option == "--write") {
            arguments.write = value();
        } else if (option == "--wav") {
            arguments.wav = value();
        } else if (option == "--draw") {
            arguments.draw = true;
        } else if (option == "--script-timeout") {
            std::string text = value();
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 86400)
                throw UsageError("not a number of seconds: " + text);
            arguments.scriptTimeout = seconds;
        } else if (option == "--pointer") {
            std::string text = value();
            std::optional<std::vector<PointerAction>> schedule = ParsePointerSchedule(text);
            if (!schedule)
                throw UsageError("not a pointer schedule: " + text);
            arguments.pointer = std::move(*schedule);
        } else if (option == "--size") {
            std::string size = value();
            if (std::sscanf(size.c_str(), "%dx%d", &arguments.width, &arguments.height) != 2 || arguments.width <= 0 ||
                arguments.height <= 0 || arguments.width > 8192 || arguments.height > 8192)
                throw UsageError("not a size WxH: " + size);
        } else if (!option.empty() && option[0] == '-') {
            throw UsageError("unknown option " + option);
        } else if (arguments.movie.empty()) {
            arguments.movie = option;
        } else {
            throw UsageError("more than one movie given");
        }
    }
    if (arguments.movie.empty())
        throw UsageError("no movie given");
    return arguments;
}

// What the movie may reach: web addresses are only reported, files only inside the movie's folder.
struct Host {
    std::filesystem::path folder;
    // The movies handed to the player; it takes its own references.
    std::vector<KVRef<KVRenderDictionary>> loaded;
    // Told each movie's version: a loaded movie's scripts run by its own.
    KVRenderer* player = nullptr;
};

bool IsWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void TraceLine(void*, const KVString& text)
{
    std::string line = text.ToUtf8();
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void OpenURL(void*, const KVString& url, const KVString& target)
{
    std::string text = url.ToUtf8();
    // Commands to a projector's host have no meaning here.
    if (text.rfind("FSCommand:", 0) == 0)
        return;
    if (IsWebAddress(text))
        std::cerr << "swfplay: the movie asks to open " << text << " (" << target.ToUtf8() << "); not opened\n";
    else
        std::cerr << "swfplay: refused the request for " << text << "\n";
}

// A relative file inside the movie's folder, without the URL's query (the player's); nothing,
// with the reason told, for anything else.
std::optional<std::filesystem::path> FileInsideFolder(const Host& host, const KVString& url)
{
    std::string text = url.ToUtf8();
    if (IsWebAddress(text)) {
        std::cerr << "swfplay: " << text << " is not fetched (no network in swfplay)\n";
        return std::nullopt;
    }
    text = text.substr(0, text.find('?'));
    std::error_code error;
    std::filesystem::path candidate = std::filesystem::weakly_canonical(host.folder / text, error);
    std::filesystem::path folder = std::filesystem::weakly_canonical(host.folder, error);
    auto relative = candidate.lexically_relative(folder);
    if (error || text.empty() || std::filesystem::path(text).is_absolute() || text.find(':') != std::string::npos ||
        relative.empty() || *relative.begin() == "..") {
        std::cerr << "swfplay: refused to load " << text << " (outside the movie's folder)\n";
        return std::nullopt;
    }
    return candidate;
}

KVRenderDictionary* LoadDictionary(void* context, const KVString& url)
{
    Host& host = *static_cast<Host*>(context);
    const std::optional<std::filesystem::path> file = FileInsideFolder(host, url);
    if (!file)
        return nullptr;
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> held = CreateMovieDictionary(&root);
    KVRenderDictionary* dictionary = held.get();
    KVRenderSWFFilter filter;
    if (!filter.LoadFile(KVString::FromUtf8(file->string()), -1, nullptr, dictionary, root, false) ||
        !filter.GetSuccess()) {
        std::cerr << "swfplay: cannot read the movie " << url.ToUtf8() << "\n";
        return nullptr;
    }
    root->SetFrameRate(filter.GetFrameRate());
    if (host.player)
        host.player->SetMovieVersion(dictionary, filter.GetVersion());
    host.loaded.push_back(held);
    return dictionary;
}

// A variables file inside the movie's folder, read whole.
bool LoadVariables(void* context, const KVString& url, std::string& bytes)
{
    const std::optional<std::filesystem::path> file = FileInsideFolder(*static_cast<Host*>(context), url);
    if (!file)
        return false;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        std::cerr << "swfplay: cannot read the variables " << url.ToUtf8() << "\n";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Run(const Arguments& arguments)
{
    RegisterCoreClasses();
    RegisterEngineClasses();
    // The built-in movies (the device fonts among them) come from the program's resources.
    SetInstanceHandle(&OstrandWalkResources());
    Host host;
    const std::optional<uint16_t> builtIn = BuiltInMovieId(arguments.movie);
    host.folder = builtIn ? std::filesystem::current_path() : std::filesystem::absolute(arguments.movie).parent_path();

    KVRenderer player(0);
    KVRendererHostCallbacks& callbacks = player.GetHostCallbacks();
    callbacks.context = &host;
    host.player = &player;
    callbacks.trace = TraceLine;
    callbacks.openURL = OpenURL;
    callbacks.loadDictionary = LoadDictionary;
    callbacks.loadVariables = LoadVariables;
    // Headless: sound is mixed in memory, as fast as the frames run.
    KVRenderOfflineSoundMixer& mixer = player.GetSound().UseOfflineMixer(kWaveFormat);

    KVString error;
    if (builtIn) {
        KVRect frame;
        KVRenderActionMovieClip* clip = nullptr;
        player.LoadMovieFromResource(frame, *builtIn, KVString(u"_______"), 0, &clip);
        if (!player.GetMovie(0) || frame.Width() <= 0) {
            std::cerr << "swfplay: the program has no built-in movie " << *builtIn << "\n";
            return 1;
        }
    } else if (!player.LoadMovieFile(KVString::FromUtf8(arguments.movie), 0, &error)) {
        std::cerr << "swfplay: " << error.ToUtf8() << "\n";
        return 1;
    }
    const KVRect& frame = player.GetFrameRect();
    int width = arguments.width ? arguments.width : std::max(frame.Width() / 20, 1);
    int height = arguments.height ? arguments.height : std::max(frame.Height() / 20, 1);
    player.SetViewRect(KVRect(0, 0, std::min(width, 8192), std::min(height, 8192)));

    if (arguments.scriptTimeout)
        player.GetRuntime().SetScriptTimeout(*arguments.scriptTimeout);

    const uint64_t period = static_cast<uint64_t>(std::max(player.GetFramePeriod(), 1));
    // The clock reads one frame period at the first frame, as the real player's does once its
    // first frame is due; the sound written with --wav still starts at that frame.
    for (long i = 0; i < arguments.frames; ++i) {
        for (const PointerAction& action : arguments.pointer)
            if (action.frame == i + 1)
                player.MouseEvent(action.x, action.y, action.kind);
        player.Tick(static_cast<uint64_t>(i + 1) * period, arguments.draw);
        // Stopped scripts are told as they happen; the movie plays on.
        for (const KVString& message : player.TakeScriptErrors()) {
            std::fflush(stdout);
            std::cerr << "swfplay: frame " << i + 1 << ": " << message.ToUtf8() << "\n";
        }
        if (!arguments.wav)
            mixer.ClearOutput();  // kept only for --wav
    }
    mixer.RenderUntil(static_cast<uint64_t>(arguments.frames) * period);
    std::fflush(stdout);

    int status = 0;
    if (arguments.png) {
        player.RedrawAll();
        if (!player.SavePNG(KVString::FromUtf8(*arguments.png), &error)) {
            std::cerr << "swfplay: " << error.ToUtf8() << "\n";
            status = 1;
        }
    }
    if (arguments.write) {
        std::error_code removeError;
        std::filesystem::remove(*arguments.write, removeError);
        KVRenderSWFFilter writer;
        writer.SaveFile(KVString::FromUtf8(*arguments.write), player.GetMovie(0), player.GetBackgroundColor(),
                        player.GetFrameRect(), player.GetFrameRate(), false, false);
        if (!std::filesystem::exists(*arguments.write)) {
            std::cerr << "swfplay: cannot write " << *arguments.write << "\n";
            status = 1;
        }
    }
    if (arguments.wav) {
        std::string wavError;
        if (!WriteWaveFile(*arguments.wav, kWaveFormat, mixer.GetOutput(), wavError)) {
            std::cerr << "swfplay: " << wavError << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace
} // namespace kvtools

int main(int argc, char** argv)
{
    try {
        return kvtools::Run(kvtools::ParseArguments(argc, argv));
    } catch (const kvtools::UsageError& e) {
        std::cerr << "swfplay: " << e.what() << "\n" << kvtools::kUsage;
        return 2;
    }
}
