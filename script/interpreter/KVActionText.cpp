// Texts of action records as the movie's version reads them.
#include "script/interpreter/KVActionText.h"

#include <string>

#include "platform/codepage/AnsiCodePage.h"

KVString DecodeActionText(std::string_view bytes, int swfVersion)
{
    if (swfVersion >= 6)
        return KVString::FromUtf8(bytes);
    const std::u16string wide = kvp::AnsiToUtf16(bytes);
    return KVString(wide.data(), static_cast<int>(wide.size()));
}
