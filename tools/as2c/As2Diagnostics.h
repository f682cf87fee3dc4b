// Source positions, the loaded source texts they point into, and the compile error they travel with.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtools {

// A place in a source text: index of the file in its As2SourceFiles, 1-based line and column.
struct As2Position {
    uint32_t file = 0;
    uint32_t line = 0;
    uint32_t column = 0;
};

// Every text the compiler has read, so that positions can be printed as file:line:col.
class As2SourceFiles {
public:
    // Keeps the text and returns the index positions use for it.
    uint32_t Add(std::string path, std::string text);
    const std::string& Path(uint32_t file) const;
    const std::string& Text(uint32_t file) const;
    size_t Count() const { return m_files.size(); }

    // "path:line:col" of a position.
    std::string Describe(const As2Position& position) const;

private:
    struct File {
        std::string path;
        std::string text;
    };
    std::vector<std::unique_ptr<File>> m_files; // stable addresses: lexers keep views into the texts
};

// Raised inside the compiler for the first error found; the public entry points turn it into text.
class As2CompileError : public std::runtime_error {
public:
    As2CompileError(const As2Position& position, const std::string& message)
        : std::runtime_error(message), m_position(position), m_hasPosition(true) {}
    explicit As2CompileError(const std::string& message) : std::runtime_error(message) {}

    const As2Position& Position() const { return m_position; }
    bool HasPosition() const { return m_hasPosition; }

    // "file:line:col: error: message", or "as2c: error: message" without a position.
    std::string Format(const As2SourceFiles& files) const;

private:
    As2Position m_position;
    bool m_hasPosition = false;
};

// Limits that keep hostile or runaway input from exhausting the stack or memory.
constexpr size_t kAs2MaxSourceBytes = 16u * 1024u * 1024u;
constexpr int kAs2MaxNesting = 400;      // statements, expressions and function literals inside each other
constexpr int kAs2MaxIncludeDepth = 32;

} // namespace kvtools
