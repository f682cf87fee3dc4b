// One HTML tag as the reader reports it: its trimmed name and its attributes.
#pragma once

#include <memory>
#include <string_view>

#include "core/string/KVString.h"
#include "script/text/KVHTMLAttributes.h"

class KVHTMLTag {
public:
    KVHTMLTag() = default;
    // With deepCopy the attributes are copied; without, they are taken from the other.
    KVHTMLTag(KVHTMLTag& other, bool deepCopy);

    // Parses a tag at "<": the characters taken ("<" to ">"), or 0 when it is not a tag. An empty
    // "<>" is taken with neither flag set. firstClose, when given, is the index of the first ">" in
    // the text (npos for none), so that a reader trying tag after tag does not search again.
    int ParseFromString(std::u16string_view text, bool& isOpen, bool& isClose, bool parseAttributes = true,
                        size_t firstClose = kUnknown);

    static constexpr size_t kUnknown = static_cast<size_t>(-2);

    const KVString& GetName() const { return m_name; }
    // Null when the tag has none.
    const KVHTMLAttributes* GetAttributes() const { return m_attributes.get(); }

private:
    KVString m_name;
    std::unique_ptr<KVHTMLAttributes> m_attributes;
};
