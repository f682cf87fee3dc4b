// Reading, writing and the text form of the per-user settings file.
#include "platform/profile/Profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kvp {

namespace {

constexpr std::string_view kMaker = "Korvent";
constexpr std::uintmax_t kMaxFileSize = 64u << 20;
constexpr std::string_view kHeader =
    "; Per-user settings, written by the program. Values are int:, str: or bin: (hex).\n";

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Names and texts are written on one line: '%', line breaks, other controls and the
// characters that would end a name become %XX.
std::string Escape(std::string_view text, std::string_view special)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%' || special.find(c) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::string EncodeValue(const Profile::Value& value)
{
    if (const auto* number = std::get_if<int32_t>(&value))
        return "int:" + std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return "str:" + Escape(*text, {});
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "bin:";
    for (uint8_t byte : std::get<Profile::Bytes>(value)) {
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 15]);
    }
    return out;
}

std::optional<Profile::Value> DecodeValue(std::string_view text)
{
    const std::string_view body = text.substr(std::min<size_t>(4, text.size()));
    if (text.starts_with("int:")) {
        int32_t number = 0;
        const auto result = std::from_chars(body.data(), body.data() + body.size(), number);
        if (result.ec != std::errc() || result.ptr != body.data() + body.size())
            return std::nullopt;
        return Profile::Value(number);
    }
    if (text.starts_with("str:")) {
        std::optional<std::string> value = Unescape(body);
        if (!value)
            return std::nullopt;
        return Profile::Value(std::move(*value));
    }
    if (text.starts_with("bin:")) {
        if (body.size() % 2 != 0)
            return std::nullopt;
        Profile::Bytes bytes;
        bytes.reserve(body.size() / 2);
        for (size_t i = 0; i < body.size(); i += 2) {
            const int high = HexDigit(body[i]);
            const int low = HexDigit(body[i + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        return Profile::Value(std::move(bytes));
    }
    return std::nullopt;
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

} // namespace

bool Profile::NoCase::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

std::filesystem::path Profile::DefaultPath(std::string_view application)
{
    std::filesystem::path config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : "/tmp";
        }
        config = std::filesystem::path(home) / ".config";
    }
    return config / kMaker / (std::string(application) + ".conf");
}

Profile::Profile(std::filesystem::path file) : m_path(std::move(file))
{
    Load();
}

std::string Profile::LoadError() const
{
    std::lock_guard lock(m_mutex);
    return m_loadError;
}

std::string Profile::WriteError() const
{
    std::lock_guard lock(m_mutex);
    return m_writeError;
}

void Profile::Load()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(m_path, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory)
            m_loadError = m_path.string() + ": " + error.message();
        return;
    }
    if (size > kMaxFileSize) {
        m_loadError = m_path.string() + ": the settings file is too large to be read";
        m_keepDamagedCopy = true;
        return;
    }
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        m_loadError = m_path.string() + ": the settings file cannot be opened";
        return;
    }

    Section* current = nullptr;
    std::string line;
    int number = 0;
    int damaged = 0;
    int firstDamaged = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        bool ok = false;
        if (line[0] == '[') {
            if (line.back() == ']') {
                if (std::optional<std::string> name = Unescape(std::string_view(line).substr(1, line.size() - 2))) {
                    current = &m_sections[*name];
                    ok = true;
                }
            }
        } else if (const size_t equals = line.find('='); equals != std::string::npos && current) {
            std::optional<std::string> name = Unescape(std::string_view(line).substr(0, equals));
            std::optional<Value> value = DecodeValue(std::string_view(line).substr(equals + 1));
            if (name && value) {
                (*current)[*name] = std::move(*value);
                ok = true;
            }
        }
        if (!ok && damaged++ == 0)
            firstDamaged = number;
    }
    if (damaged > 0) {
        m_loadError = m_path.string() + ": " + std::to_string(damaged) +
                      " damaged line(s) ignored, the first at line " + std::to_string(firstDamaged);
        m_keepDamagedCopy = true;
    }
}

const Profile::Value* Profile::Find(std::string_view section, std::string_view entry) const
{
    const auto s = m_sections.find(std::string(section));
    if (s == m_sections.end())
        return nullptr;
    const auto e = s->second.find(std::string(entry));
    return e == s->second.end() ? nullptr : &e->second;
}

int32_t Profile::GetInt(std::string_view section, std::string_view entry, int32_t defaultValue) const
{
    std::lock_guard lock(m_mutex);
    const Value* value = Find(section, entry);
    const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string Profile::GetString(std::string_view section, std::string_view entry,
                               std::string_view defaultValue) const
{
    std::lock_guard lock(m_mutex);
    const Value* value = Find(section, entry);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

std::optional<Profile::Bytes> Profile::GetBinary(std::string_view section, std::string_view entry) const
{
    std::lock_guard lock(m_mutex);
    const Value* value = Find(section, entry);
    const auto* bytes = value ? std::get_if<Bytes>(value) : nullptr;
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

bool Profile::WriteInt(std::string_view section, std::string_view entry, int32_t value)
{
    return Write(section, entry, Value(value));
}

bool Profile::WriteString(std::string_view section, std::string_view entry, std::string_view value)
{
    return Write(section, entry, Value(std::string(value)));
}

bool Profile::WriteBinary(std::string_view section, std::string_view entry, const Bytes& value)
{
    return Write(section, entry, Value(value));
}

bool Profile::Write(std::string_view section, std::string_view entry, Value value)
{
    std::lock_guard lock(m_mutex);
    m_sections[std::string(section)][std::string(entry)] = std::move(value);
    return Save();
}

bool Profile::DeleteEntry(std::string_view section, std::string_view entry)
{
    std::lock_guard lock(m_mutex);
    const auto s = m_sections.find(std::string(section));
    if (s == m_sections.end() || s->second.erase(std::string(entry)) == 0)
        return true;
    return Save();
}

bool Profile::DeleteSection(std::string_view section)
{
    std::lock_guard lock(m_mutex);
    if (m_sections.erase(std::string(section)) == 0)
        return true;
    return Save();
}

bool Profile::Save()
{
    std::ostringstream text;
    text << kHeader;
    for (const auto& [name, entries] : m_sections) {
        text << '\n' << '[' << Escape(name, "]") << "]\n";
        for (const auto& [entry, value] : entries)
            text << Escape(entry, "=[;#") << '=' << EncodeValue(value) << '\n';
    }
    const std::string bytes = text.str();

    std::error_code error;
    const std::filesystem::path folder = m_path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            m_writeError = folder.string() + ": " + error.message();
            return false;
        }
    }

    // A file that could not be read whole is kept beside the new one, so nothing is lost.
    if (m_keepDamagedCopy) {
        std::filesystem::path copy = m_path;
        copy += ".damaged";
        std::filesystem::copy_file(m_path, copy, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            m_writeError = copy.string() + ": " + error.message();
            return false;
        }
        std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
        m_keepDamagedCopy = false;
    }

    // Written beside the file and renamed over it: a reader sees the old or the new file whole.
    std::string temporary = m_path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        m_writeError = m_path.string() + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = fchmod(fd, 0600) == 0;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    const int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), m_path.c_str()) == 0) {
        m_writeError.clear();
        return true;
    }
    m_writeError = m_path.string() + ": " + ErrnoText(ok ? errno : savedErrno);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace kvp
