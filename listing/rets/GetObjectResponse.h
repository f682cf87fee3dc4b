// The objects of a GetObject reply, multipart or single, handed out one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "listing/rets/ObjectDescriptor.h"

namespace kvrets {

struct HttpReply;

class GetObjectResponse {
public:
    // Reads a multipart/related reply (one object a part), a single-object reply, or a RETS XML
    // reply (ReplyCode 20403: no objects). A part that is itself a RETS XML reply stands for an
    // object the server could not give and is left out. Throws RetsException (Reply, Parse).
    static GetObjectResponse FromReply(const HttpReply& reply, const std::string& where);

    // The next object in the server's order, or nullptr after the last. The response owns it.
    ObjectDescriptor* GetNextObject();

    std::size_t GetObjectCount() const { return m_objects.size(); }

private:
    std::vector<ObjectDescriptor> m_objects;
    std::size_t m_next = 0;
};

} // namespace kvrets
