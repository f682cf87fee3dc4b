// The records of a Search reply, stepped through row by row and read by column name.
#include "listing/rets/SearchResultSet.h"

#include <algorithm>

#include "listing/rets/HttpClient.h"
#include "listing/rets/RetsException.h"
#include "listing/rets/RetsReply.h"

namespace kvrets {

SearchResultSet SearchResultSet::FromReply(const HttpReply& reply, const std::string& where)
{
    RequireHttpSuccess(reply, where);
    const XmlReply xml = ParseReplyXml(reply, where);
    const ReplyStatus status = ReadReplyStatus(xml, where);
    RequireSuccess(status, where, {kReplyNoRecordsFound});

    SearchResultSet result;
    const int countIndex = xml.Find("COUNT");
    if (countIndex >= 0) {
        const std::string records = xml.Elements()[static_cast<std::size_t>(countIndex)].Attribute("Records");
        const bool numeric = !records.empty() && records.size() <= 18 &&
                             std::all_of(records.begin(), records.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!numeric)
            throw RetsException(RetsException::Kind::Parse, where, "The reply's record COUNT is not a number.");
        result.m_count = std::stoll(records);
    }
    if (status.code == kReplyNoRecordsFound)
        return result;

    CompactTable table = ReadCompactTable(xml, 0, ReadDelimiter(xml, where), where);
    result.m_columns = std::move(table.columns);
    result.m_rows = std::move(table.rows);
    return result;
}

bool SearchResultSet::HasNext()
{
    if (m_next >= m_rows.size()) {
        m_next = m_rows.size() + 1;  // past the end: no current row
        return false;
    }
    ++m_next;
    return true;
}

std::string SearchResultSet::GetString(std::string_view column) const
{
    if (m_next == 0 || m_next > m_rows.size())
        throw RetsException(RetsException::Kind::Usage, "Search result", "There is no current row to read.");
    const auto found = std::find(m_columns.begin(), m_columns.end(), column);
    if (found == m_columns.end())
        throw RetsException(RetsException::Kind::Usage, "Search result",
                            "The result has no column \"" + std::string(column) + "\".");
    return m_rows[m_next - 1][static_cast<std::size_t>(found - m_columns.begin())];
}

} // namespace kvrets
