// KVHTMLElementAttribute and KVHTMLAttributes: parsing, value clean-up and the typed readers.
#include "script/text/KVHTMLAttributes.h"

#include <algorithm>

#include "script/text/KVHTMLEntityResolver.h"

namespace {

constexpr uint32_t kSystemColorFirst = 0x80000000;
constexpr uint32_t kSystemColorLast = 0x80000018;

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The leading decimal digits as a number (wrapping at 32 bits); 0 when there are none.
uint32_t LeadingDigits(std::u16string_view text)
{
    uint32_t value = 0;
    for (char16_t c : text) {
        if (!IsHTMLDigit(c))
            break;
        value = value * 10 + static_cast<uint32_t>(c - u'0');
    }
    return value;
}

} // namespace

int KVHTMLElementAttribute::ParseFromString(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsHTMLSpace(text[i]))
        ++i;
    if (i >= text.size() || !IsHTMLLetter(text[i]))
        return 0;
    size_t nameStart = i;
    while (i < text.size() && IsHTMLNameChar(text[i]))
        ++i;
    if (i < text.size() && !IsHTMLSpace(text[i]) && text[i] != u'=' && text[i] != u'>' && text[i] != u'/')
        return 0;
    KVString name(text.data() + nameStart, static_cast<int>(i - nameStart));
    if (i >= text.size() || text[i] != u'=') {
        m_name = name;
        m_value.Empty();
        m_startsWithSpace = false;
        return static_cast<int>(i);
    }
    ++i;
    while (i < text.size() && IsHTMLSpace(text[i]))
        ++i;
    size_t valueStart = i;
    size_t valueEnd = i;
    if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
        char16_t quote = text[i];
        valueStart = i + 1;
        size_t close = text.find(quote, valueStart);
        // A value without its closing quote runs to the end of the text.
        valueEnd = close == std::u16string_view::npos ? text.size() : close;
        i = close == std::u16string_view::npos ? text.size() : close + 1;
    } else if (i < text.size()) {
        ++i;
        while (i < text.size() && !IsHTMLSpace(text[i]) && text[i] != u'/' && text[i] != u'>')
            ++i;
        valueEnd = i;
    }
    m_name = name;
    m_value.Empty();
    m_startsWithSpace = false;
    if (valueEnd > valueStart)
        SetValue(KVString(text.data() + valueStart, static_cast<int>(valueEnd - valueStart)));
    return static_cast<int>(i);
}

void KVHTMLElementAttribute::SetValue(const KVString& text)
{
    // The value is kept as written, white space included: readers of numbers and names decide.
    m_startsWithSpace = !text.IsEmpty() && IsHTMLSpace(text[0]);
    // Entities are resolved in one pass, so a long value full of them costs linear time.
    std::u16string out;
    out.reserve(static_cast<size_t>(text.GetLength()));
    std::u16string_view view = text.View();
    for (size_t i = 0; i < view.size();) {
        char16_t character = 0;
        int taken = view[i] == u'&' ? KVHTMLEntityResolver::ResolveEntity(view.substr(i), character) : 0;
        if (taken > 0) {
            out.push_back(character);
            i += static_cast<size_t>(taken);
        } else {
            out.push_back(view[i++]);
        }
    }
    m_value = KVString(out.data(), static_cast<int>(out.size()));
}

bool KVHTMLElementAttribute::IsColorName() const
{
    if (m_value.IsEmpty() || !IsHTMLLetter(m_value[0]))
        return false;
    KVString lower = m_value;
    lower.MakeLower();
    return KVHTMLEntityResolver::FindColorName(lower.View()).has_value();
}

bool KVHTMLElementAttribute::IsSystemColor() const
{
    if (!IsColorName())
        return false;
    KVString lower = m_value;
    lower.MakeLower();
    uint32_t value = *KVHTMLEntityResolver::FindColorName(lower.View());
    return value >= kSystemColorFirst && value <= kSystemColorLast;
}

bool KVHTMLElementAttribute::IsHexColor() const
{
    std::u16string_view v = m_value.View();
    if (v.size() < 2 || v[0] != u'#')
        return false;
    return std::all_of(v.begin() + 1, v.end(), [](char16_t c) {
        return IsHTMLDigit(c) || (Lower(c) >= u'a' && Lower(c) <= u'f');
    });
}

int64_t KVHTMLElementAttribute::GetColorValue() const
{
    if (IsColorName()) {
        KVString lower = m_value;
        lower.MakeLower();
        uint32_t value = *KVHTMLEntityResolver::FindColorName(lower.View());
        if (value >= kSystemColorFirst && value <= kSystemColorLast)
            return KVHTMLEntityResolver::GetSystemColor(value - kSystemColorFirst);
        return value;
    }
    if (!IsHexColor())
        return -1;
    uint32_t value = 0;
    for (char16_t c : m_value.View().substr(1))
        value = value * 16 + static_cast<uint32_t>(IsHTMLDigit(c) ? c - u'0' : Lower(c) - u'a' + 10);
    return value;
}

KVString KVHTMLElementAttribute::GetColorText() const
{
    if (!m_value.IsEmpty() && m_value[0] == u'#')
        return m_value.Mid(1);
    int64_t value = GetColorValue();
    KVString text;
    if (value >= 0)
        text.Format(u"#%06x", static_cast<uint32_t>(value));
    return text;
}

bool KVHTMLElementAttribute::IsPercent() const
{
    return !m_value.IsEmpty() && m_value[m_value.GetLength() - 1] == u'%';
}

int32_t KVHTMLElementAttribute::GetPercent(int32_t maximum) const
{
    if (!IsPercent())
        return 0;
    int32_t value = static_cast<int16_t>(static_cast<uint16_t>(LeadingDigits(m_value.View())));
    return std::min(value, maximum);
}

int32_t KVHTMLElementAttribute::GetLength(int& unit) const
{
    static constexpr std::u16string_view kUnits[] = {u"em", u"ex", u"px", u"%", u"in", u"cm", u"mm", u"pt", u"pc"};
    for (int i = 0; i < static_cast<int>(std::size(kUnits)); ++i) {
        if (EndsWithNoCase(m_value.View(), kUnits[i])) {
            unit = i;
            return static_cast<int32_t>(LeadingDigits(m_value.View()));
        }
    }
    return 0;
}

bool KVHTMLElementAttribute::GetBool() const
{
    if (EqualsNoCase(m_value.View(), u"true"))
        return true;
    if (EqualsNoCase(m_value.View(), u"false"))
        return false;
    return (static_cast<uint32_t>(GetInt()) & 0xFFFF) != 0;
}

int32_t KVHTMLElementAttribute::GetInt() const
{
    return static_cast<int32_t>(LeadingDigits(m_value.View()));
}

KVHTMLAttributes::KVHTMLAttributes(KVHTMLAttributes& other, bool deepCopy)
{
    if (!deepCopy) {
        m_attributes = std::move(other.m_attributes);
        other.m_attributes.clear();
        return;
    }
    for (const auto& attribute : other.m_attributes)
        m_attributes.push_back(std::make_unique<KVHTMLElementAttribute>(*attribute));
}

int KVHTMLAttributes::IndexOf(const KVString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (EqualsNoCase(m_attributes[static_cast<size_t>(i)]->GetName().View(), name.View()))
            return i;
    return -1;
}

KVHTMLElementAttribute KVHTMLAttributes::GetAt(int index) const
{
    return IsValidIndex(index) ? *m_attributes[static_cast<size_t>(index)] : KVHTMLElementAttribute();
}

bool KVHTMLAttributes::GetByName(const KVString& name, KVHTMLElementAttribute& attribute) const
{
    int index = IndexOf(name);
    attribute = GetAt(index);
    return index >= 0;
}

KVHTMLElementAttribute* KVHTMLAttributes::AddAttribute(const KVString& name, const KVString& value)
{
    m_attributes.push_back(std::make_unique<KVHTMLElementAttribute>(name, value));
    return m_attributes.back().get();
}

int KVHTMLAttributes::ParseFromString(std::u16string_view text)
{
    std::vector<std::unique_ptr<KVHTMLElementAttribute>> parsed;
    size_t position = 0;
    while (position < text.size()) {
        auto attribute = std::make_unique<KVHTMLElementAttribute>();
        int taken = attribute->ParseFromString(text.substr(position));
        if (taken == 0)
            break;
        parsed.push_back(std::move(attribute));
        position += static_cast<size_t>(taken);
    }
    if (parsed.empty())
        return 0;
    m_attributes = std::move(parsed);
    return static_cast<int>(position);
}
