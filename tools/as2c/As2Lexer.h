// Splits ActionScript 2 source into tokens, expanding #include directives as it goes.
#pragma once

#include "tools/as2c/As2Diagnostics.h"

#include <deque>
#include <string>
#include <vector>

namespace kvtools {

enum class As2TokenKind { Name, Number, String, Punct, End };

struct As2Token {
    As2TokenKind kind = As2TokenKind::End;
    std::string text;         // name, punctuator, or the decoded UTF-8 value of a string
    double number = 0;
    bool isInteger = false;   // written without fraction or exponent
    bool newlineBefore = false;
    As2Position position;

    bool Is(const char* punct) const { return kind == As2TokenKind::Punct && text == punct; }
    bool IsName(const char* name) const { return kind == As2TokenKind::Name && text == name; }
};

class As2Lexer {
public:
    // Reads the source with index `file` of `files`; #include paths are looked up beside the
    // including file, then in each of `includeDirs`.
    As2Lexer(As2SourceFiles& files, uint32_t file, std::vector<std::string> includeDirs);

    const As2Token& Peek(size_t ahead = 0);
    As2Token Next();

private:
    struct Cursor {
        uint32_t file = 0;
        const std::string* text = nullptr;
        size_t offset = 0;
        uint32_t line = 1;
        uint32_t column = 1;
    };

    As2Token Scan();
    bool SkipSpaceAndComments(bool& newline);
    void ReadName(As2Token& token);
    void ReadNumber(As2Token& token);
    void ReadString(As2Token& token, char quote);
    void ReadDirective(const As2Position& position);
    void ReadPunct(As2Token& token);

    char At(size_t ahead = 0) const;
    void Advance(size_t count = 1);
    As2Position Here() const;
    [[noreturn]] void Fail(const As2Position& position, const std::string& message) const;

    As2SourceFiles& m_files;
    std::vector<std::string> m_includeDirs;
    std::vector<Cursor> m_stack; // the innermost #include on top
    std::deque<As2Token> m_ahead;
};

// True for the reserved words of the language, which cannot name variables.
bool As2IsReservedWord(const std::string& name);

} // namespace kvtools
