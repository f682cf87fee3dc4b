// A Search transaction's parameters: resource, class, DMQL2 query and the reply's options.
#pragma once

#include <optional>
#include <string>

#include "listing/rets/Url.h"

namespace kvrets {

class SearchRequest {
public:
    enum class Format { Compact, CompactDecoded };
    enum class CountType { ResultsOnly, CountAndResults, CountOnly };

    // The query is sent as it stands: build it with FormatQuery when it holds typed values.
    SearchRequest(std::string searchType, std::string searchClass, std::string query);

    void SetStandardNames(bool standardNames) { m_standardNames = standardNames; }
    void SetFormat(Format format) { m_format = format; }
    void SetCountType(CountType countType) { m_countType = countType; }
    // The most records the server should return; without one the server's own limit applies.
    void SetLimit(std::optional<unsigned> limit) { m_limit = limit; }

    // The request's query parameters, in the order they are sent.
    QueryParameters GetParameters() const;

private:
    std::string m_searchType;
    std::string m_searchClass;
    std::string m_query;
    bool m_standardNames = false;
    Format m_format = Format::CompactDecoded;
    CountType m_countType = CountType::ResultsOnly;
    std::optional<unsigned> m_limit;
};

} // namespace kvrets
