// Tokenizer of ActionScript 2 source: names, numbers, strings with escapes, punctuators, #include.
#include "tools/as2c/As2Lexer.h"

#include "tools/as2c/As2SourceReader.h"

#include "core/util/KVHexDigit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace kvtools {
namespace {

constexpr std::string_view kReservedWords[] = {
    "break", "case", "catch", "class", "continue", "default", "delete", "do", "dynamic", "else",
    "extends", "false", "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
    "interface", "intrinsic", "new", "null", "private", "public", "return", "static", "super", "switch",
    "this", "throw", "true", "try", "typeof", "var", "void", "while", "with", "undefined",
    "tellTarget"};

// Longest first, so that the first match is the longest.
constexpr std::string_view kPunctuators[] = {
    ">>>=", ">>>", ">>=", "<<=", "===", "!==", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=", "-=",
    "*=", "/=", "%=", "&=", "|=", "^=", "<<", ">>", "{", "}", "(", ")", "[", "]", ";", ",", "<", ">",
    "+", "-", "*", "/", "%", "&", "|", "^", "!", "~", "?", ":", "=", ".", "@"};

bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}

bool IsNamePart(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Lone surrogates are kept in the same three-byte form, so no escape is lost.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool As2IsReservedWord(const std::string& name)
{
    return std::find(std::begin(kReservedWords), std::end(kReservedWords), name) != std::end(kReservedWords);
}

As2Lexer::As2Lexer(As2SourceFiles& files, uint32_t file, std::vector<std::string> includeDirs)
    : m_files(files), m_includeDirs(std::move(includeDirs))
{
    Cursor cursor;
    cursor.file = file;
    cursor.text = &files.Text(file);
    // A byte-order mark is not part of the program.
    if (cursor.text->compare(0, 3, "\xEF\xBB\xBF") == 0)
        cursor.offset = 3;
    m_stack.push_back(cursor);
}

const As2Token& As2Lexer::Peek(size_t ahead)
{
    while (m_ahead.size() <= ahead)
        m_ahead.push_back(Scan());
    return m_ahead[ahead];
}

As2Token As2Lexer::Next()
{
    Peek();
    As2Token token = std::move(m_ahead.front());
    m_ahead.pop_front();
    return token;
}

char As2Lexer::At(size_t ahead) const
{
    const Cursor& cursor = m_stack.back();
    size_t offset = cursor.offset + ahead;
    return offset < cursor.text->size() ? (*cursor.text)[offset] : '\0';
}

void As2Lexer::Advance(size_t count)
{
    Cursor& cursor = m_stack.back();
    for (size_t i = 0; i < count && cursor.offset < cursor.text->size(); ++i) {
        unsigned char c = static_cast<unsigned char>((*cursor.text)[cursor.offset++]);
        if (c == '\n') {
            ++cursor.line;
            cursor.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++cursor.column; // columns count characters, not UTF-8 continuation bytes
        }
    }
}

As2Position As2Lexer::Here() const
{
    const Cursor& cursor = m_stack.back();
    return {cursor.file, cursor.line, cursor.column};
}

void As2Lexer::Fail(const As2Position& position, const std::string& message) const
{
    throw As2CompileError(position, message);
}

bool As2Lexer::SkipSpaceAndComments(bool& newline)
{
    for (;;) {
        const Cursor& cursor = m_stack.back();
        if (cursor.offset >= cursor.text->size())
            return false;
        char c = At();
        if (c == '\n') {
            newline = true;
            Advance();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            Advance();
        } else if (c == '/' && At(1) == '/') {
            while (At() != '\n' && m_stack.back().offset < m_stack.back().text->size())
                Advance();
        } else if (c == '/' && At(1) == '*') {
            As2Position start = Here();
            Advance(2);
            for (;;) {
                if (m_stack.back().offset >= m_stack.back().text->size())
                    Fail(start, "unterminated comment");
                if (At() == '*' && At(1) == '/') {
                    Advance(2);
                    break;
                }
                if (At() == '\n')
                    newline = true;
                Advance();
            }
        } else {
            return true;
        }
    }
}

As2Token As2Lexer::Scan()
{
    bool newline = false;
    for (;;) {
        if (!SkipSpaceAndComments(newline)) {
            if (m_stack.size() > 1) {
                m_stack.pop_back(); // end of an included file: continue after its #include
                newline = true;
                continue;
            }
            As2Token end;
            end.kind = As2TokenKind::End;
            end.position = Here();
            end.newlineBefore = true;
            return end;
        }
        if (At() == '#') {
            ReadDirective(Here());
            newline = true;
            continue;
        }
        break;
    }

    As2Token token;
    token.position = Here();
    token.newlineBefore = newline;
    unsigned char c = static_cast<unsigned char>(At());
    if (IsNameStart(c))
        ReadName(token);
    else if ((c >= '0' && c <= '9') || (c == '.' && At(1) >= '0' && At(1) <= '9'))
        ReadNumber(token);
    else if (c == '"' || c == '\'')
        ReadString(token, static_cast<char>(c));
    else
        ReadPunct(token);
    return token;
}

void As2Lexer::ReadName(As2Token& token)
{
    token.kind = As2TokenKind::Name;
    while (IsNamePart(static_cast<unsigned char>(At())))
        token.text += At(), Advance();
}

void As2Lexer::ReadNumber(As2Token& token)
{
    token.kind = As2TokenKind::Number;
    std::string digits;
    if (At() == '0' && (At(1) == 'x' || At(1) == 'X')) {
        Advance(2);
        double value = 0;
        int count = 0;
        while (HexDigitValue(At()) >= 0) {
            value = value * 16 + HexDigitValue(At());
            Advance();
            ++count;
        }
        if (count == 0)
            Fail(token.position, "hexadecimal number without digits");
        token.number = value;
        token.isInteger = true;
    } else {
        bool integer = true;
        while (At() >= '0' && At() <= '9')
            digits += At(), Advance();
        if (At() == '.' && At(1) >= '0' && At(1) <= '9') {
            integer = false;
            digits += At(), Advance();
            while (At() >= '0' && At() <= '9')
                digits += At(), Advance();
        } else if (At() == '.' && !IsNameStart(static_cast<unsigned char>(At(1))) && At(1) != '.') {
            integer = false; // "5." is a number; "5.toString" is a member access
            Advance();
        }
        if ((At() == 'e' || At() == 'E') &&
            ((At(1) >= '0' && At(1) <= '9') || ((At(1) == '+' || At(1) == '-') && At(2) >= '0' && At(2) <= '9'))) {
            integer = false;
            digits += 'e';
            Advance();
            if (At() == '+' || At() == '-')
                digits += At(), Advance();
            while (At() >= '0' && At() <= '9')
                digits += At(), Advance();
        }
        token.number = std::strtod(digits.c_str(), nullptr);
        token.isInteger = integer;
    }
    if (IsNameStart(static_cast<unsigned char>(At())))
        Fail(Here(), "unexpected character after a number");
}

void As2Lexer::ReadString(As2Token& token, char quote)
{
    token.kind = As2TokenKind::String;
    Advance();
    uint32_t pendingHigh = 0; // a \uD8xx waiting for its low half
    auto flushHigh = [&]() {
        if (pendingHigh) {
            AppendUtf8(token.text, pendingHigh);
            pendingHigh = 0;
        }
    };
    for (;;) {
        const Cursor& cursor = m_stack.back();
        if (cursor.offset >= cursor.text->size() || At() == '\n' || At() == '\r')
            Fail(token.position, "unterminated string");
        char c = At();
        if (c == quote) {
            Advance();
            break;
        }
        if (c != '\\') {
            flushHigh();
            token.text += c;
            Advance();
            continue;
        }
        As2Position escapeAt = Here();
        Advance();
        char e = At();
        uint32_t code = 0;
        bool isCode = false;
        switch (e) {
        case 'n': code = '\n'; isCode = true; break;
        case 'r': code = '\r'; isCode = true; break;
        case 't': code = '\t'; isCode = true; break;
        case 'b': code = '\b'; isCode = true; break;
        case 'f': code = '\f'; isCode = true; break;
        case 'v': code = '\v'; isCode = true; break;
        case 'x':
        case 'u': {
            int count = e == 'x' ? 2 : 4;
            for (int i = 1; i <= count; ++i) {
                int digit = HexDigitValue(At(static_cast<size_t>(i)));
                if (digit < 0)
                    Fail(escapeAt, std::string("bad \\") + e + " escape");
                code = code * 16 + static_cast<uint32_t>(digit);
            }
            Advance(static_cast<size_t>(count) + 1); // the letter and its digits
            isCode = true;
            break;
        }
        case '\0':
            Fail(token.position, "unterminated string");
        default:
            if (e >= '0' && e <= '7') {
                // Octal escapes, at most three digits, as C writes them.
                int count = 0;
                while (count < 3 && At() >= '0' && At() <= '7' && code * 8 + static_cast<uint32_t>(At() - '0') < 256) {
                    code = code * 8 + static_cast<uint32_t>(At() - '0');
                    Advance();
                    ++count;
                }
                isCode = true;
                flushHigh();
                AppendUtf8(token.text, code);
                continue;
            }
            break;
        }
        if (!isCode) {
            // Any other escaped character stands for itself (\\ \' \" included).
            flushHigh();
            token.text += e;
            Advance();
            continue;
        }
        if (e != 'x' && e != 'u')
            Advance();
        if (code >= 0xDC00 && code <= 0xDFFF && pendingHigh) {
            AppendUtf8(token.text, 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00));
            pendingHigh = 0;
        } else {
            flushHigh();
            if (code >= 0xD800 && code <= 0xDBFF)
                pendingHigh = code;
            else
                AppendUtf8(token.text, code);
        }
    }
    flushHigh();
}

void As2Lexer::ReadPunct(As2Token& token)
{
    token.kind = As2TokenKind::Punct;
    const Cursor& cursor = m_stack.back();
    std::string_view rest(cursor.text->data() + cursor.offset, cursor.text->size() - cursor.offset);
    for (std::string_view punct : kPunctuators) {
        if (rest.substr(0, punct.size()) == punct) {
            token.text = std::string(punct);
            Advance(punct.size());
            return;
        }
    }
    unsigned char c = static_cast<unsigned char>(At());
    char shown[16];
    if (c >= 0x20 && c < 0x7F)
        std::snprintf(shown, sizeof shown, "'%c'", c);
    else
        std::snprintf(shown, sizeof shown, "0x%02X", c);
    Fail(token.position, std::string("unexpected character ") + shown);
}

void As2Lexer::ReadDirective(const As2Position& position)
{
    Advance(); // '#'
    std::string name;
    while (IsNamePart(static_cast<unsigned char>(At())))
        name += At(), Advance();
    if (name != "include")
        Fail(position, "unknown directive #" + name);
    while (At() == ' ' || At() == '\t')
        Advance();
    if (At() != '"' && At() != '\'')
        Fail(Here(), "#include needs a quoted file name");
    As2Token pathToken;
    pathToken.position = Here();
    ReadString(pathToken, At());
    // The rest of the line may hold only a comment or a semicolon.
    while (At() == ' ' || At() == '\t' || At() == ';' || At() == '\r')
        Advance();

    if (m_stack.size() > static_cast<size_t>(kAs2MaxIncludeDepth))
        Fail(position, "#include nested too deeply");
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    fs::path including = fs::path(m_files.Path(m_stack.back().file)).parent_path();
    candidates.push_back(including / pathToken.text);
    for (const std::string& dir : m_includeDirs)
        candidates.push_back(fs::path(dir) / pathToken.text);
    std::error_code error;
    for (const fs::path& candidate : candidates) {
        if (!fs::is_regular_file(candidate, error))
            continue;
        fs::path canonical = fs::weakly_canonical(candidate, error);
        for (const Cursor& open : m_stack) {
            if (fs::weakly_canonical(m_files.Path(open.file), error) == canonical)
                Fail(position, "#include cycle: \"" + pathToken.text + "\" includes itself");
        }
        std::string text;
        std::string readError;
        if (!As2ReadSourceFile(candidate.string(), text, readError))
            Fail(position, readError);
        Cursor cursor;
        cursor.file = m_files.Add(candidate.string(), std::move(text));
        cursor.text = &m_files.Text(cursor.file);
        if (cursor.text->compare(0, 3, "\xEF\xBB\xBF") == 0)
            cursor.offset = 3;
        m_stack.push_back(cursor);
        return;
    }
    Fail(position, "cannot find included file \"" + pathToken.text + "\"");
}

} // namespace kvtools
