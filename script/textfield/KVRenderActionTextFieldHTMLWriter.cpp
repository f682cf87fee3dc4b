// KVRenderActionTextField: "htmlText" written back from the character records, one paragraph
// element per line of text, with the font values that change between runs nested inside.
#include "script/textfield/KVRenderActionTextField.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "script/textfield/KVTextFieldRecords.h"

using namespace kvtextfield;

namespace {

using F = KVRenderActionTextFormat::Property;

void AppendEscaped(std::u16string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        switch (c) {
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'&': out += u"&amp;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&apos;"; break;
        default: out.push_back(c); break;
        }
    }
}

bool IsSet(const KVRenderActionObject& value)
{
    return !value.Dereference()->IsUndefinedOrNull();
}

// The values a FONT element carries, as the text each attribute shows.
struct FontValues {
    static constexpr size_t kCount = 5;
    std::array<std::u16string, kCount> text;
    std::array<bool, kCount> set{};
    bool operator==(const FontValues&) const = default;
};

constexpr const char16_t* kFontNames[FontValues::kCount] = {u"FACE", u"SIZE", u"COLOR", u"LETTERSPACING",
                                                             u"KERNING"};

// A number as the attribute shows it: whole numbers without a fraction.
std::u16string NumberText(const KVRenderActionObject& value, int version)
{
    return std::u16string(value.Dereference()->ToString(version).View());
}

FontValues FontOf(const KVRenderActionTextFormat* format, int version)
{
    FontValues values;
    if (!format)
        return values;
    auto put = [&](size_t index, std::u16string text) {
        values.text[index] = std::move(text);
        values.set[index] = true;
    };
    if (IsSet(format->Get(F::kFont)))
        put(0, NumberText(format->Get(F::kFont), version));
    if (IsSet(format->Get(F::kSize)))
        put(1, NumberText(format->Get(F::kSize), version));
    if (IsSet(format->Get(F::kColor))) {
        const double number = format->Get(F::kColor).Dereference()->ToNumber(version);
        const uint32_t rgb = static_cast<uint32_t>(static_cast<int64_t>(number)) & 0xFFFFFF;
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb));
        put(2, std::u16string(buffer, buffer + 7));
    }
    // A field's text always has a spacing and a kerning switch: unset reads as none. Spacing is
    // held in twips and shown in pixels.
    const KVRenderActionObject* spacing = format->Get(F::kLetterSpacing).Dereference();
    if (spacing->IsNumeric() && !IsActionNaN(spacing->AsNumber(version)))
        put(3, NumberText(KVRenderActionObject(spacing->AsNumber(version) / 20.0), version));
    else
        put(3, IsSet(*spacing) ? NumberText(*spacing, version) : u"0");
    put(4, format->Get(F::kKerning).Dereference()->ToBoolean(version) ? u"1" : u"0");
    return values;
}

void AppendFont(std::u16string& out, const FontValues& values, const FontValues* previous)
{
    out += u"<FONT";
    for (size_t i = 0; i < FontValues::kCount; ++i) {
        if (!values.set[i] || (previous && previous->set[i] && previous->text[i] == values.text[i]))
            continue;
        out += u' ';
        out += kFontNames[i];
        out += u"=\"";
        AppendEscaped(out, values.text[i]);
        out += u'"';
    }
    out += u'>';
}

bool Flag(const KVRenderActionTextFormat* format, F property, int version)
{
    return format && format->Get(property).Dereference()->ToBoolean(version);
}

// The paragraph values of a TEXTFORMAT element; empty when all are zero.
std::u16string TextFormatAttributes(const KVRenderActionTextFormat* format, int version)
{
    std::u16string out;
    if (!format)
        return out;
    static constexpr std::pair<F, const char16_t*> kValues[] = {
        {F::kLeftMargin, u"LEFTMARGIN"}, {F::kRightMargin, u"RIGHTMARGIN"}, {F::kIndent, u"INDENT"},
        {F::kLeading, u"LEADING"},       {F::kBlockIndent, u"BLOCKINDENT"},
    };
    for (const auto& [property, name] : kValues) {
        const KVRenderActionObject& value = format->Get(property);
        if (!IsSet(value) || value.Dereference()->ToNumber(version) == 0)
            continue;
        out += u' ';
        out += name;
        out += u"=\"";
        out += NumberText(value, version);
        out += u'"';
    }
    const std::vector<KVRenderActionObject> stops = format->GetTabStopValues();
    if (!stops.empty()) {
        out += u" TABSTOPS=\"";
        for (size_t i = 0; i < stops.size(); ++i) {
            if (i > 0)
                out += u',';
            out += NumberText(stops[i], version);
        }
        out += u'"';
    }
    return out;
}

// One run of records in one format, or the paragraph end alone.
struct Run {
    const KVRenderActionTextFormat* format;
    std::u16string text;
};

// The text of a link property of the format; empty when unset.
std::u16string LinkOf(const KVRenderActionTextFormat* format, F property, int version)
{
    if (!format || !IsSet(format->Get(property)))
        return {};
    return std::u16string(format->Get(property).Dereference()->ToString(version).View());
}

void AppendRunBody(std::u16string& out, const Run& run, int version)
{
    const KVRenderActionTextFormat* format = run.format;
    const std::u16string url = LinkOf(format, F::kUrl, version);
    const bool link = !url.empty();
    const bool bold = Flag(format, F::kBold, version);
    const bool italic = Flag(format, F::kItalic, version);
    const bool underline = Flag(format, F::kUnderline, version);
    if (link) {
        out += u"<A HREF=\"";
        AppendEscaped(out, url);
        out += u"\" TARGET=\"";
        AppendEscaped(out, LinkOf(format, F::kTarget, version));
        out += u"\">";
    }
    if (bold)
        out += u"<B>";
    if (italic)
        out += u"<I>";
    if (underline)
        out += u"<U>";
    AppendEscaped(out, run.text);
    if (underline)
        out += u"</U>";
    if (italic)
        out += u"</I>";
    if (bold)
        out += u"</B>";
    if (link)
        out += u"</A>";
}

bool ShowsAlike(const KVRenderActionTextFormat* a, const KVRenderActionTextFormat* b, int version)
{
    return FontOf(a, version) == FontOf(b, version) && LinkOf(a, F::kUrl, version) == LinkOf(b, F::kUrl, version) &&
           LinkOf(a, F::kTarget, version) == LinkOf(b, F::kTarget, version) &&
           Flag(a, F::kBold, version) == Flag(b, F::kBold, version) &&
           Flag(a, F::kItalic, version) == Flag(b, F::kItalic, version) &&
           Flag(a, F::kUnderline, version) == Flag(b, F::kUnderline, version);
}

// Records in one paragraph: its characters, then its paragraph end when it has one.
void AppendParagraph(std::u16string& out, const std::vector<const Node*>& nodes, int version)
{
    const KVRenderActionTextFormat* first = RecordFormat(nodes.front());
    std::vector<Run> runs;
    // Runs split where what the characters show changes; paragraph values belong to the paragraph.
    for (const Node* node : nodes) {
        const KVRenderActionTextFormat* format = RecordFormat(node);
        const bool same = !runs.empty() && (runs.back().format == format ||
                                            ShowsAlike(runs.back().format, format, version));
        if (!same)
            runs.push_back({format, {}});
        if (!IsParagraphEnd(node))
            runs.back().text.push_back(static_cast<char16_t>(node->record.m_code));
    }

    const std::u16string blockValues = TextFormatAttributes(first, version);
    if (!blockValues.empty())
        out += u"<TEXTFORMAT" + blockValues + u">";
    const bool bullet = Flag(first, F::kBullet, version);
    if (bullet) {
        out += u"<LI>";
    } else {
        std::u16string align = u"LEFT";
        if (first && first->Get(F::kAlign).Dereference()->IsString()) {
            align = first->Get(F::kAlign).Dereference()->GetStringPayload().View();
            for (char16_t& c : align)
                if (c >= u'a' && c <= u'z')
                    c = static_cast<char16_t>(c - u'a' + u'A');
        }
        out += u"<P ALIGN=\"" + align + u"\">";
    }
    // Open FONT elements, outermost first: a run in the values of an enclosing one closes those
    // inside it; a run in new values opens one more with what changed.
    std::vector<FontValues> open{FontOf(first, version)};
    AppendFont(out, open.back(), nullptr);
    for (const Run& run : runs) {
        const FontValues values = FontOf(run.format, version);
        size_t level = open.size();
        while (level > 0 && !(open[level - 1] == values))
            --level;
        if (level > 0) {
            for (; open.size() > level; open.pop_back())
                out += u"</FONT>";
        } else {
            AppendFont(out, values, &open.back());
            open.push_back(values);
        }
        AppendRunBody(out, run, version);
    }
    for (; !open.empty(); open.pop_back())
        out += u"</FONT>";
    out += bullet ? u"</LI>" : u"</P>";
    if (!blockValues.empty())
        out += u"</TEXTFORMAT>";
}

} // namespace

KVString KVRenderActionTextField::GenerateHtmlText()
{
    const int version = Version();
    std::u16string out;
    std::vector<const Node*> paragraph;
    for (const Node* node = m_records.GetHead(); node && !IsEndMarker(node); node = node->next) {
        if (IsSoftBreak(node))
            continue;
        paragraph.push_back(node);
        if (IsParagraphEnd(node)) {
            AppendParagraph(out, paragraph, version);
            paragraph.clear();
        }
    }
    if (!paragraph.empty())
        AppendParagraph(out, paragraph, version);
    return KVString(out.c_str(), static_cast<int>(out.size()));
}
