// The attributes of an HTML tag: one name-value pair with its typed readers, and a tag's list.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/string/KVString.h"

class KVHTMLElementAttribute {
public:
    KVHTMLElementAttribute() = default;
    KVHTMLElementAttribute(const KVString& name, const KVString& value) : m_name(name), m_value(value) {}

    // Parses one attribute at the start of the text; the characters it took, or 0.
    int ParseFromString(std::u16string_view text);

    const KVString& GetName() const { return m_name; }
    const KVString& GetValue() const { return m_value; }
    void SetName(const KVString& name) { m_name = name; }
    // Keeps the text as written, white space included, with its entities resolved.
    void SetValue(const KVString& text);
    // Whether the value as written began with white space (a font colour written so is ignored).
    bool StartsWithSpace() const { return m_startsWithSpace; }

    // A colour name, a system colour or "#" and hexadecimal digits; -1 when none.
    int64_t GetColorValue() const;
    KVString GetColorText() const;
    bool IsColorName() const;
    bool IsSystemColor() const;
    bool IsHexColor() const;
    bool IsPercent() const;
    int32_t GetPercent(int32_t maximum) const;
    // Units: 0 em, 1 ex, 2 px, 3 %, 4 in, 5 cm, 6 mm, 7 pt, 8 pc.
    int32_t GetLength(int& unit) const;
    bool GetBool() const;
    int32_t GetInt() const;

private:
    KVString m_name;
    KVString m_value;
    bool m_startsWithSpace = false;
};

class KVHTMLAttributes {
public:
    KVHTMLAttributes() = default;
    // With deepCopy the other's attributes are copied; without, they are taken and it is left empty.
    KVHTMLAttributes(KVHTMLAttributes& other, bool deepCopy);

    int GetCount() const { return static_cast<int>(m_attributes.size()); }
    // Compared without regard to case; -1 when absent.
    int IndexOf(const KVString& name) const;
    int FindIndex(const KVString& name) const { return IndexOf(name); }
    // A copy; an empty attribute when the index is out of range.
    KVHTMLElementAttribute GetAt(int index) const;
    bool GetByName(const KVString& name, KVHTMLElementAttribute& attribute) const;
    KVHTMLElementAttribute* AddAttribute(const KVString& name, const KVString& value);
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    void RemoveAll() { m_attributes.clear(); }
    // Parses attributes one after another; the characters taken, or 0 (nothing changes then).
    int ParseFromString(std::u16string_view text);

private:
    std::vector<std::unique_ptr<KVHTMLElementAttribute>> m_attributes;
};
