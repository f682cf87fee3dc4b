// The server's resource metadata (METADATA-RESOURCE): which resources it offers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvrets {

struct HttpReply;

class MetadataResource {
public:
    explicit MetadataResource(std::map<std::string, std::string, std::less<>> fields) : m_fields(std::move(fields)) {}

    std::string GetResourceId() const { return GetField("ResourceID"); }
    std::string GetStandardName() const { return GetField("StandardName"); }
    // A field of the resource's metadata row, or empty.
    std::string GetField(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> m_fields;
};

class Metadata {
public:
    // Reads a COMPACT METADATA-RESOURCE reply. Throws RetsException (Reply, Parse).
    static Metadata FromReply(const HttpReply& reply, const std::string& where);

    // The resource whose ResourceID is the name, or nullptr.
    const MetadataResource* GetResource(std::string_view resourceId) const;
    const std::vector<MetadataResource>& GetResources() const { return m_resources; }

private:
    std::vector<MetadataResource> m_resources;
};

} // namespace kvrets
