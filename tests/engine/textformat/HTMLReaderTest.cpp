// The HTML reader: events in document order for the tags, text, entities and comments of field
// HTML; attribute readers; and malformed or huge input read to its end without harm.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/file/KVFile.h"
#include "script/text/KVHTMLEntityResolver.h"
#include "script/text/KVHTMLReader.h"

namespace {

// Records each event as a line: "<p a=1>", "</p>", "'text'", "!comment", "begin", "end".
class Recorder : public KVHTMLReaderEvents {
public:
    void OnBeginDocument(uint32_t, bool& abort) override
    {
        events.push_back("begin");
        abort = false;
    }
    void OnStartTag(KVHTMLTag& tag, uint32_t, bool& abort) override
    {
        std::string line = "<" + tag.GetName().ToUtf8();
        if (const KVHTMLAttributes* attributes = tag.GetAttributes())
            for (int i = 0; i < attributes->GetCount(); ++i)
                line += " " + attributes->GetAt(i).GetName().ToUtf8() + "=" + attributes->GetAt(i).GetValue().ToUtf8();
        events.push_back(line + ">");
        abort = abortOnTag;
    }
    void OnEndTag(KVHTMLTag& tag, uint32_t, bool& abort) override
    {
        events.push_back("</" + tag.GetName().ToUtf8() + ">");
        abort = false;
    }
    void OnText(const KVString& text, uint32_t, bool& abort) override
    {
        events.push_back("'" + text.ToUtf8() + "'");
        textLength += static_cast<size_t>(text.GetLength());
        abort = false;
    }
    void OnComment(const KVString& comment, uint32_t, bool& abort) override
    {
        events.push_back("!" + comment.ToUtf8());
        abort = false;
    }
    void OnEndDocument(uint32_t, bool aborted) override { events.push_back(aborted ? "end aborted" : "end"); }

    std::vector<std::string> events;
    size_t textLength = 0;
    bool abortOnTag = false;
};

std::vector<std::string> Read(const std::u16string& html, bool resolve = true)
{
    Recorder recorder;
    KVHTMLReader reader;
    reader.SetEvents(&recorder);
    reader.SetOption(KVHTMLReader::kOptionResolveEntities, resolve ? 1 : 0);
    reader.ParseString(html.c_str());
    return recorder.events;
}

using Events = std::vector<std::string>;

struct ReadCase {
    std::u16string html;
    Events expected;
};

TEST(HTMLReader, ReportsEventsInDocumentOrder)
{
    const ReadCase cases[] = {
        {u"", {}},
        {u" \t\n ", {"begin", "' \t\n '", "end"}},
        {u"<p align=\"center\">Hi</p>", {"begin", "<p align=center>", "'Hi'", "</p>", "end"}},
        {u"a<br/>b", {"begin", "'a'", "<br>", "</br>", "'b'", "end"}},
        {u"a<br />b", {"begin", "'a'", "<br>", "</br>", "'b'", "end"}},
        {u"a</b >c", {"begin", "'a</b >c'", "end"}},
        {u"x<!--note-->", {"begin", "'x'", "!note", "end"}},
        {u"a<!---->b", {"begin", "'a'", "'b'", "end"}},
        {u"<!-- open", {"begin", "! open", "end"}},
        {u"<!-- a -- b>", {"begin", "'<!-- a -- b>'", "end"}},
        // White space is reported as it stands, at the ends too.
        {u"  lead <b> mid </b> trail  ", {"begin", "'  lead '", "<b>", "' mid '", "</b>", "' trail  '", "end"}},
        {u"<>x", {"begin", "'x'", "end"}},
        {u"<font color=\"#FF0000\" size='3' face=Arial>x</font>",
         {"begin", "<font color=#FF0000 size=3 face=Arial>", "'x'", "</font>", "end"}},
        {u"<input checked disabled>", {"begin", "<input checked= disabled=>", "end"}},
        {u"<a href=\"x>y", {"begin", "'<a href=\"x>y'", "end"}},
        {u"<a href=\"&lt;x&gt;\">", {"begin", "<a href=<x>>", "end"}},
        {u"< p>", {"begin", "'< p>'", "end"}},
        {u"<p\x01>", {"begin", "'<p\x01>'", "end"}},
        // A tag without attributes ends at its own ">", not at a later "/>".
        {u"<p >hello</p><br/>", {"begin", "<p>", "'hello'", "</p>", "<br>", "</br>", "end"}},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(Read(c.html), c.expected) << KVString(c.html.c_str()).ToUtf8();
}

TEST(HTMLReader, ResolvesEntities)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"&eacute;&Eacute;", u"\u00E9\u00C9"},
        {u"&AMP;&lt;&GT;&quot;&apos;", u"&<>\"'"},
        {u"&#65;&#x41;&#X61;&#65abc;", u"AAaA"},
        {u"&ETH;&eth;&THORN;&thorn;&Oslash;&AElig;&aelig;&yuml;&nbsp;", u"\u00D0\u00F0\u00DE\u00FE\u00D8\u00C6\u00E6\u00FF\u00A0"},
        {u"&bogus; &a; & x; &#;", u"&bogus; &a; & x; &#;"},
        {u"&#1114177;", u"A"}, // 0x110041: the low 16 bits
    };
    for (const auto& [html, text] : cases) {
        Events expected{"begin", "'" + KVString(text.c_str()).ToUtf8() + "'", "end"};
        EXPECT_EQ(Read(html), expected) << KVString(html.c_str()).ToUtf8();
    }
    EXPECT_EQ(Read(u"&amp;", false), (Events{"begin", "'&amp;'", "end"}));
}

TEST(HTMLReader, EventMaskAbortAndHooks)
{
    Recorder recorder;
    recorder.abortOnTag = true;
    KVHTMLReader reader;
    EXPECT_EQ(reader.SetEvents(&recorder), nullptr);
    reader.ParseString(u"a<b>c</b>");
    EXPECT_EQ(recorder.events, (Events{"begin", "'a'", "<b>", "end aborted"}));

    recorder.events.clear();
    recorder.abortOnTag = false;
    EXPECT_EQ(reader.SetEventMask(KVHTMLReader::kEventStartTag), KVHTMLReader::kEventAll);
    reader.ParseString(u"a<b>c</b>");
    EXPECT_EQ(recorder.events, (Events{"<b>"}));
    EXPECT_EQ(reader.ModifyEventMask(KVHTMLReader::kEventEndTag, KVHTMLReader::kEventStartTag),
              KVHTMLReader::kEventStartTag);
    recorder.events.clear();
    reader.ParseString(u"a<b>c</b>");
    EXPECT_EQ(recorder.events, (Events{"</b>"}));
    uint32_t value = 9;
    EXPECT_FALSE(reader.GetOption(1, value));
    EXPECT_TRUE(reader.GetOption(KVHTMLReader::kOptionResolveEntities, value));
    EXPECT_EQ(value, 1u);
}

TEST(HTMLReader, ReadsAFileOfUtf16Units)
{
    std::u16string html = u"<b>x</b>";
    std::vector<uint8_t> bytes;
    for (char16_t c : html) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0x41); // an odd byte at the end is not a unit
    KVMemoryFile file;
    file.Write(bytes.data(), bytes.size());
    Recorder recorder;
    KVHTMLReader reader;
    reader.SetEvents(&recorder);
    EXPECT_EQ(reader.ParseFile(file), html.size());
    EXPECT_EQ(recorder.events, (Events{"begin", "<b>", "'x'", "</b>", "end"}));
    KVMemoryFile empty;
    EXPECT_EQ(reader.ParseFile(empty), 0u);
}

TEST(HTMLAttribute, TypedReaders)
{
    auto attribute = [](const char16_t* value) {
        KVHTMLElementAttribute a;
        a.SetValue(KVString(value));
        return a;
    };
    EXPECT_EQ(attribute(u"activeborder").GetColorValue(), 0xB4B4B4);
    EXPECT_EQ(attribute(u"ActiveBorder").GetColorValue(), 0xB4B4B4);
    EXPECT_TRUE(attribute(u"activeborder").IsSystemColor());
    EXPECT_EQ(attribute(u"#FF0000").GetColorValue(), 0xFF0000);
    EXPECT_EQ(attribute(u"#FF0000").GetColorText(), KVString(u"FF0000"));
    EXPECT_EQ(attribute(u"activeborder").GetColorText(), KVString(u"#b4b4b4"));
    for (const char16_t* bad : {u"red", u"#", u"#12G", u"", u"12"})
        EXPECT_EQ(attribute(bad).GetColorValue(), -1) << KVString(bad).ToUtf8();
    EXPECT_TRUE(attribute(u"red").GetColorText().IsEmpty());
    EXPECT_EQ(attribute(u"#12G").GetColorText(), KVString(u"12G"));

    EXPECT_TRUE(attribute(u"50%").IsPercent());
    EXPECT_EQ(attribute(u"50%").GetPercent(30), 30);
    EXPECT_EQ(attribute(u"20%").GetPercent(30), 20);
    EXPECT_EQ(attribute(u"20").GetPercent(30), 0);
    int unit = -1;
    EXPECT_EQ(attribute(u"12PT").GetLength(unit), 12);
    EXPECT_EQ(unit, 7);
    EXPECT_EQ(attribute(u"3em").GetLength(unit), 3);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(attribute(u"3").GetLength(unit), 0);
    EXPECT_TRUE(attribute(u"TRUE").GetBool());
    EXPECT_FALSE(attribute(u"false").GetBool());
    EXPECT_TRUE(attribute(u"2").GetBool());
    EXPECT_FALSE(attribute(u"65536").GetBool()); // the low 16 bits
    EXPECT_EQ(attribute(u"42px").GetInt(), 42);
    EXPECT_EQ(attribute(u"x").GetInt(), 0);

    // Values keep their white space as written; entities are resolved once.
    EXPECT_EQ(attribute(u"  a\tb\r\nc &lt;d&gt; &amp;amp; ").GetValue(), KVString(u"  a\tb\r\nc <d> &amp; "));
    // The value remembers leading white space (a font colour written so is ignored).
    EXPECT_TRUE(attribute(u" #234567").StartsWithSpace());
    EXPECT_TRUE(attribute(u"\t#234567").StartsWithSpace());
    EXPECT_FALSE(attribute(u"#234567 ").StartsWithSpace());
    KVHTMLElementAttribute parsed;
    parsed.ParseFromString(u"color=\" red\"");
    EXPECT_TRUE(parsed.StartsWithSpace());
    parsed.ParseFromString(u"color=");
    EXPECT_FALSE(parsed.StartsWithSpace());

    KVHTMLAttributes list;
    list.AddAttribute(KVString(u"Color"), KVString(u"#fff"));
    EXPECT_EQ(list.IndexOf(KVString(u"COLOR")), 0);
    EXPECT_EQ(list.IndexOf(KVString(u"size")), -1);
    EXPECT_TRUE(list.GetAt(5).GetName().IsEmpty());
    KVHTMLAttributes copy(list, true);
    KVHTMLAttributes moved(list, false);
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(moved.GetCount(), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

// Counts events without keeping them, so that huge inputs measure the reader alone.
class Counter : public KVHTMLReaderEvents {
public:
    void OnStartTag(KVHTMLTag&, uint32_t, bool& abort) override
    {
        ++tags;
        abort = false;
    }
    void OnEndDocument(uint32_t, bool aborted) override { ended = !aborted; }

    size_t tags = 0;
    bool ended = false;
};

std::u16string Repeat(std::u16string_view piece, size_t total)
{
    std::u16string text;
    while (text.size() < total)
        text += piece;
    return text;
}

constexpr size_t kMegabyte = 1 << 20;

struct HugeInput {
    const char* name;
    std::u16string (*make)();
};

// Test lists show the name, never the megabyte.
void PrintTo(const HugeInput& input, std::ostream* out)
{
    *out << input.name;
}

class HTMLReaderHugeInput : public testing::TestWithParam<HugeInput> {};

// Malformed and huge input: every text is read to its end in linear time, never a crash.
TEST_P(HTMLReaderHugeInput, IsReadToItsEnd)
{
    const std::u16string html = GetParam().make();
    Counter counter;
    KVHTMLReader reader;
    reader.SetEvents(&counter);
    EXPECT_EQ(reader.ParseString(html.c_str()), html.size());
    EXPECT_TRUE(counter.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, HTMLReaderHugeInput,
    testing::Values(
        HugeInput{"PlainText", [] { return Repeat(u"plain text ", kMegabyte); }},
        HugeInput{"DeepUnclosedNesting", [] { return Repeat(u"<b>", kMegabyte); }},
        HugeInput{"TagsThatNeverEnd", [] { return Repeat(u"<a <a ", kMegabyte); }},
        HugeInput{"CommentEndFarAway", [] { return Repeat(u"<!--<!--", kMegabyte) + u"--x"; }},
        HugeInput{"BadEntities", [] { return Repeat(u"&&&;&#x;&#99999999999;&zzzzz", kMegabyte); }},
        HugeInput{"HugeAttributeValue", [] { return u"<font face=\"" + Repeat(u"x", kMegabyte) + u"\">y</font>"; }},
        HugeInput{"UnclosedQuoteOfEntities", [] { return u"<font face='" + Repeat(u"&lt;", kMegabyte); }},
        HugeInput{"ManySelfClosingTags", [] { return Repeat(u"<p a=1 b='2' c=\"3\"/>", kMegabyte / 4); }},
        HugeInput{"EmptyClosingTags", [] { return Repeat(u"</", kMegabyte); }}),
    [](const testing::TestParamInfo<HugeInput>& info) { return std::string(info.param.name); });

} // namespace
