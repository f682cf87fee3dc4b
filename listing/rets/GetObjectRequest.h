// A GetObject transaction's parameters: resource, object type and the entities whose objects are wanted.
#pragma once

#include <string>
#include <vector>

#include "listing/rets/Url.h"

namespace kvrets {

class GetObjectRequest {
public:
    GetObjectRequest(std::string resource, std::string type);

    // Asks for every object of the entity (ID "<entity>:*"). Throws RetsException (Value) when the
    // entity is not an id value, since ':' and ',' would change which objects are asked for.
    void AddAllObjects(const std::string& resourceEntity);

    // The request's query parameters; the objects come in the reply itself (Location 0).
    QueryParameters GetParameters() const;
    bool IsEmpty() const { return m_ids.empty(); }

private:
    std::string m_resource;
    std::string m_type;
    std::vector<std::string> m_ids;
};

} // namespace kvrets
