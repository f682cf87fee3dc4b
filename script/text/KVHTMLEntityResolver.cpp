// The entity and colour-name tables (constant data) and entity resolution.
#include "script/text/KVHTMLEntityResolver.h"

#include <algorithm>
#include <array>

namespace {

struct NamedEntity {
    std::u16string_view name;
    char16_t character;
};

// The markup entities and the Latin-1 set, code points 160 to 255 in order.
constexpr NamedEntity kEntities[] = {
    {u"quot", 34}, {u"amp", 38}, {u"apos", 39}, {u"lt", 60}, {u"gt", 62},
    {u"nbsp", 160}, {u"iexcl", 161}, {u"cent", 162}, {u"pound", 163}, {u"curren", 164}, {u"yen", 165},
    {u"brvbar", 166}, {u"sect", 167}, {u"uml", 168}, {u"copy", 169}, {u"ordf", 170}, {u"laquo", 171},
    {u"not", 172}, {u"shy", 173}, {u"reg", 174}, {u"macr", 175}, {u"deg", 176}, {u"plusmn", 177},
    {u"sup2", 178}, {u"sup3", 179}, {u"acute", 180}, {u"micro", 181}, {u"para", 182}, {u"middot", 183},
    {u"cedil", 184}, {u"sup1", 185}, {u"ordm", 186}, {u"raquo", 187}, {u"frac14", 188}, {u"frac12", 189},
    {u"frac34", 190}, {u"iquest", 191}, {u"Agrave", 192}, {u"Aacute", 193}, {u"Acirc", 194},
    {u"Atilde", 195}, {u"Auml", 196}, {u"Aring", 197}, {u"AElig", 198}, {u"Ccedil", 199},
    {u"Egrave", 200}, {u"Eacute", 201}, {u"Ecirc", 202}, {u"Euml", 203}, {u"Igrave", 204},
    {u"Iacute", 205}, {u"Icirc", 206}, {u"Iuml", 207}, {u"ETH", 208}, {u"Ntilde", 209}, {u"Ograve", 210},
    {u"Oacute", 211}, {u"Ocirc", 212}, {u"Otilde", 213}, {u"Ouml", 214}, {u"times", 215},
    {u"Oslash", 216}, {u"Ugrave", 217}, {u"Uacute", 218}, {u"Ucirc", 219}, {u"Uuml", 220},
    {u"Yacute", 221}, {u"THORN", 222}, {u"szlig", 223}, {u"agrave", 224}, {u"aacute", 225},
    {u"acirc", 226}, {u"atilde", 227}, {u"auml", 228}, {u"aring", 229}, {u"aelig", 230},
    {u"ccedil", 231}, {u"egrave", 232}, {u"eacute", 233}, {u"ecirc", 234}, {u"euml", 235},
    {u"igrave", 236}, {u"iacute", 237}, {u"icirc", 238}, {u"iuml", 239}, {u"eth", 240}, {u"ntilde", 241},
    {u"ograve", 242}, {u"oacute", 243}, {u"ocirc", 244}, {u"otilde", 245}, {u"ouml", 246},
    {u"divide", 247}, {u"oslash", 248}, {u"ugrave", 249}, {u"uacute", 250}, {u"ucirc", 251},
    {u"uuml", 252}, {u"yacute", 253}, {u"thorn", 254}, {u"yuml", 255},
};
static_assert(std::size(kEntities) == KVHTMLEntityResolver::kEntityCount);

struct ColorName {
    std::u16string_view name;
    uint32_t value;
};

constexpr uint32_t kSystemColor = 0x80000000;

constexpr ColorName kColorNames[] = {
    {u"activeborder", kSystemColor + 10},
};

// The default scheme's system colours (0xRRGGBB) by index 0 to 24.
constexpr std::array<uint32_t, 25> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1,
};

// The longest text between "&" and ";" looked at: far beyond every entity, and it keeps a text full
// of "&" without ";" from being scanned again and again.
constexpr size_t kMaxEntityLength = 32;

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Lower(x) == Lower(y);
           });
}

// The longest entity name of the table.
constexpr size_t kMaxNameLength = 6;
using NameBuffer = std::array<char16_t, kMaxNameLength>;

// The table's spelling of a name written in any case; empty when no entry can have it.
std::u16string_view Normalise(std::u16string_view name, NameBuffer& buffer)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return {};
    std::copy(name.begin(), name.end(), buffer.begin());
    std::u16string_view out(buffer.data(), name.size());
    char16_t* chars = buffer.data();
    bool upperFirst = name[0] >= u'A' && name[0] <= u'Z';
    if (EqualsNoCase(name, u"eth") || EqualsNoCase(name, u"thorn")) {
        std::transform(chars, chars + name.size(), chars, upperFirst ? Upper : Lower);
        return out;
    }
    if (EqualsNoCase(name, u"oslash"))
        return upperFirst ? u"Oslash" : u"oslash";
    if (EqualsNoCase(name, u"aelig"))
        return upperFirst ? u"AElig" : u"aelig";
    static constexpr std::u16string_view kAccents[] = {u"grave", u"acute", u"circ", u"uml", u"tilde", u"cedil", u"ring"};
    for (std::u16string_view accent : kAccents) {
        if (name.size() > 1 && EqualsNoCase(name.substr(1), accent)) {
            std::transform(chars + 1, chars + name.size(), chars + 1, Lower);
            return out;
        }
    }
    std::transform(chars, chars + name.size(), chars, Lower);
    return out;
}

} // namespace

std::optional<char16_t> KVHTMLEntityResolver::FindNamedEntity(std::u16string_view name)
{
    for (const NamedEntity& entity : kEntities)
        if (entity.name == name)
            return entity.character;
    return std::nullopt;
}

std::optional<uint32_t> KVHTMLEntityResolver::FindColorName(std::u16string_view lowerName)
{
    for (const ColorName& color : kColorNames)
        if (color.name == lowerName)
            return color.value;
    return std::nullopt;
}

uint32_t KVHTMLEntityResolver::GetSystemColor(uint32_t index)
{
    return index < kSystemColors.size() ? kSystemColors[index] : 0;
}

int KVHTMLEntityResolver::ResolveEntity(std::u16string_view text, char16_t& character)
{
    if (text.empty() || text[0] != u'&')
        return 0;
    size_t semicolon = text.substr(0, kMaxEntityLength + 2).find(u';');
    if (semicolon == std::u16string_view::npos || semicolon < 3)
        return 0;
    std::u16string_view body = text.substr(1, semicolon - 1);
    if (body[0] == u'#') {
        uint32_t base = 10;
        size_t i = 1;
        if (IsHTMLDigit(body[1])) {
            base = 10;
        } else if (body[1] == u'x' || body[1] == u'X') {
            base = 16;
            i = 2;
        } else {
            return 0;
        }
        uint32_t value = 0; // wraps; only the low 16 bits are kept
        for (; i < body.size(); ++i) {
            char16_t c = body[i];
            uint32_t digit = 0;
            if (IsHTMLDigit(c))
                digit = c - u'0';
            else if (base == 16 && Lower(c) >= u'a' && Lower(c) <= u'f')
                digit = Lower(c) - u'a' + 10;
            else
                break;
            value = value * base + digit;
        }
        character = static_cast<char16_t>(value & 0xFFFF);
        return static_cast<int>(semicolon + 1);
    }
    NameBuffer buffer{};
    std::u16string_view name = Normalise(body, buffer);
    std::optional<char16_t> found = name.empty() ? std::nullopt : FindNamedEntity(name);
    if (!found)
        return 0;
    character = *found;
    return static_cast<int>(semicolon + 1);
}
