// An event-driven reader of text-field HTML: reports the document's start, tags, text with its
// entities resolved, comments and end to a sink; it builds no tree and knows no tag names.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/string/KVString.h"
#include "script/text/KVHTMLTag.h"

class KVFile;

// The sink. Setting abort in one of the first five operations ends the read.
class KVHTMLReaderEvents {
public:
    virtual ~KVHTMLReaderEvents() = default;
    virtual void OnBeginDocument(uint32_t userData, bool& abort);
    virtual void OnStartTag(KVHTMLTag& tag, uint32_t userData, bool& abort);
    virtual void OnEndTag(KVHTMLTag& tag, uint32_t userData, bool& abort);
    virtual void OnText(const KVString& text, uint32_t userData, bool& abort);
    virtual void OnComment(const KVString& comment, uint32_t userData, bool& abort);
    virtual void OnEndDocument(uint32_t userData, bool aborted);
};

class KVHTMLReader {
public:
    // Event mask bits.
    static constexpr uint32_t kEventDocument = 1;
    static constexpr uint32_t kEventStartTag = 2;
    static constexpr uint32_t kEventEndTag = 4;
    static constexpr uint32_t kEventText = 8;
    static constexpr uint32_t kEventComment = 16;
    static constexpr uint32_t kEventAll = 0x1F;
    // Options.
    static constexpr uint32_t kOptionResolveEntities = 0;

    KVHTMLReader() = default;
    KVHTMLReader(const KVHTMLReader&) = delete;
    KVHTMLReader& operator=(const KVHTMLReader&) = delete;
    virtual ~KVHTMLReader() = default;

    // Reads the text up to its first NUL; 0 at once for an empty text. Returns the final position.
    uint32_t ParseString(const char16_t* text);
    uint32_t ParseString(const KVString& text) { return ParseString(text.GetString()); }
    uint32_t Parse(const KVString& text) { return ParseString(text); }
    // Reads a file of UTF-16 code units (no byte-order mark handling); 0 when it cannot be read.
    uint32_t ParseFile(KVFile& file);

    uint32_t SetEventMask(uint32_t mask);
    uint32_t ModifyEventMask(uint32_t set, uint32_t clear);
    uint32_t SetUserData(uint32_t value);
    KVHTMLReaderEvents* SetEvents(KVHTMLReaderEvents* events);
    bool GetOption(uint32_t id, uint32_t& value) const;
    bool SetOption(uint32_t id, uint32_t value);

protected:
    virtual uint32_t Read();
    // At "<": the characters of a comment ("<!--" to ">"), or 0.
    virtual uint32_t ParseComment(KVString& comment);
    // At "<": the characters of a tag, or 0.
    virtual uint32_t ParseTag(KVHTMLTag& tag, bool& isOpen, bool& isClose);
    // Sees each text before it is reported; the reader itself leaves it alone.
    virtual void ProcessText(KVString& text);

    std::u16string_view Rest() const { return {m_buffer + m_position, m_length - m_position}; }

private:
    bool Wants(uint32_t event) const { return m_events && (m_mask & event) == event; }
    // Positions of the next ">" and "--" at or after a position, remembered between calls so that
    // a text full of "<" is read in linear time.
    size_t FindFrom(char16_t first, char16_t second, size_t from, size_t& cacheFrom, size_t& cacheAt) const;

    uint32_t m_userData = 0;
    const char16_t* m_buffer = nullptr;
    uint32_t m_length = 0;
    uint32_t m_position = 0;
    KVHTMLReaderEvents* m_events = nullptr;
    uint32_t m_mask = kEventAll;
    uint8_t m_resolveEntities = 1;
    size_t m_closeFrom = 0, m_closeAt = 0, m_dashFrom = 0, m_dashAt = 0;
};
