// A Search transaction's parameters: resource, class, DMQL2 query and the reply's options.
#include "listing/rets/SearchRequest.h"

namespace kvrets {

SearchRequest::SearchRequest(std::string searchType, std::string searchClass, std::string query)
    : m_searchType(std::move(searchType)), m_searchClass(std::move(searchClass)), m_query(std::move(query))
{
}

QueryParameters SearchRequest::GetParameters() const
{
    QueryParameters parameters = {
        {"SearchType", m_searchType},
        {"Class", m_searchClass},
        {"Query", m_query},
        {"QueryType", "DMQL2"},
        {"Format", m_format == Format::Compact ? "COMPACT" : "COMPACT-DECODED"},
        {"StandardNames", m_standardNames ? "1" : "0"},
    };
    switch (m_countType) {
    case CountType::ResultsOnly: parameters.emplace_back("Count", "0"); break;
    case CountType::CountAndResults: parameters.emplace_back("Count", "1"); break;
    case CountType::CountOnly: parameters.emplace_back("Count", "2"); break;
    }
    if (m_limit)
        parameters.emplace_back("Limit", std::to_string(*m_limit));
    return parameters;
}

} // namespace kvrets
