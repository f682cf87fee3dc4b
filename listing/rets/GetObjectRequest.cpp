// A GetObject transaction's parameters: resource, object type and the entities whose objects are wanted.
#include "listing/rets/GetObjectRequest.h"

#include "listing/rets/DmqlQuery.h"

namespace kvrets {

GetObjectRequest::GetObjectRequest(std::string resource, std::string type)
    : m_resource(std::move(resource)), m_type(std::move(type))
{
}

void GetObjectRequest::AddAllObjects(const std::string& resourceEntity)
{
    RequireIdValue(resourceEntity, "object entity id");
    m_ids.push_back(resourceEntity + ":*");
}

QueryParameters GetObjectRequest::GetParameters() const
{
    std::string id;
    for (const std::string& one : m_ids)
        id += (id.empty() ? "" : ",") + one;
    return {{"Resource", m_resource}, {"Type", m_type}, {"ID", id}, {"Location", "0"}};
}

} // namespace kvrets
