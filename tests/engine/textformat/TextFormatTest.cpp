// TextFormat: the script class, the derived words, merging, intersecting, comparing, and tab stops
// that survive a save, a load and the next format change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/builtins/KVRenderActionArray.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "tests/engine/builtins/BuiltinTestSupport.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

using P = KVRenderActionTextFormat::Property;

KVRenderActionTextFormat* FormatVariable(ScriptRunner& runner, const char* name)
{
    KVRenderActionObject value = runner.root->GetMemberValue(KVString::FromUtf8(name));
    return dynamic_cast<KVRenderActionTextFormat*>(value.Dereference());
}

void SetTabStops(KVRenderActionTextFormat& format, std::initializer_list<double> stops)
{
    std::vector<KVRenderActionObject> values;
    for (double stop : stops)
        values.emplace_back(stop);
    format.SetTabStopValues(values);
    format.UpdateTabStops();
}

void SetMember(ActionAssembler& a, const char* variable, const char* member, PushEntry value)
{
    a.Push({Str(variable)}).Op("GetVariable").Push({Str(member), value}).Op("SetMember");
}

TEST(TextFormatScript, ConstructorTakesItsArgumentsInOrder)
{
    ServicesRunner runner;
    ActionAssembler a;
    NewInto(a, "f", "TextFormat",
            {Str("Arial"), Num(12.5), Int(-1), Int(0), Str("x"), Int(1), Int(5), Str("_blank"), Str("CENTER"),
             Int(-3), Num(4.5), Int(-2), Int(3)});
    for (const char* member : {"font", "size", "color", "bold", "italic", "underline", "url", "target", "align",
                               "leftMargin", "rightMargin", "indent", "leading", "blockIndent", "display"})
        TraceMember(a, "f", member);
    ASSERT_TRUE(runner.Run(a));
    // The constructor truncates whole numbers and keeps negative margins; unset values read null.
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"Arial", "12", "4294967295", "false", "true", "true", "5",
                                                         "_blank", "center", "-3", "4", "-2", "3", "null",
                                                         "block"}));
}

TEST(TextFormatScript, WritesConvertAsThePropertyKeepsIt)
{
    const std::string longName(70, 'n');
    struct Case {
        int version;
        const char* member;
        PushEntry value;
        std::string expected;
    };
    const Case cases[] = {
        {8, "size", Num(2.5), "2"},
        {8, "size", Num(3.5), "4"},
        {8, "size", Num(std::nan("")), "-2147483648"},
        {8, "size", Null(), "null"},
        {8, "leftMargin", Int(-3), "0"},
        {8, "rightMargin", Num(std::nan("")), "0"},
        {8, "indent", Num(-3.5), "-4"},
        {8, "color", Int(-3), "4294967293"},
        {8, "bold", Str(""), "false"},
        {8, "bullet", Str("x"), "true"},
        {8, "align", Str("invalid"), "null"},
        {8, "align", Str("Right"), "right"},
        {8, "font", Str(longName), std::string(64, 'n')},
        {8, "letterSpacing", Num(2.5), "2.5"},
        {8, "display", Str("Inline"), "block"},
        {8, "display", Str("none"), "none"},
        {7, "size", Num(1.5), "1"},
        {7, "size", Num(-1.9), "-1"},
        {7, "indent", Int(-3), "0"},
        {7, "leading", Num(-1.5), "0"},
        {7, "leftMargin", Num(2.9), "2"},
        // Before version 8 writes wrap to 32 bits (NaN and the infinities give 0) and the
        // non-negative ones clamp after wrapping.
        {7, "size", Num(std::nan("")), "0"},
        {6, "size", Num(4294967297.0), "1"},
        {5, "size", Num(INFINITY), "0"},
        {7, "leading", Num(2147483648.0), "0"},
        {6, "leftMargin", Num(4294967297.0), "1"},
        {8, "size", Num(4294967297.0), "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " in version " + std::to_string(c.version));
        ServicesRunner runner;
        ActionAssembler a;
        NewInto(a, "f", "TextFormat", {});
        SetMember(a, "f", c.member, c.value);
        TraceMember(a, "f", c.member);
        ASSERT_TRUE(runner.Run(a, c.version));
        EXPECT_EQ(runner.Traces(), (std::vector<std::string>{c.expected}));
    }
}

TEST(TextFormatScript, ConstructorWrapsWholeNumbersInEveryVersion)
{
    struct Case {
        int version;
        PushEntry value;
        std::string expected; // size, leftMargin, leading
    };
    const Case cases[] = {
        {8, Num(1.5), "1,1,1"},         {8, Num(-5.5), "-5,-5,-5"},  {8, Num(std::nan("")), "0,0,0"},
        {8, Num(4294967297.0), "1,1,1"}, {6, Num(-INFINITY), "0,0,0"}, {5, Str("abc"), "0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        ServicesRunner runner;
        ActionAssembler a;
        NewInto(a, "f", "TextFormat",
                {Str("x"), c.value, Int(0), Int(0), Int(0), Int(0), Str(""), Str(""), Str("left"), c.value,
                 Int(0), Int(0), c.value});
        for (const char* member : {"size", "leftMargin", "leading"})
            TraceMember(a, "f", member);
        ASSERT_TRUE(runner.Run(a, c.version));
        std::string joined;
        for (const std::string& line : runner.Traces())
            joined += (joined.empty() ? "" : ",") + line;
        EXPECT_EQ(joined, c.expected);
    }
}

TEST(TextFormatScript, ColourWordAndTabStopsFollowWrites)
{
    ServicesRunner runner;
    ActionAssembler a;
    NewInto(a, "f", "TextFormat", {});
    SetMember(a, "f", "color", Int(0xFF0000));
    NewInto(a, "h", "TextFormat", {});
    SetMember(a, "h", "color", Int(-1));
    NewInto(a, "g", "TextFormat", {});
    SetMember(a, "g", "color", Str("255"));
    a.Push({Str("g")}).Op("GetVariable").Push({Str("tabStops"), Num(-3.5), Num(2.5), Int(20), Int(10), Int(4)});
    a.Op("InitArray").Op("SetMember");
    TraceMember(a, "g", "tabStops");
    // A value that is no object leaves tabStops as it was.
    SetMember(a, "g", "tabStops", Int(5));
    ASSERT_TRUE(runner.Run(a));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"10,20,2,-4"}));

    KVRenderActionTextFormat* f = FormatVariable(runner, "f");
    KVRenderActionTextFormat* g = FormatVariable(runner, "g");
    ASSERT_TRUE(f && g);
    EXPECT_EQ(f->GetColorWord(), 0xFF0000FFu);
    EXPECT_EQ(g->GetColorWord(), 0x0000FFFFu);
    ASSERT_NE(FormatVariable(runner, "h"), nullptr);
    EXPECT_EQ(FormatVariable(runner, "h")->GetColorWord(), 0xFFFFFFFFu);
    g->UpdateTabStops();
    EXPECT_EQ(g->GetTabStopTwips(), (std::vector<int32_t>{200, 400, 40, -80}));
}

TEST(TextFormat, LeadingFollowsTheFactor)
{
    KVRenderActionTextFormat format;
    format.Set(P::kLeading, KVRenderActionObject(10));
    format.Set(P::kSize, KVRenderActionObject(20));
    EXPECT_EQ(format.Get(P::kLeading).AsInteger(8), 10); // the factor a script write leaves is 0

    format.Set(P::kSize, KVRenderActionObject(12));
    format.SetLeadingFactor(1.5);
    EXPECT_EQ(format.Get(P::kLeading).AsInteger(8), 18);
    format.Set(P::kSize, KVRenderActionObject(20));
    EXPECT_EQ(format.Get(P::kLeading).AsInteger(8), 30);

    format.SetLeadingFactor(0);
    EXPECT_TRUE(format.GetLeadingFactor().IsUndefined());
    EXPECT_EQ(format.Get(P::kLeading).AsInteger(8), 0);

    format.SetLeading(5); // pixels, not a factor: a new size keeps it
    EXPECT_TRUE(format.GetLeadingFactor().IsUndefined());
    format.Set(P::kSize, KVRenderActionObject(40));
    EXPECT_EQ(format.Get(P::kLeading).AsInteger(8), 5);
}

TEST(TextFormat, MergeTakesDefinedValuesAndDerivesTheAlignCode)
{
    struct Case {
        const char16_t* align;
        uint32_t code;
    };
    for (Case c : {Case{u"CENTER", 2}, Case{u"right", 1}, Case{u"Justify", 3}, Case{u"middle", 0}}) {
        KVRenderActionTextFormat format;
        format.SetRaw(P::kAlign, KVRenderActionObject(c.align));
        format.Merge(KVRenderActionTextFormat()); // nothing defined: only the derived words change
        EXPECT_EQ(format.GetAlignCode(), c.code);
        EXPECT_EQ(format.Get(P::kAlign).GetStringPayload(), KVString(c.align));
    }

    KVRenderActionTextFormat base;
    base.Set(P::kBold, KVRenderActionObject(true));
    base.Set(P::kSize, KVRenderActionObject(12));
    KVRenderActionTextFormat change;
    change.Set(P::kColor, KVRenderActionObject(0x00FF00));
    change.Set(P::kSize, KVRenderActionObject(24));
    change.SetRaw(P::kBold, KVRenderActionObject::Null()); // null counts as not defined
    change.Set(P::kUrl, KVRenderActionObject(u"http://example.org/"));
    base.Merge(change);
    EXPECT_TRUE(base.Get(P::kBold).GetBooleanPayload());
    EXPECT_EQ(base.Get(P::kSize).AsInteger(8), 24);
    EXPECT_EQ(base.GetColorWord(), 0x00FF00FFu);
    EXPECT_EQ(base.Get(P::kUrl).GetStringPayload(), KVString(u"http://example.org/"));
}

TEST(TextFormat, MergeKeepsALeadingAScriptSet)
{
    KVRenderActionTextFormat field;
    field.Set(P::kSize, KVRenderActionObject(12));
    KVRenderActionTextFormat script;
    script.Set(P::kLeading, KVRenderActionObject(7));
    field.Merge(script);
    EXPECT_EQ(field.Get(P::kLeading).AsInteger(8), 7);

    KVRenderActionTextFormat factor;
    factor.Set(P::kSize, KVRenderActionObject(10));
    factor.SetLeadingFactor(2.0);
    field.Merge(factor); // the factor applies to the size the field has before the merge
    EXPECT_EQ(field.Get(P::kLeading).AsInteger(8), 24);
    EXPECT_EQ(field.Get(P::kSize).AsInteger(8), 10);
}

TEST(TextFormat, IntersectNullsWhatDiffersAndIsEqualComparesEverything)
{
    KVRenderActionTextFormat a;
    a.Set(P::kBold, KVRenderActionObject(true));
    a.Set(P::kSize, KVRenderActionObject(12));
    a.Set(P::kFont, KVRenderActionObject(u"_sans"));
    KVRenderActionTextFormat b(a);
    EXPECT_TRUE(a.IsEqual(b));
    b.Set(P::kSize, KVRenderActionObject(12.0)); // the same number in another tag
    EXPECT_TRUE(a.IsEqual(b));
    b.Set(P::kBold, KVRenderActionObject(false));
    EXPECT_FALSE(a.IsEqual(b));

    a.Intersect(b);
    EXPECT_TRUE(a.Get(P::kBold).IsNull());
    EXPECT_EQ(a.Get(P::kSize).AsInteger(8), 12);
    EXPECT_EQ(a.Get(P::kFont).GetStringPayload(), KVString(u"_sans"));

    // Formats that differ only in their tab stops stay apart.
    KVRenderActionTextFormat c(b);
    SetTabStops(c, {10, 20});
    EXPECT_FALSE(b.IsEqual(c));
    KVRenderActionTextFormat d(c);
    EXPECT_TRUE(c.IsEqual(d));
    SetTabStops(d, {10, 30});
    EXPECT_FALSE(c.IsEqual(d));
    c.Intersect(d);
    EXPECT_TRUE(c.Get(P::kTabStops).IsNull());
}

TEST(TextFormat, TabStopsSurviveSaveLoadAndTheNextChange)
{
    KVRenderActionTextFormat format;
    format.Set(P::kSize, KVRenderActionObject(12));
    SetTabStops(format, {10, 20.5});
    EXPECT_EQ(format.GetTabStopTwips(), (std::vector<int32_t>{200, 400}));

    Bytes bytes = StoreBytes([&](KVArchive& ar) { format.Serialize(ar); });
    KVRenderActionTextFormat loaded;
    LoadBytes(bytes, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetTabStopTwips(), (std::vector<int32_t>{200, 400}));
    std::vector<KVRenderActionObject> values = loaded.GetTabStopValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[1].AsNumber(8), 20.5);
    EXPECT_TRUE(loaded.IsEqual(format));

    // A change that does not name tab stops keeps them; one that does replaces them.
    KVRenderActionTextFormat bold;
    bold.Set(P::kBold, KVRenderActionObject(true));
    loaded.Merge(bold);
    EXPECT_EQ(loaded.GetTabStopTwips(), (std::vector<int32_t>{200, 400}));
    KVRenderActionTextFormat tabs;
    SetTabStops(tabs, {5});
    loaded.Merge(tabs);
    EXPECT_EQ(loaded.GetTabStopTwips(), (std::vector<int32_t>{100}));
}

TEST(TextFormat, CopiesOwnTheirTabStops)
{
    KVRenderActionTextFormat a;
    SetTabStops(a, {1, 2});
    KVRenderActionTextFormat b;
    b = a;
    SetTabStops(a, {3});
    EXPECT_EQ(b.GetTabStopTwips(), (std::vector<int32_t>{20, 40}));
    b = b; // self-assignment
    EXPECT_EQ(b.GetTabStopValues().size(), 2u);
}

} // namespace
} // namespace kvtest
