// What every RETS reply shares: the RETS root with its ReplyCode, COMPACT tables, HTTP status checks.
#pragma once

#include <string>
#include <vector>

#include "listing/rets/HttpClient.h"
#include "listing/rets/XmlReply.h"

namespace kvrets {

// ReplyCode of a successful request, and of a search that found nothing.
constexpr int kReplySuccess = 0;
constexpr int kReplyNoRecordsFound = 20201;
constexpr int kReplyNoObjectFound = 20403;

struct ReplyStatus {
    int code = 0;
    std::string text;
};

struct CompactTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The body of an XML reply parsed in the character set its Content-Type names.
XmlReply ParseReplyXml(const HttpReply& reply, const std::string& where);

// The ReplyCode and ReplyText of the RETS root element; throws RetsException (Parse) without them.
ReplyStatus ReadReplyStatus(const XmlReply& xml, const std::string& where);

// Throws RetsException (Reply) for a ReplyCode other than success and the codes allowed here.
void RequireSuccess(const ReplyStatus& status, const std::string& where, std::vector<int> alsoAllowed = {});

// For an HTTP status other than 200: throws RetsException (Reply) when the body is a RETS reply
// with an error code, RetsException (Http) otherwise.
void RequireHttpSuccess(const HttpReply& reply, const std::string& where);

// The delimiter of a COMPACT reply: the DELIMITER element's two hex digits, a tab when absent.
char ReadDelimiter(const XmlReply& xml, const std::string& where);

// The COLUMNS and DATA children of the element at `parent`. Throws RetsException (Parse) for
// fields not framed by the delimiter, DATA without COLUMNS, or a row whose field count differs.
CompactTable ReadCompactTable(const XmlReply& xml, int parent, char delimiter, const std::string& where);

} // namespace kvrets
