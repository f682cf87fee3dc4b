// The objects of a GetObject reply, multipart or single, handed out one at a time.
#include "listing/rets/GetObjectResponse.h"

#include <algorithm>

#include "listing/rets/Charset.h"
#include "listing/rets/HttpClient.h"
#include "listing/rets/MultipartReader.h"
#include "listing/rets/RetsException.h"
#include "listing/rets/RetsReply.h"

namespace kvrets {
namespace {

bool IsXmlType(const std::string& mediaType)
{
    return mediaType == "text/xml" || mediaType == "application/xml";
}

// The Object-ID header as a number; the object's place in the reply when the header is missing.
int ReadObjectId(const HeaderList& headers, std::size_t place, const std::string& where)
{
    const std::string text = headers.Get("Object-ID");
    if (text.empty())
        return static_cast<int>(place);
    const bool numeric =
        text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric)
        throw RetsException(RetsException::Kind::Parse, where,
                            "Object " + std::to_string(place) + " of the reply has an Object-ID that is not a number.");
    return std::stoi(text);
}

ObjectDescriptor MakeObject(const HeaderList& headers, std::string_view bytes, std::size_t place,
                            const std::string& where)
{
    return ObjectDescriptor(ReadObjectId(headers, place, where), HeaderTextToUtf8(headers.Get("Content-ID")),
                            ContentType::Parse(headers.Get("Content-Type")).mediaType,
                            HeaderTextToUtf8(headers.Get("Content-Description")),
                            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

GetObjectResponse GetObjectResponse::FromReply(const HttpReply& reply, const std::string& where)
{
    RequireHttpSuccess(reply, where);
    GetObjectResponse response;
    const ContentType type = ContentType::Parse(reply.headers.Get("Content-Type"));

    if (IsXmlType(type.mediaType)) {
        const XmlReply xml = ParseReplyXml(reply, where);
        RequireSuccess(ReadReplyStatus(xml, where), where, {kReplyNoObjectFound});
        return response;
    }

    if (type.mediaType.starts_with("multipart/")) {
        const std::vector<MultipartPart> parts = MultipartReader::Split(reply.body, type.Parameter("boundary"), where);
        std::size_t place = 0;
        for (const MultipartPart& part : parts) {
            ++place;
            if (IsXmlType(ContentType::Parse(part.headers.Get("Content-Type")).mediaType))
                continue;
            response.m_objects.push_back(MakeObject(part.headers, part.body, place, where));
        }
        return response;
    }

    response.m_objects.push_back(MakeObject(reply.headers, reply.body, 1, where));
    return response;
}

ObjectDescriptor* GetObjectResponse::GetNextObject()
{
    if (m_next >= m_objects.size())
        return nullptr;
    return &m_objects[m_next++];
}

} // namespace kvrets
