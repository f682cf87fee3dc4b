// One object of a GetObject reply: its ids, content type, description and bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvrets {

class ObjectDescriptor {
public:
    ObjectDescriptor(int objectId, std::string contentId, std::string contentType, std::string description,
                     std::vector<std::uint8_t> data)
        : m_objectId(objectId),
          m_contentId(std::move(contentId)),
          m_contentType(std::move(contentType)),
          m_description(std::move(description)),
          m_data(std::move(data))
    {
    }

    int GetObjectId() const { return m_objectId; }
    // The resource entity the object belongs to (the listing id).
    const std::string& GetContentId() const { return m_contentId; }
    const std::string& GetContentType() const { return m_contentType; }
    // The Content-Description, in UTF-8.
    const std::string& GetDescription() const { return m_description; }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }

private:
    int m_objectId;
    std::string m_contentId;
    std::string m_contentType;
    std::string m_description;
    std::vector<std::uint8_t> m_data;
};

} // namespace kvrets
