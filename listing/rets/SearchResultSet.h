// The records of a Search reply, stepped through row by row and read by column name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvrets {

struct HttpReply;

class SearchResultSet {
public:
    // Reads a COMPACT or COMPACT-DECODED reply; ReplyCode 20201 gives an empty set.
    // Throws RetsException (Reply, Parse) for an error code or a malformed reply.
    static SearchResultSet FromReply(const HttpReply& reply, const std::string& where);

    // Steps to the next row; false when there is none (the first call steps to the first row).
    bool HasNext();

    // The text of the column in the current row. Throws RetsException (Usage) when the result
    // has no such column or no current row.
    std::string GetString(std::string_view column) const;

    const std::vector<std::string>& GetColumns() const { return m_columns; }
    // The record count the server reported (Count 1 or 2), or -1 when it sent none.
    long long GetCount() const { return m_count; }

private:
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    std::size_t m_next = 0;  // the current row is m_next - 1
    long long m_count = -1;
};

} // namespace kvrets
