// URL escaping of script text: the global escape() and unescape().
#include "script/library/KVActionEscape.h"

#include <string>

namespace {

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The UTF-8 bytes of one character, in every version: a version-5 movie's texts are already read
// from its code page.
void AppendBytes(std::string& bytes, const KVString& text, int& i)
{
    char16_t c = text[i];
    uint32_t code = c;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.GetLength() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
        ++i;
    }
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendCode(std::u16string& out, uint32_t code)
{
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

// The bytes a UTF-8 lead byte may be followed by first: overlong forms, surrogates and codes past
// U+10FFFF are cut off there.
bool ValidSecondByte(uint8_t lead, uint8_t next)
{
    if ((next & 0xC0) != 0x80)
        return false;
    switch (lead) {
    case 0xE0:
        return next >= 0xA0;
    case 0xED:
        return next < 0xA0;
    case 0xF0:
        return next >= 0x90;
    case 0xF4:
        return next < 0x90;
    default:
        return true;
    }
}

// UTF-8: every broken sequence (a stray byte, or a lead byte and the continuation bytes read
// before the sequence broke) reads as one U+FFFD.
KVString DecodeBytes(const std::string& bytes)
{
    std::u16string out;
    size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<uint8_t>(bytes[i]);
        size_t extra = 0;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF5) {
            extra = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        size_t read = 1;
        for (; read <= extra && i + read < bytes.size(); ++read) {
            auto next = static_cast<uint8_t>(bytes[i + read]);
            if (read == 1 ? !ValidSecondByte(lead, next) : (next & 0xC0) != 0x80)
                break;
            code = (code << 6) | (next & 0x3F);
        }
        if (read <= extra) {
            out.push_back(u'\uFFFD');
            i += read;
            continue;
        }
        AppendCode(out, code);
        i += extra + 1;
    }
    return KVString(out.c_str(), static_cast<int>(out.size()));
}

} // namespace

KVString EscapeActionText(const KVString& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            out += c;
            continue;
        }
        std::string bytes;
        AppendBytes(bytes, text, i);
        for (char b : bytes) {
            auto byte = static_cast<uint8_t>(b);
            out += u'%';
            out += static_cast<char16_t>(kHex[byte >> 4]);
            out += static_cast<char16_t>(kHex[byte & 0xF]);
        }
    }
    return KVString(out.c_str(), static_cast<int>(out.size()));
}

KVString UnescapeActionText(const KVString& text)
{
    std::string bytes;
    int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (c == u'+') {
            bytes += ' ';
            continue;
        }
        if (c != u'%') {
            AppendBytes(bytes, text, i);
            continue;
        }
        // A broken sequence loses the '%' and what it read: "%z" and "%4z" vanish whole.
        int high = i + 1 < length ? HexValue(text[i + 1]) : -1;
        if (high < 0) {
            i += 1;
            continue;
        }
        int low = i + 2 < length ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            // A '+' there is skipped like a blank and the character after it read instead.
            i += (i + 2 < length && text[i + 2] == u'+') ? 3 : 2;
            continue;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return DecodeBytes(bytes);
}
