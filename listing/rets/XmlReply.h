// A RETS XML reply read with expat into a flat list of elements, in UTF-8 whatever the server sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvrets {

struct XmlElement {
    int depth = 0;  // 0 for the root
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the character data directly inside the element

    // The attribute's value, or empty; `found` tells an empty value from a missing one.
    std::string Attribute(std::string_view attributeName, bool* found = nullptr) const;
};

class XmlReply {
public:
    // Parses the body. The encoding is the document's own declaration, else the charset of the
    // Content-Type, else UTF-8 when the bytes are UTF-8 and Windows-1252 when not.
    // Throws RetsException (Parse) naming `where` for a body that is not well-formed XML, that
    // declares entities, or that nests too deep.
    static XmlReply Parse(const std::string& body, const std::string& contentTypeCharset, const std::string& where);

    const std::vector<XmlElement>& Elements() const { return m_elements; }
    const XmlElement& Root() const { return m_elements.front(); }

    // The index of the first element of this name in the subtree of the element at `from`
    // (that element included), or -1.
    int Find(std::string_view name, int from = 0) const;

private:
    std::vector<XmlElement> m_elements;
};

} // namespace kvrets
