// KVHTMLTag: recognising opening, closing and self-closing tags.
#include "script/text/KVHTMLTag.h"

#include "script/text/KVHTMLEntityResolver.h"

KVHTMLTag::KVHTMLTag(KVHTMLTag& other, bool deepCopy) : m_name(other.m_name)
{
    if (other.m_attributes)
        m_attributes = std::make_unique<KVHTMLAttributes>(*other.m_attributes, deepCopy);
    if (!deepCopy)
        other.m_attributes.reset();
}

int KVHTMLTag::ParseFromString(std::u16string_view text, bool& isOpen, bool& isClose, bool parseAttributes,
                               size_t firstClose)
{
    isOpen = false;
    isClose = false;
    size_t i = 0;
    while (i < text.size() && IsHTMLSpace(text[i]))
        ++i;
    if (i >= text.size() || text[i] != u'<')
        return 0;
    ++i;
    if (i < text.size() && text[i] == u'>') {
        m_name.Empty();
        m_attributes.reset();
        return static_cast<int>(i + 1);
    }
    bool open = false;
    if (i < text.size() && IsHTMLLetter(text[i])) {
        open = true;
    } else if (i < text.size() && text[i] == u'/') {
        ++i;
    } else {
        return 0;
    }
    size_t nameStart = i;
    while (i < text.size() && IsHTMLNameChar(text[i]))
        ++i;
    size_t nameEnd = i;
    if (i < text.size() && !IsHTMLSpace(text[i]) && text[i] != u'>' && !(open && text[i] == u'/'))
        return 0;
    std::unique_ptr<KVHTMLAttributes> attributes;
    bool selfClosing = false;
    if (!open) {
        // A closing tag ends right after its name.
        if (i >= text.size() || text[i] != u'>')
            return 0;
    } else if (i >= text.size() || text[i] != u'>') {
        while (i < text.size() && IsHTMLSpace(text[i]))
            ++i;
        int taken = 0;
        if (parseAttributes && i < text.size()) {
            attributes = std::make_unique<KVHTMLAttributes>();
            taken = attributes->ParseFromString(text.substr(i));
            if (taken == 0)
                attributes.reset();
        }
        if (taken > 0) {
            i += static_cast<size_t>(taken);
            while (i < text.size() && IsHTMLSpace(text[i]))
                ++i;
            if (i >= text.size())
                return 0;
        } else {
            // The tag ends at the next ">"; a "/" just before it closes the tag as well. (Searching
            // for a later "/>" first would swallow the text and tags in between.)
            size_t close = firstClose != kUnknown && (firstClose == std::u16string_view::npos || firstClose >= i)
                               ? firstClose
                               : text.find(u'>', i);
            if (close == std::u16string_view::npos)
                return 0;
            i = close > i && text[close - 1] == u'/' ? close - 1 : close;
        }
        if (text[i] == u'/') {
            selfClosing = true;
            ++i;
        }
        if (i >= text.size() || text[i] != u'>')
            return 0;
    }
    KVString name(text.data() + nameStart, static_cast<int>(nameEnd - nameStart));
    name.TrimLeft();
    name.TrimRight();
    m_name = name;
    m_attributes = std::move(attributes);
    isOpen = open;
    isClose = !open || selfClosing;
    return static_cast<int>(i + 1);
}
