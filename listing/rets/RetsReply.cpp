// What every RETS reply shares: the RETS root with its ReplyCode, COMPACT tables, HTTP status checks.
#include "listing/rets/RetsReply.h"

#include <algorithm>

#include "core/util/KVHexDigit.h"
#include "listing/rets/RetsException.h"

namespace kvrets {
namespace {

// "\tA\tB\t" gives A and B: each field is framed by the delimiter on both sides.
bool SplitFields(const std::string& text, char delimiter, std::vector<std::string>& fields)
{
    fields.clear();
    if (text.size() < 2 || text.front() != delimiter || text.back() != delimiter)
        return false;
    std::size_t start = 1;
    while (start < text.size()) {
        const std::size_t end = text.find(delimiter, start);
        fields.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return true;
}

// A short, printable excerpt of server text for a report.
std::string Excerpt(const std::string& text)
{
    constexpr std::size_t kMax = 80;
    std::string out;
    for (char c : text.substr(0, kMax))
        out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    if (text.size() > kMax)
        out += "...";
    return out;
}

} // namespace

XmlReply ParseReplyXml(const HttpReply& reply, const std::string& where)
{
    const ContentType type = ContentType::Parse(reply.headers.Get("Content-Type"));
    return XmlReply::Parse(reply.body, type.Parameter("charset"), where);
}

ReplyStatus ReadReplyStatus(const XmlReply& xml, const std::string& where)
{
    const XmlElement& root = xml.Root();
    if (root.name != "RETS")
        throw RetsException(RetsException::Kind::Parse, where, "The server's reply is not a RETS reply.",
                            "root element " + Excerpt(root.name));
    bool found = false;
    const std::string code = root.Attribute("ReplyCode", &found);
    const bool numeric = !code.empty() && code.size() <= 9 &&
                         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!found || !numeric)
        throw RetsException(RetsException::Kind::Parse, where, "The server's reply has no valid ReplyCode.",
                            found ? "ReplyCode \"" + Excerpt(code) + "\"" : std::string());
    return ReplyStatus{std::stoi(code), root.Attribute("ReplyText")};
}

void RequireSuccess(const ReplyStatus& status, const std::string& where, std::vector<int> alsoAllowed)
{
    if (status.code == kReplySuccess ||
        std::find(alsoAllowed.begin(), alsoAllowed.end(), status.code) != alsoAllowed.end())
        return;
    throw RetsException(RetsException::Kind::Reply, where,
                        "The server refused the request with RETS reply code " + std::to_string(status.code) + ".",
                        status.text, status.code);
}

void RequireHttpSuccess(const HttpReply& reply, const std::string& where)
{
    if (reply.status == 200)
        return;
    try {
        const XmlReply xml = ParseReplyXml(reply, where);
        const ReplyStatus status = ReadReplyStatus(xml, where);
        RequireSuccess(status, where);
    } catch (const RetsException& error) {
        if (error.GetKind() == RetsException::Kind::Reply)
            throw;
    }
    throw RetsException(RetsException::Kind::Http, where,
                        "The server answered with HTTP status " + std::to_string(reply.status) + ".", {},
                        static_cast<int>(reply.status));
}

char ReadDelimiter(const XmlReply& xml, const std::string& where)
{
    const int index = xml.Find("DELIMITER");
    if (index < 0)
        return '\t';
    const std::string value = xml.Elements()[static_cast<std::size_t>(index)].Attribute("value");
    const int high = value.size() == 2 ? HexDigitValue(value[0]) : -1;
    const int low = value.size() == 2 ? HexDigitValue(value[1]) : -1;
    const int code = high * 16 + low;
    if (high < 0 || low < 0 || code == 0 || code >= 0x80)
        throw RetsException(RetsException::Kind::Parse, where, "The reply's DELIMITER is not valid.",
                            "value \"" + Excerpt(value) + "\"");
    return static_cast<char>(code);
}

CompactTable ReadCompactTable(const XmlReply& xml, int parent, char delimiter, const std::string& where)
{
    CompactTable table;
    const auto& elements = xml.Elements();
    const int childDepth = elements[static_cast<std::size_t>(parent)].depth + 1;
    bool haveColumns = false;
    std::vector<std::string> fields;
    for (std::size_t i = static_cast<std::size_t>(parent) + 1; i < elements.size(); ++i) {
        const XmlElement& element = elements[i];
        if (element.depth < childDepth)
            break;
        if (element.depth != childDepth)
            continue;
        if (element.name == "COLUMNS" && !haveColumns) {
            if (!SplitFields(element.text, delimiter, fields))
                throw RetsException(RetsException::Kind::Parse, where,
                                    "The reply's COLUMNS are not framed by the delimiter.",
                                    "COLUMNS \"" + Excerpt(element.text) + "\"");
            table.columns = fields;
            haveColumns = true;
        } else if (element.name == "DATA") {
            const std::size_t row = table.rows.size() + 1;
            if (!haveColumns)
                throw RetsException(RetsException::Kind::Parse, where, "The reply has DATA before its COLUMNS.");
            if (!SplitFields(element.text, delimiter, fields))
                throw RetsException(RetsException::Kind::Parse, where,
                                    "Row " + std::to_string(row) + " of the reply is not framed by the delimiter.");
            if (fields.size() != table.columns.size())
                throw RetsException(RetsException::Kind::Parse, where,
                                    "Row " + std::to_string(row) + " of the reply has " +
                                        std::to_string(fields.size()) + " fields for " +
                                        std::to_string(table.columns.size()) + " columns.");
            table.rows.push_back(fields);
        }
    }
    return table;
}

} // namespace kvrets
