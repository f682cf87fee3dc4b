// Conversions into caller buffers, on the platform's code-page tables.
#include "core/util/KVTextConversion.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/codepage/AnsiCodePage.h"
#include "platform/codepage/Utf8.h"

namespace {

template <typename Char, typename Text>
Char* Store(Char* destination, int capacity, const Text& text)
{
    if (!destination || capacity <= 0)
        return destination;
    destination[0] = 0;
    if (text.size() >= static_cast<size_t>(capacity))
        return destination;
    std::copy(text.begin(), text.end(), destination);
    destination[text.size()] = 0;
    return destination;
}

} // namespace

char16_t* AnsiToWide(char16_t* destination, const char* source, int capacity)
{
    if (!source)
        return nullptr;
    return Store(destination, capacity, kvp::AnsiToUtf16(source));
}

char* WideToAnsi(char* destination, const char16_t* source, int capacity)
{
    if (!source)
        return nullptr;
    return Store(destination, capacity, kvp::Utf16ToAnsi(source));
}

char16_t* Utf8ToWide(char16_t* destination, const char* source, int capacity)
{
    if (!source)
        return nullptr;
    return Store(destination, capacity, kvp::Utf8ToUtf16(source));
}

char* WideToUtf8(char* destination, const char16_t* source, int capacity)
{
    if (!source)
        return nullptr;
    return Store(destination, capacity, kvp::Utf16ToUtf8(source));
}
