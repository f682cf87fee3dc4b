// The server's resource metadata (METADATA-RESOURCE): which resources it offers.
#include "listing/rets/Metadata.h"

#include "listing/rets/HttpClient.h"
#include "listing/rets/RetsException.h"
#include "listing/rets/RetsReply.h"

namespace kvrets {

std::string MetadataResource::GetField(std::string_view name) const
{
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? std::string() : found->second;
}

Metadata Metadata::FromReply(const HttpReply& reply, const std::string& where)
{
    RequireHttpSuccess(reply, where);
    const XmlReply xml = ParseReplyXml(reply, where);
    RequireSuccess(ReadReplyStatus(xml, where), where);

    Metadata metadata;
    const int section = xml.Find("METADATA-RESOURCE");
    if (section < 0)
        return metadata;  // a server with no resources
    // COMPACT metadata always separates its fields with a tab.
    const CompactTable table = ReadCompactTable(xml, section, '\t', where);
    for (const auto& row : table.rows) {
        std::map<std::string, std::string, std::less<>> fields;
        for (std::size_t i = 0; i < row.size(); ++i)
            fields.emplace(table.columns[i], row[i]);
        metadata.m_resources.emplace_back(std::move(fields));
    }
    return metadata;
}

const MetadataResource* Metadata::GetResource(std::string_view resourceId) const
{
    for (const MetadataResource& resource : m_resources) {
        if (resource.GetResourceId() == resourceId)
            return &resource;
    }
    return nullptr;
}

} // namespace kvrets
