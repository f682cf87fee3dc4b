// Splits a multipart body (RFC 2046) into its parts' headers and bytes.
#include "listing/rets/MultipartReader.h"

#include "listing/rets/RetsException.h"

namespace kvrets {
namespace {

// A part needs a handful of headers; far more means the reply is not what it claims.
constexpr std::size_t kMaxPartHeaders = 100;

[[noreturn]] void Fail(const std::string& where, const std::string& message)
{
    throw RetsException(RetsException::Kind::Parse, where, message);
}

// True when the delimiter ending at `after` is a whole delimiter line, not the start of a longer text.
bool EndsDelimiter(std::string_view body, std::size_t after)
{
    if (after >= body.size())
        return true;
    const char c = body[after];
    return c == '\r' || c == '\n' || c == '-' || c == ' ' || c == '\t';
}

// Where the delimiter line "--boundary" next starts at the beginning of a line, at or after `from`.
std::size_t FindDelimiter(std::string_view body, std::string_view delimiter, std::size_t from)
{
    std::size_t position = from;
    while ((position = body.find(delimiter, position)) != std::string_view::npos) {
        const bool lineStart = position == 0 || body[position - 1] == '\n';
        if (lineStart && EndsDelimiter(body, position + delimiter.size()))
            return position;
        ++position;
    }
    return std::string_view::npos;
}

// Moves past the rest of the line; npos when the line has no end.
std::size_t NextLine(std::string_view body, std::size_t from)
{
    const std::size_t end = body.find('\n', from);
    return end == std::string_view::npos ? end : end + 1;
}

} // namespace

std::vector<MultipartPart> MultipartReader::Split(std::string_view body, const std::string& boundary,
                                                  const std::string& where)
{
    if (boundary.empty() || boundary.size() > 70)
        Fail(where, "The multipart reply has no usable boundary.");
    const std::string delimiter = "--" + boundary;

    std::vector<MultipartPart> parts;
    std::size_t position = FindDelimiter(body, delimiter, 0);
    if (position == std::string_view::npos)
        Fail(where, "The multipart reply holds no part.");
    while (true) {
        position += delimiter.size();
        if (body.substr(position, 2) == "--")
            return parts;  // the closing delimiter; what follows is epilogue
        position = NextLine(body, position);  // transport padding up to the line end
        if (position == std::string_view::npos)
            Fail(where, "The multipart reply ended inside a boundary line.");

        MultipartPart part;
        while (true) {
            const std::size_t lineEnd = body.find('\n', position);
            if (lineEnd == std::string_view::npos)
                Fail(where, "The multipart reply ended inside a part's headers.");
            std::string_view line = body.substr(position, lineEnd - position);
            position = lineEnd + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty())
                break;
            if (part.headers.Size() >= kMaxPartHeaders || !part.headers.AddLine(line))
                Fail(where, "Part " + std::to_string(parts.size() + 1) + " of the multipart reply has broken headers.");
        }

        const std::size_t next = FindDelimiter(body, delimiter, position);
        if (next == std::string_view::npos)
            Fail(where, "The multipart reply ended before its closing boundary.");
        std::size_t end = next - 1;  // the line break before the delimiter belongs to it
        if (end > position && body[end - 1] == '\r')
            --end;
        part.body = body.substr(position, end > position ? end - position : 0);
        parts.push_back(std::move(part));
        position = next;
    }
}

} // namespace kvrets
