// Base64 with the URL- and file-name-safe alphabet and '=' padding, over inverted UTF-8 bytes.
#include "core/util/KVRequestText.h"

#include <string>

#include "core/util/KVBase64Url.h"

KVString EncodeRequestText(const KVString& text)
{
    std::string bytes = text.ToUtf8();
    for (char& b : bytes)
        b = static_cast<char>(~static_cast<unsigned char>(b));
    const std::u16string out = EncodeBase64Url(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return KVString(out.data(), static_cast<int>(out.size()));
}

KVString DecodeRequestText(const KVString& text)
{
    if (text.IsEmpty())
        return KVString();
    std::optional<std::vector<uint8_t>> decoded = DecodeBase64Url(text.View());
    if (!decoded)
        return KVString();
    std::string bytes;
    for (uint8_t b : *decoded)
        bytes.push_back(static_cast<char>(~b));
    return KVString::FromUtf8(bytes);
}
