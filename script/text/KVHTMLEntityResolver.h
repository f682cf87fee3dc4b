// Character entities of text-field HTML and the colour names its attributes may use: two constant
// tables and the lookups over them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class KVHTMLEntityResolver {
public:
    // At an "&": the characters the entity takes (";" included) and its character, or 0.
    static int ResolveEntity(std::u16string_view text, char16_t& character);
    // The named entity's character, looked up exactly (after normalisation by ResolveEntity).
    static std::optional<char16_t> FindNamedEntity(std::u16string_view name);
    // The value of a lower-case colour name; values from 0x80000000 name a system colour.
    static std::optional<uint32_t> FindColorName(std::u16string_view lowerName);
    // The RGB (0xRRGGBB) of a system colour by index, from the platform's default scheme.
    static uint32_t GetSystemColor(uint32_t index);
    static constexpr int kEntityCount = 101;
};

// Character classes of the reader.
inline bool IsHTMLSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

inline bool IsHTMLLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsHTMLDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Letters, digits and "-", ":", "_", "." continue a tag or attribute name.
inline bool IsHTMLNameChar(char16_t c)
{
    return IsHTMLLetter(c) || IsHTMLDigit(c) || c == u'-' || c == u':' || c == u'_' || c == u'.';
}
