// Reads the line-based manifest of a theme builder movie.
#include "tools/themebuilder/ThemeManifest.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>

namespace kvtools {
namespace {

constexpr int kMaxFrames = 16000;
constexpr int kMaxDepth = 16000;

class ManifestReader {
public:
    ManifestReader(const std::filesystem::path& path, ThemeManifest& out) : m_path(path), m_out(out) {}

    bool Read(std::string& error)
    {
        std::ifstream in(m_path);
        if (!in) {
            error = m_path.string() + ": cannot be read";
            return false;
        }
        m_out.folder = m_path.parent_path();
        std::string line;
        while (std::getline(in, line)) {
            ++m_line;
            if (!ReadLine(line)) {
                error = m_path.string() + ":" + std::to_string(m_line) + ": " + m_message;
                return false;
            }
        }
        if (m_symbol) {
            error = m_path.string() + ":" + std::to_string(m_symbol->line) + ": symbol '" + m_symbol->name +
                    "' has no 'end'";
            return false;
        }
        return true;
    }

private:
    bool Fail(const std::string& message)
    {
        m_message = message;
        return false;
    }

    static bool ToInt(const std::string& text, int low, int high, int& out)
    {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end && out >= low && out <= high;
    }

    static bool ToDouble(const std::string& text, double& out)
    {
        std::istringstream in(text);
        in >> out;
        return !in.fail() && in.eof();
    }

    // The rest of the line after `count` words, for scripts.
    static std::string Rest(const std::string& line, int count)
    {
        size_t pos = 0;
        for (int i = 0; i < count; ++i) {
            pos = line.find_first_not_of(" \t", pos);
            pos = line.find_first_of(" \t", pos);
            if (pos == std::string::npos)
                return {};
        }
        pos = line.find_first_not_of(" \t", pos);
        return pos == std::string::npos ? std::string() : line.substr(pos);
    }

    bool Frame(const std::string& text, int& frame)
    {
        if (!ToInt(text, 1, m_symbol->frames, frame))
            return Fail("frame '" + text + "' is outside the symbol's " + std::to_string(m_symbol->frames) +
                        " frames");
        return true;
    }

    bool ReadMovie(const std::vector<std::string>& words)
    {
        for (size_t i = 1; i + 1 < words.size(); i += 2) {
            const std::string& key = words[i];
            const std::string& value = words[i + 1];
            int number = 0;
            if (key == "width" && ToInt(value, 1, 8191, number))
                m_out.width = number;
            else if (key == "height" && ToInt(value, 1, 8191, number))
                m_out.height = number;
            else if (key == "fps" && ToDouble(value, m_out.fps) && m_out.fps >= 1 && m_out.fps <= 120)
                continue;
            else if (key == "background" && value.size() == 6 &&
                     std::from_chars(value.data(), value.data() + 6, m_out.background, 16).ptr == value.data() + 6)
                m_out.hasBackground = true;
            else
                return Fail("bad movie setting '" + key + " " + value + "'");
        }
        if (words.size() % 2 == 0)
            return Fail("a movie setting has no value");
        return true;
    }

    bool ReadSymbolLine(const std::vector<std::string>& words, const std::string& line)
    {
        const std::string& key = words[0];
        if (key == "end") {
            m_out.symbols.push_back(std::move(*m_symbol));
            m_symbol.reset();
            return true;
        }
        if (key == "frames" && words.size() == 2) {
            if (!ToInt(words[1], 1, kMaxFrames, m_symbol->frames))
                return Fail("bad frame count '" + words[1] + "'");
            return true;
        }
        if (key == "class" && words.size() == 2) {
            m_symbol->className = words[1];
            return true;
        }
        if (key == "label" && words.size() == 3) {
            ManifestLabel label;
            label.text = words[2];
            return Frame(words[1], label.frame) && (m_symbol->labels.push_back(label), true);
        }
        if (key == "script" && words.size() >= 3) {
            ManifestFrameScript script;
            script.source = Rest(line, 2);
            return Frame(words[1], script.frame) && (m_symbol->scripts.push_back(script), true);
        }
        if (key == "place" && words.size() == 7) {
            ManifestPlacement place;
            place.character = words[2] == "-" ? std::string() : words[2];
            place.instance = words[3];
            if (!Frame(words[1], place.frame) || !ToInt(words[4], 1, kMaxDepth, place.depth) ||
                !ToDouble(words[5], place.x) || !ToDouble(words[6], place.y))
                return Fail("bad placement: frame, depth 1-16000 and x y in pixels expected");
            m_symbol->placements.push_back(place);
            return true;
        }
        return Fail("unknown symbol line '" + key + "'");
    }

    bool ReadLine(const std::string& line)
    {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            return true;
        if (m_symbol)
            return ReadSymbolLine(words, line);
        const std::string& key = words[0];
        if (key == "movie")
            return ReadMovie(words);
        if (key == "classpath" && words.size() == 2) {
            m_out.classPath.push_back(m_out.folder / words[1]);
            return true;
        }
        if (key == "classes" && words.size() >= 2) {
            m_out.classes.insert(m_out.classes.end(), words.begin() + 1, words.end());
            return true;
        }
        if (key == "initsprite" && words.size() == 3) {
            m_out.initSprites.push_back({words[1], m_out.folder / words[2]});
            return true;
        }
        if (key == "main" && words.size() == 2) {
            m_out.mainScript = m_out.folder / words[1];
            return true;
        }
        if (key == "symbol" && (words.size() == 2 || (words.size() == 3 && words[2] == "export"))) {
            m_symbol = std::make_unique<ManifestSymbol>();
            m_symbol->name = words[1];
            m_symbol->exported = words.size() == 3;
            m_symbol->line = m_line;
            return true;
        }
        return Fail("unknown line '" + key + "'");
    }

    std::filesystem::path m_path;
    ThemeManifest& m_out;
    std::unique_ptr<ManifestSymbol> m_symbol;
    std::string m_message;
    int m_line = 0;
};

} // namespace

bool ReadThemeManifest(const std::filesystem::path& path, ThemeManifest& out, std::string& error)
{
    out = ThemeManifest();
    return ManifestReader(path, out).Read(error);
}

} // namespace kvtools
