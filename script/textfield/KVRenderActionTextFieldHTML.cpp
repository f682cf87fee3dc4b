// KVRenderActionTextField: "htmlText" read into character records through the HTML reader; the tag
// table and what each tag does to the format for new text.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

using F = KVRenderActionTextFormat::Property;
using Field = KVRenderActionTextField;

// The leading decimal digits of a text (0 without any), saturated.
int32_t LeadingInteger(std::u16string_view text)
{
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A value that is wholly a decimal number: a sign, digits with a point and an exponent, an
// infinity written "inf" or "NaN"; nothing else, not even white space. Empty when it is not.
std::optional<double> WholeNumber(std::u16string_view text)
{
    if (text == std::u16string_view(u"NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    std::u16string_view body = text;
    const bool negative = !body.empty() && body[0] == u'-';
    if (!body.empty() && (body[0] == u'+' || body[0] == u'-'))
        body.remove_prefix(1);
    if (body == std::u16string_view(u"inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    size_t i = 0, digits = 0;
    while (i < body.size() && IsDigit(body[i]))
        ++i, ++digits;
    if (i < body.size() && body[i] == u'.')
        for (++i; i < body.size() && IsDigit(body[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == u'e' || body[i] == u'E')) {
        ++i;
        if (i < body.size() && (body[i] == u'+' || body[i] == u'-'))
            ++i;
        const size_t exponentStart = i;
        while (i < body.size() && IsDigit(body[i]))
            ++i;
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    const std::string narrow(text.begin(), text.end());
    return std::strtod(narrow.c_str(), nullptr);
}

// The same white space a tab stop list may hold around its entries.
std::u16string_view TrimmedEntry(std::u16string_view text)
{
    auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (!text.empty() && white(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && white(text.back()))
        text.remove_suffix(1);
    return text;
}

// "#" followed (after white space) by hexadecimal digits: the low 24 bits of the leading digits, as
// a real player reads font colours; a colour name through the attribute's reader; -1 for neither.
int64_t ColorOf(const KVHTMLElementAttribute& attribute)
{
    std::u16string_view text = attribute.GetValue().View();
    if (attribute.StartsWithSpace())
        return -1;
    if (text.empty() || text[0] != u'#') {
        const int64_t named = attribute.GetColorValue();
        return named < 0 ? -1 : (named & 0xFFFFFF);
    }
    size_t i = 1;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    int64_t value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = ((value << 4) | digit) & 0xFFFFFF;
        any = true;
    }
    return any ? value : -1;
}

// One attribute's value by name (ignoring case); null when absent.
const KVHTMLElementAttribute* Find(const KVHTMLAttributes* attributes, const char16_t* name,
                                   KVHTMLElementAttribute& holder)
{
    return attributes && attributes->GetByName(KVString(name), holder) ? &holder : nullptr;
}

// The tag table: each entry changes the format for new text or adds a
// record.
struct KVTextFieldHTMLTag {
    const char16_t* name;
    // Tags that hold text restore the format in force before them at their end tag.
    bool holdsText;
    void (*apply)(Field& field, const KVHTMLAttributes* attributes);
};

bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

void AddRecord(Field& field, uint16_t code)
{
    Node* node = field.GetRecords().Append();
    node->record.m_code = code;
    field.MeasureRecord(node->record, true);
}

// Sets a value on the format for new text. The default format keeps its values, so that the same
// HTML written twice gives the same formats.
void SetValue(Field& field, F property, const KVRenderActionObject& value)
{
    if (KVRenderActionTextFormat* format = field.GetNewTextFormat())
        format->Set(property, value);
}

void SetNewOnly(Field& field, F property, bool value)
{
    if (KVRenderActionTextFormat* format = field.GetNewTextFormat())
        format->Set(property, KVRenderActionObject(value));
}

// Line breaks from tags: a single-line field keeps them only before version 7.
bool TakesTagBreaks(Field& field)
{
    return field.GetVersion() < 7 || field.GetValue(Field::kMultiline).ToBoolean(field.GetVersion());
}

void TagParagraph(Field& field, const KVHTMLAttributes* attributes)
{
    // A paragraph's start adds nothing: its end tag ends the line.
    field.SetHtmlParagraphOpen();
    KVHTMLElementAttribute holder;
    if (const KVHTMLElementAttribute* align = Find(attributes, u"align", holder)) {
        // Any case: the HTML a field gives back writes the value in capitals.
        KVString value = align->GetValue();
        value.MakeLower();
        if (value == KVString(u"left") || value == KVString(u"right") || value == KVString(u"center") ||
            value == KVString(u"justify"))
            SetValue(field, F::kAlign, KVRenderActionObject(value));
    }
}

void TagBreak(Field& field, const KVHTMLAttributes*)
{
    if (TakesTagBreaks(field))
        AddRecord(field, 13);
}

void TagTab(Field& field, const KVHTMLAttributes*)
{
    AddRecord(field, 9);
}

void TagAnchor(Field& field, const KVHTMLAttributes* attributes)
{
    KVHTMLElementAttribute holder;
    if (const KVHTMLElementAttribute* href = Find(attributes, u"href", holder))
        SetValue(field, F::kUrl, KVRenderActionObject(href->GetValue()));
    if (const KVHTMLElementAttribute* target = Find(attributes, u"target", holder))
        SetValue(field, F::kTarget, KVRenderActionObject(target->GetValue()));
}

void TagFont(Field& field, const KVHTMLAttributes* attributes)
{
    KVHTMLElementAttribute holder;
    if (const KVHTMLElementAttribute* face = Find(attributes, u"face", holder)) {
        SetValue(field, F::kFont, KVRenderActionObject(face->GetValue()));
        field.SetNewTextFormat(field.GetNewTextFormat(), true, true);
    }
    if (const KVHTMLElementAttribute* size = Find(attributes, u"size", holder)) {
        std::u16string_view text = size->GetValue().View();
        int64_t value;
        if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
            // Relative to the enclosing text's size.
            const KVRenderActionTextFormat* enclosing = field.GetNewTextFormat();
            const KVRenderActionObject* size = enclosing ? enclosing->Get(F::kSize).Dereference() : nullptr;
            if (!size || !size->IsNumeric())
                size = field.GetDefaultFormat().Get(F::kSize).Dereference();
            const double base = size->ToNumber(8);
            const int64_t current = std::isfinite(base) && std::fabs(base) < 1e9 ? static_cast<int64_t>(base) : 0;
            const int64_t step = LeadingInteger(text.substr(1));
            value = text[0] == u'+' ? current + step : current - step;
        } else if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') {
            value = LeadingInteger(text);
        } else {
            // A size without digits leaves the size alone.
            value = 0;
        }
        // Players hold font sizes from 1 to 127 points.
        value = std::clamp<int64_t>(value, 1, 127);
        // Only the size changes: a leading the paragraph has stays as it is.
        if (!text.empty() && ((text[0] >= u'0' && text[0] <= u'9') || text[0] == u'+' || text[0] == u'-'))
            if (KVRenderActionTextFormat* format = field.GetNewTextFormat())
                format->SetRaw(F::kSize, KVRenderActionObject(static_cast<int32_t>(value)));
    }
    if (const KVHTMLElementAttribute* color = Find(attributes, u"color", holder)) {
        const int64_t value = ColorOf(*color);
        if (value >= 0)
            SetValue(field, F::kColor, KVRenderActionObject(static_cast<int32_t>(value)));
    }
    // A spacing that is no number leaves the spacing alone; one is kept in twips, as every
    // format holds it.
    if (const KVHTMLElementAttribute* spacing = Find(attributes, u"letterSpacing", holder))
        if (const std::optional<double> pixels = WholeNumber(spacing->GetValue().View()))
            SetValue(field, F::kLetterSpacing, KVRenderActionObject(*pixels * 20));
    // Kerning is read from HTML from version 8; only the value 1 turns it on.
    if (const KVHTMLElementAttribute* kerning = field.GetVersion() >= 8 ? Find(attributes, u"kerning", holder) : nullptr)
        SetValue(field, F::kKerning, KVRenderActionObject(kerning->GetValue().View() == std::u16string_view(u"1")));
}

void TagBold(Field& field, const KVHTMLAttributes*)
{
    SetNewOnly(field, F::kBold, true);
}

void TagItalic(Field& field, const KVHTMLAttributes*)
{
    SetNewOnly(field, F::kItalic, true);
}

void TagUnderline(Field& field, const KVHTMLAttributes*)
{
    SetNewOnly(field, F::kUnderline, true);
}

void TagListItem(Field& field, const KVHTMLAttributes*)
{
    // A list item starts a line of its own.
    const KVRenderCharacterRecordList& records = field.GetRecords();
    if (TakesTagBreaks(field) && !records.IsEmpty() && records.GetTail()->record.m_code != 13)
        AddRecord(field, 13);
    SetNewOnly(field, F::kBullet, true);
}

void AppendTabStops(KVRenderActionTextFormat& format, const std::vector<double>& stops)
{
    std::vector<KVRenderActionObject> values = format.GetTabStopValues();
    for (double stop : stops)
        values.emplace_back(stop);
    format.SetTabStopValues(values);
    format.UpdateTabStops();
}

void TagTextFormat(Field& field, const KVHTMLAttributes* attributes)
{
    // Each value is taken when it is wholly a number (fractions too) and ignored otherwise.
    static constexpr std::pair<const char16_t*, F> kNumbers[] = {
        {u"leftmargin", F::kLeftMargin}, {u"rightmargin", F::kRightMargin},
        {u"indent", F::kIndent}, {u"blockindent", F::kBlockIndent},
    };
    KVHTMLElementAttribute holder;
    for (const auto& [name, property] : kNumbers)
        if (const KVHTMLElementAttribute* value = Find(attributes, name, holder))
            if (const std::optional<double> number = WholeNumber(value->GetValue().View()))
                SetValue(field, property, KVRenderActionObject(*number));
    if (const KVHTMLElementAttribute* leading = Find(attributes, u"leading", holder))
        if (const std::optional<double> number = WholeNumber(leading->GetValue().View()))
            if (KVRenderActionTextFormat* format = field.GetNewTextFormat())
                format->SetLeadingValue(*number);
    if (const KVHTMLElementAttribute* tabs = Find(attributes, u"tabstops", holder)) {
        // Entries between commas, white space around them allowed; one that is no number is dropped.
        std::vector<double> stops;
        std::u16string_view text = tabs->GetValue().View();
        size_t from = 0;
        while (from <= text.size()) {
            size_t comma = text.find(u',', from);
            if (comma == std::u16string_view::npos)
                comma = text.size();
            if (const std::optional<double> stop = WholeNumber(TrimmedEntry(text.substr(from, comma - from))))
                stops.push_back(*stop);
            from = comma + 1;
        }
        if (KVRenderActionTextFormat* format = field.GetNewTextFormat())
            AppendTabStops(*format, stops);
    }
}

constexpr KVTextFieldHTMLTag kTags[] = {
    {u"p", true, TagParagraph},
    {u"br", false, TagBreak},
    {u"sbr", false, TagBreak},
    {u"a", true, TagAnchor},
    {u"font", true, TagFont},
    {u"b", true, TagBold},
    {u"i", true, TagItalic},
    {u"u", true, TagUnderline},
    {u"li", true, TagListItem},
    {u"textformat", true, TagTextFormat},
    {u"tab", false, TagTab},
};

// Tag names are compared ignoring case (authoring tools write capitals); the table holds lower case.
KVString LowerName(const KVString& name)
{
    KVString lower = name;
    lower.MakeLower();
    return lower;
}

const KVTextFieldHTMLTag* FindTag(const KVString& name)
{
    for (const KVTextFieldHTMLTag& tag : kTags)
        if (name == KVString(tag.name))
            return &tag;
    return nullptr;
}

} // namespace

void KVRenderActionTextField::ParseHtmlText()
{
    KVRenderActionObject& html = m_values[kHtmlText];
    if (!html.IsString())
        html.SetString(html.Dereference()->ToString(Version()));
    const KVString text = html.GetStringPayload();
    if (text.IsEmpty()) {
        // The reader reports nothing for an empty text; the field still ends up empty.
        bool abort = false;
        OnBeginDocument(0, abort);
        OnEndDocument(0, false);
    } else {
        KVHTMLReader reader;
        reader.SetEvents(this);
        reader.ParseString(text);
    }
    UpdateTextFromRecords();
}

void KVRenderActionTextField::OnBeginDocument(uint32_t, bool& abort)
{
    abort = false;
    m_lines.clear();
    m_records.RemoveAll();
    m_current = nullptr;
    m_selectionStart = m_selectionEnd = m_anchor = m_pointer = -1;
    m_htmlOpenTags.clear();
    m_htmlParagraphOpen = false;
    m_htmlLastFont.reset();
    // The text starts in the default format with the format for new text applied.
    KVRef<KVRenderActionTextFormat> start = NewFormat(GetOwner(), nullptr);
    if (start && m_newFormat && m_newFormat != &m_defaultFormat)
        *start = *m_newFormat;
    // Paragraphs the HTML does not align start at the left before version 8; later ones at an
    // HTML definition's align, or else at the format's own.
    if (start && Version() < 8)
        start->Set(F::kAlign, KVRenderActionObject(u"left"));
    else if (start && m_htmlDefinitionAlign)
        start->Set(F::kAlign, KVRenderActionObject(m_htmlDefinitionAlign));
    if (start)
        SetNewTextFormat(start.get(), true, true);
    else
        SetNewTextFormat(&m_defaultFormat, false, true);
    // The format the text starts in comes back at the end, whatever tags stay open.
    m_htmlOpenTags.emplace_back(KVString(), m_newFormat && m_newFormat->IsHeap() ? KVActionRef(m_newFormat)
                                                                                 : KVActionRef());
    m_newFormatUsed = true;
}

void KVRenderActionTextField::OnStartTag(KVHTMLTag& tag, uint32_t, bool& abort)
{
    abort = false;
    const KVTextFieldHTMLTag* entry = FindTag(LowerName(tag.GetName()));
    if (!entry)
        return;
    if (entry->holdsText) {
        m_htmlOpenTags.emplace_back(LowerName(tag.GetName()),
                                    m_newFormat && m_newFormat->IsHeap() ? KVActionRef(m_newFormat) : KVActionRef());
        // The saved format must stay as it is.
        m_newFormatUsed = true;
    }
    // Records made so far keep their format: a change goes to a fresh copy.
    if (m_newFormatUsed && m_newFormat && m_newFormat->IsHeap()) {
        KVRef<KVRenderActionTextFormat> copy = NewFormat(GetOwner(), m_newFormat);
        if (copy)
            SetNewTextFormat(copy.get(), false, false);
    }
    m_newFormatUsed = false;
    entry->apply(*this, tag.GetAttributes());
    if (!m_records.IsEmpty() && m_records.GetTail()->record.GetTextFormat() == m_newFormat)
        m_newFormatUsed = true;
}

KVRef<KVRenderActionTextFormat> KVRenderActionTextField::ParagraphEndFormat()
{
    // A paragraph's end has the paragraph's values, and the character values of the font element
    // closed last (the text's starting ones before any).
    auto* source = static_cast<KVRenderActionTextFormat*>(m_htmlLastFont.get());
    if (!source && !m_htmlOpenTags.empty())
        source = static_cast<KVRenderActionTextFormat*>(m_htmlOpenTags.front().second.get());
    if (!source || !m_newFormat)
        return nullptr;
    KVRef<KVRenderActionTextFormat> format = NewFormat(GetOwner(), m_newFormat);
    if (!format)
        return nullptr;
    static constexpr F kCharacterValues[] = {F::kSize,   F::kColor,  F::kBold,          F::kItalic,
                                             F::kUnderline, F::kUrl, F::kTarget, F::kLetterSpacing,
                                             F::kKerning};
    for (F property : kCharacterValues)
        format->SetRaw(property, source->Get(property));
    format->Set(F::kColor, source->Get(F::kColor));
    format->SetFontDef(source->GetFontDef());
    format->SetRaw(F::kFont, source->Get(F::kFont));
    return format;
}

void KVRenderActionTextField::OnEndTag(KVHTMLTag& tag, uint32_t, bool& abort)
{
    abort = false;
    // Only the innermost open tag closes; an end tag of any other is ignored. The first entry (the
    // text's starting format, with no name) never closes.
    const KVString name = LowerName(tag.GetName());
    if (m_htmlOpenTags.size() <= 1 || !(m_htmlOpenTags.back().first == name))
        return;
    const bool paragraph = name == KVString(u"p");
    const bool item = name == KVString(u"li");
    // A list item always ends its line, in the format of its text; a paragraph ends the one that
    // is open (nested paragraphs are one), in the format of the text it ends.
    if (item || (paragraph && m_htmlParagraphOpen)) {
        if (TakesTagBreaks(*this)) {
            KVRef<KVRenderActionTextFormat> format;
            if (paragraph)
                format = ParagraphEndFormat();
            Node* end = m_records.Append();
            end->record.m_code = 13;
            end->record.SetTextFormat(format.get());
            MeasureRecord(end->record, format == nullptr);
        }
        if (paragraph)
            m_htmlParagraphOpen = false;
    }
    if (name == KVString(u"font") && m_newFormat && m_newFormat->IsHeap())
        m_htmlLastFont = KVActionRef(m_newFormat);
    if (auto* saved = static_cast<KVRenderActionTextFormat*>(m_htmlOpenTags.back().second.get()))
        SetNewTextFormat(saved, false, false);
    m_htmlOpenTags.pop_back();
    m_newFormatUsed = true;
}

void KVRenderActionTextField::OnText(const KVString& text, uint32_t, bool& abort)
{
    abort = false;
    const int version = Version();
    const int length = text.GetLength();
    bool added = false;
    bool white = true;
    for (int i = 0; i < length && white; ++i)
        white = IsWhite(text[i]);
    // Before version 8 a text of white space alone (between tags, say) is dropped.
    if (white && version < 8)
        return;
    if (m_values[kCondenseWhite].ToBoolean(version)) {
        // Each run of white space becomes one space; from version 8 none starts a line or follows
        // another.
        for (int i = 0; i < length; ++i) {
            if (IsWhite(text[i])) {
                const Node* tail = m_records.GetTail();
                if (version >= 8 ? !tail || tail->record.m_code == 13 || tail->record.m_code == u' '
                                 : i > 0 && IsWhite(text[i - 1]))
                    continue;
                AddRecord(*this, u' ');
            } else {
                AddRecord(*this, text[i]);
            }
            added = true;
        }
    } else {
        for (int i = 0; i < length; ++i)
            AddRecord(*this, text[i] == u'\n' || text[i] == u'\r' ? 13 : text[i]);
        added = length > 0;
    }
    if (added)
        m_newFormatUsed = true;
}

void KVRenderActionTextField::OnEndDocument(uint32_t, bool)
{
    Node* end = m_records.Append();
    end->record.m_code = KVRenderCharacterRecord::kEndMarkerCode;
    MeasureRecord(end->record, true);
    end->record.SetTextFormat(nullptr);
    if (!m_htmlOpenTags.empty())
        if (auto* start = static_cast<KVRenderActionTextFormat*>(m_htmlOpenTags.front().second.get()))
            SetNewTextFormat(start, false, false);
    m_htmlOpenTags.clear();
    m_htmlLastFont.reset();
    m_current = m_records.GetHead();
    Relayout(true);
}
