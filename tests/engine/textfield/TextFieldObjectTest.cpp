// The text field object: creation by script and from a placed definition, its properties and the
// definition's settings, the variable binding and removal.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderTextFieldDef.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;

TEST_F(TextFieldTest, CreateTextFieldMakesAFieldWithItsOwnBlankDefinition)
{
    TF& field = Make("txt", 100, 20, 10, 5, 3);
    EXPECT_EQ(field.GetType(), kActionTextField);
    EXPECT_NE(field.GetTextFieldDef(), nullptr);
    EXPECT_EQ(field.GetDepth(), 3);
    EXPECT_EQ(field.GetMatrix().tx, 200);
    EXPECT_EQ(field.GetMatrix().ty, 100);
    EXPECT_EQ(field.GetDefinitionBounds(), KVRect(0, 0, 2000, 400));
    EXPECT_EQ(field.GetVisibleRect(), KVRect(40, 40, 1960, 360));
    EXPECT_EQ(Get(field, TF::kType).GetStringPayload(), KVString(u"dynamic"));
    // Single-line and selectable, as players make such a field.
    EXPECT_TRUE(Get(field, TF::kSelectable).GetBooleanPayload());
    EXPECT_FALSE(Get(field, TF::kMultiline).GetBooleanPayload());
    EXPECT_FALSE(Get(field, TF::kEmbedFonts).GetBooleanPayload());
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString());
    // The parent names it, and the end marker is the field's one record.
    KVRenderActionObject member;
    ASSERT_TRUE(Root().GetMember(KVString(u"txt"), member));
    EXPECT_EQ(member.Dereference(), &field);
    EXPECT_EQ(field.GetRecords().GetCount(), 1);
}

TEST_F(TextFieldTest, ScriptsMakeFieldsThroughTheClipAndTheClass)
{
    KVActionRuntime& runtime = host.player.GetRuntime();
    KVRenderActionObject made;
    ASSERT_TRUE(runtime.CallMethodByName(Root(), KVString(u"createTextField"),
                                         {KVRenderActionObject(u"byScript"), KVRenderActionObject(4),
                                          KVRenderActionObject(1.5), KVRenderActionObject(2),
                                          KVRenderActionObject(30), KVRenderActionObject(10)},
                                         &made));
    auto* field = dynamic_cast<TF*>(made.Dereference());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMatrix().tx, 20); // whole pixels
    EXPECT_EQ(field->GetDefinitionBounds(), KVRect(0, 0, 600, 200));
    KVRenderActionObject text;
    ASSERT_TRUE(field->GetMember(KVString(u"text"), text));
    EXPECT_EQ(text.GetStringPayload(), KVString());

    // A field is a broadcaster whose listeners start with itself.
    KVRenderActionObject listeners;
    ASSERT_TRUE(field->GetMember(KVString(u"_listeners"), listeners));
    ASSERT_EQ(field->GetListeners().size(), 1u);
    EXPECT_EQ(field->GetListeners().front().get(), field);

    // "new TextField" makes a plain object with the class's prototype: the field's members read
    // undefined on it and writes to them are dropped.
    KVActionRef constructed = runtime.GetContext().Construct(
        KVRenderActionObject::Reference(runtime.GetClass(KVString(u"TextField"))), 0);
    ASSERT_NE(constructed, nullptr);
    EXPECT_EQ(dynamic_cast<TF*>(constructed.get()), nullptr);
    EXPECT_TRUE(constructed->SetMember(KVString(u"text"), KVRenderActionObject(u"free")));
    ASSERT_TRUE(constructed->GetMember(KVString(u"text"), text));
    EXPECT_TRUE(text.IsUndefined());
    KVRenderActionObject method;
    ASSERT_TRUE(constructed->GetMember(KVString(u"getDepth"), method));
    EXPECT_TRUE(method.Dereference()->IsFunction());
}

TEST_F(TextFieldTest, ColourPropertiesGiveColourWords)
{
    TF& field = Make("txt");
    Set(field, TF::kBackgroundColor, KVRenderActionObject(0x336699));
    Set(field, TF::kBorderColor, KVRenderActionObject(0xFF0000));
    Set(field, TF::kTextColor, KVRenderActionObject(0x00FF00));
    EXPECT_EQ(field.GetBackgroundColorWord(), 0x336699FFu);
    EXPECT_EQ(field.GetBorderColorWord(), 0xFF0000FFu);
    EXPECT_EQ(field.GetTextColorWord(), 0x00FF00FFu);
    EXPECT_EQ(GetInt(field, TF::kBackgroundColor), 0x336699);
    // Only the 24 colour bits are kept.
    Set(field, TF::kBorderColor, KVRenderActionObject(-1));
    EXPECT_EQ(GetInt(field, TF::kBorderColor), 0xFFFFFF);
    // The text colour colours the text and the text typed later.
    SetText(field, "ab");
    Set(field, TF::kTextColor, KVRenderActionObject(0x404040));
    auto* format = static_cast<KVRenderActionTextFormat*>(field.GetRecords().GetHead()->record.GetTextFormat());
    EXPECT_EQ(format->GetColorWord(), 0x404040FFu);
    EXPECT_EQ(field.GetNewTextFormat()->GetColorWord(), 0x404040FFu);
}

TEST_F(TextFieldTest, RenderSettingsKeepKnownNamesAndAnyNumber)
{
    TF& field = Make("txt");
    EXPECT_EQ(Get(field, TF::kAntiAliasType).GetStringPayload(), KVString(u"normal"));
    EXPECT_EQ(Get(field, TF::kGridFitType).GetStringPayload(), KVString(u"pixel"));
    EXPECT_EQ(Get(field, TF::kSharpness).AsNumber(8), 0.0);
    // Unknown names and non-strings leave the setting as it was.
    const struct {
        TF::Property property;
        KVRenderActionObject value;
        const char16_t* stored;
    } names[] = {
        {TF::kAntiAliasType, KVRenderActionObject(u"Advanced"), u"advanced"},
        {TF::kAntiAliasType, KVRenderActionObject(u"aaaaa"), u"advanced"},
        {TF::kAntiAliasType, KVRenderActionObject(1), u"advanced"},
        {TF::kAntiAliasType, KVRenderActionObject(u"normal"), u"normal"},
        {TF::kGridFitType, KVRenderActionObject(u"subpixel"), u"subpixel"},
        {TF::kGridFitType, KVRenderActionObject(u"aaaaa"), u"subpixel"},
        {TF::kGridFitType, KVRenderActionObject(u"none"), u"none"},
    };
    for (const auto& c : names) {
        Set(field, c.property, c.value);
        EXPECT_EQ(Get(field, c.property).GetStringPayload(), KVString(c.stored)) << c.value.ToString(8).ToUtf8();
    }
    // Thickness and sharpness keep any number, unclamped, in single precision: beyond its range
    // a number becomes an infinity.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double given, kept;
    } numbers[] = {{-inf, -inf}, {inf, inf},       {-539.0, -539.0},          {300.0, 300.0},
                   {0.1, 0.100000001490116119384765625}, {4294967297.0, 4294967296.0}, {1e40, inf},
                   {-1e40, -inf}};
    for (TF::Property property : {TF::kSharpness, TF::kThickness})
        for (const auto& number : numbers) {
            Set(field, property, KVRenderActionObject(number.given));
            EXPECT_EQ(Get(field, property).AsNumber(8), number.kept) << number.given;
        }
    Set(field, TF::kThickness, KVRenderActionObject(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(Get(field, TF::kThickness).IsNaN());
}

TEST_F(TextFieldTest, AStyleSheetIsAnyObjectButADisplayObjectAndFiltersReadBackEmpty)
{
    TF& field = Make("txt");
    KVActionRuntime& runtime = host.player.GetRuntime();
    runtime.SetSWFVersion(8);
    KVActionRef sheet = runtime.NewObject();
    KVActionRef array = runtime.NewArray();
    Set(field, TF::kStyleSheet, KVRenderActionObject::Reference(sheet.get()));
    EXPECT_EQ(Get(field, TF::kStyleSheet).Dereference(), sheet.get());
    Set(field, TF::kStyleSheet, KVRenderActionObject::Reference(array.get()));
    EXPECT_EQ(Get(field, TF::kStyleSheet).Dereference(), array.get());
    Set(field, TF::kStyleSheet, KVRenderActionObject::Reference(&Root()));
    EXPECT_TRUE(Get(field, TF::kStyleSheet).IsUndefined());
    Set(field, TF::kStyleSheet, KVRenderActionObject::Reference(sheet.get()));
    Set(field, TF::kStyleSheet, KVRenderActionObject(u"sheet"));
    EXPECT_TRUE(Get(field, TF::kStyleSheet).IsUndefined());

    // Without filter classes no value holds a filter: the list read back is a new, empty one.
    Set(field, TF::kFilters, KVRenderActionObject::Reference(array.get()));
    KVRenderActionObject filters = Get(field, TF::kFilters);
    ASSERT_EQ(filters.Dereference()->GetType(), static_cast<uint32_t>(kActionArray));
    EXPECT_NE(filters.Dereference(), array.get());
    KVRenderActionObject length;
    filters.Dereference()->GetMember(KVString(u"length"), length);
    EXPECT_EQ(length.AsNumber(8), 0.0);
}

TEST_F(TextFieldTest, AutoSizeAndTypeTakeTheirNamesIgnoringCase)
{
    TF& field = Make("txt");
    const struct {
        KVRenderActionObject value;
        int mode;
        const char16_t* name;
    } cases[] = {
        {KVRenderActionObject(u"CENTER"), 2, u"center"}, {KVRenderActionObject(u"left"), 0, u"left"},
        {KVRenderActionObject(u"Right"), 1, u"right"},   {KVRenderActionObject(true), 0, u"left"},
        {KVRenderActionObject(u"none"), -1, u"none"},    {KVRenderActionObject(false), -1, u"none"},
        {KVRenderActionObject(1), -1, u"none"},          {KVRenderActionObject(u"rightf"), -1, u"none"},
    };
    for (const auto& c : cases) {
        Set(field, TF::kAutoSize, c.value);
        EXPECT_EQ(field.GetAutoSizeMode(), c.mode) << c.value.ToString(8).ToUtf8();
        EXPECT_EQ(Get(field, TF::kAutoSize).GetStringPayload(), KVString(c.name));
    }
    // Only the two field kinds are taken; another word leaves the type as it was.
    for (const char16_t* type : {u"INPUT", u"invalid"}) {
        Set(field, TF::kType, KVRenderActionObject(type));
        EXPECT_EQ(Get(field, TF::kType).GetStringPayload(), KVString(u"input"));
        EXPECT_TRUE(field.IsInputField());
    }
    // No length limit reads as null.
    EXPECT_TRUE(Get(field, TF::kMaxChars).IsNull());
    // condenseWhite keeps what it was given as a boolean.
    const struct {
        KVRenderActionObject value;
        bool stored;
    } condense[] = {{KVRenderActionObject(u"test"), true}, {KVRenderActionObject(5), true},
                    {KVRenderActionObject(0), false}, {KVRenderActionObject(u""), false}};
    for (const auto& c : condense) {
        Set(field, TF::kCondenseWhite, c.value);
        const KVRenderActionObject stored = Get(field, TF::kCondenseWhite);
        EXPECT_EQ(stored.GetType(), uint32_t{kActionBoolean}) << c.value.ToString(8).ToUtf8();
        EXPECT_EQ(stored.ToBoolean(8), c.stored) << c.value.ToString(8).ToUtf8();
    }
}

TEST_F(TextFieldTest, TextRoundTripsThroughRecordsAndSameTextKeepsTheLayout)
{
    TF& field = Make("txt");
    SetText(field, "a\nb");
    // a, paragraph end, b, end marker.
    EXPECT_EQ(field.GetRecords().GetCount(), 4);
    // Paragraph ends read back as they were written.
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"a\nb"));
    EXPECT_EQ(GetInt(field, TF::kLength), 3);
    const KVRenderCharacterLine* first = field.GetLines().front().get();
    SetText(field, "a\nb");
    EXPECT_EQ(field.GetLines().front().get(), first);
    SetText(field, "a\nc");
    EXPECT_EQ(field.GetLines().size(), 2u);
}

TEST_F(TextFieldTest, ReadOnlyPropertiesIgnoreWrites)
{
    TF& field = Make("txt");
    SetText(field, "abc");
    for (TF::Property property : {TF::kLength, TF::kTextWidth, TF::kTextHeight, TF::kMaxScroll, TF::kBottomScroll}) {
        const int32_t before = GetInt(field, property);
        Set(field, property, KVRenderActionObject(99));
        EXPECT_EQ(GetInt(field, property), before) << property;
    }
}

// Properties that change what the records are made of rebuild them from the text, so a format
// set on part of it goes; those that only change the layout keep every record's format.
TEST_F(TextFieldTest, RebuildingPropertiesDropFormatsAndLayoutOnlyOnesKeepRecords)
{
    const struct Case {
        TF::Property property;
        bool value;
        bool rebuilds;
    } cases[] = {
        {TF::kWordWrap, false, true},  {TF::kPassword, false, true},  {TF::kMaxChars, false, true},
        {TF::kHtml, false, true},      {TF::kEmbedFonts, false, true}, {TF::kMultiline, true, false},
        {TF::kCondenseWhite, true, false},
    };
    using P = KVRenderActionTextFormat::Property;
    KVRef<KVRenderActionTextFormat> bold = host.player.GetRuntime().Create<KVRenderActionTextFormat>();
    bold->Set(P::kBold, KVRenderActionObject(true));
    auto isBold = [](TF& field, int32_t index) {
        KVActionRef format = field.GetTextFormat(index, index + 1);
        return static_cast<KVRenderActionTextFormat*>(format.get())->Get(P::kBold).Dereference()->ToBoolean(8);
    };
    int n = 0;
    for (const Case& c : cases) {
        TF& field = Make(("txt" + std::to_string(n++)).c_str());
        SetText(field, "abc");
        field.SetTextFormat(bold.get(), 1, 2);
        ASSERT_TRUE(isBold(field, 1)) << c.property;
        Set(field, c.property, KVRenderActionObject(c.value));
        EXPECT_EQ(isBold(field, 1), !c.rebuilds) << c.property;
        EXPECT_FALSE(isBold(field, 0)) << c.property;
        EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"abc")) << c.property;
        EXPECT_EQ(field.GetRecords().GetCount(), 4) << c.property;  // three characters and the end marker
    }
}

TEST_F(TextFieldTest, WidthAndHeightChangeTheRectangleNotTheScale)
{
    TF& field = Make("txt", 100, 20);
    field.SetMember(KVString(u"_width"), KVRenderActionObject(50));
    field.SetMember(KVString(u"_height"), KVRenderActionObject(30));
    EXPECT_EQ(field.GetDefinitionBounds(), KVRect(0, 0, 1000, 600));
    EXPECT_EQ(field.GetMatrix().a, 0x10000);
    KVRenderActionObject width;
    ASSERT_TRUE(field.GetMember(KVString(u"_width"), width));
    EXPECT_EQ(width.AsNumber(8), 50);
}

TEST_F(TextFieldTest, RemoveTextFieldLeavesNegativeDepthsInPlace)
{
    TF& kept = Make("kept", 100, 20, 0, 0, -5);
    KVActionRef hold(&kept);
    TF& removed = Make("gone", 100, 20, 0, 0, 2);
    KVActionRef holdRemoved(&removed);
    for (TF* field : {&kept, &removed}) {
        KVRenderActionObject method;
        ASSERT_TRUE(field->GetMember(KVString(u"removeTextField"), method));
        host.player.GetRuntime().CallFunction(method, field, {}, nullptr);
    }
    EXPECT_FALSE(kept.IsRemoved());
    EXPECT_TRUE(removed.IsRemoved());
    EXPECT_EQ(Root().GetChildren().FindDepth(2), nullptr);
}

// Written values take the property's own kind: switches become booleans (by the version's rules),
// maxChars a 32-bit count (no number: no limit, read as null), restrict and variable texts or null.
TEST_F(TextFieldTest, WrittenValuesTakeThePropertysKind)
{
    struct Case {
        TF::Property property;
        KVRenderActionObject given;
        const char* expected; // type and text as a script sees them
    };
    const Case cases[] = {
        {TF::kWordWrap, KVRenderActionObject(1.5), "boolean true"},
        {TF::kBorder, KVRenderActionObject(u"abc"), "boolean true"},
        {TF::kSelectable, KVRenderActionObject(), "boolean false"},
        {TF::kMaxChars, KVRenderActionObject(-2.5), "number -2"},
        {TF::kMaxChars, KVRenderActionObject(4294967297.0), "number 1"},
        {TF::kMaxChars, KVRenderActionObject(u"abc"), "null null"},
        {TF::kMaxChars, KVRenderActionObject(u" 12"), "number 12"},
        {TF::kRestrict, KVRenderActionObject(7), "string 7"},
        {TF::kRestrict, KVRenderActionObject(u""), "null null"},
        {TF::kRestrict, KVRenderActionObject(), "null null"},
        {TF::kVariable, KVRenderActionObject(true), "string true"},
        {TF::kVariable, KVRenderActionObject(), "null null"},
    };
    TF& field = Make("txt");
    for (const Case& c : cases) {
        Set(field, c.property, c.given);
        const KVRenderActionObject value = Get(field, c.property);
        const char* kind = value.IsNull()                        ? "null"
                           : value.GetType() == kActionBoolean ? "boolean"
                           : value.IsString()                  ? "string"
                                                               : "number";
        const std::string seen = std::string(kind) + " " + value.ToString(8).ToUtf8();
        EXPECT_EQ(seen, c.expected) << c.property;
    }
}

TEST_F(TextFieldTest, ANewBindingShowsTheVariableAtOnce)
{
    TF& field = Make("txt");
    Root().SetMember(KVString(u"count"), KVRenderActionObject(7));
    Set(field, TF::kVariable, KVRenderActionObject(u"count"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"7"));
}

TEST_F(TextFieldTest, TheVariableBindingRunsBothWays)
{
    TF& field = Make("txt");
    const KVString name(u"greeting");
    Set(field, TF::kVariable, KVRenderActionObject(u"greeting"));
    Root().SetMember(name, KVRenderActionObject(u"hello"));
    field.AdvanceFrame();
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"hello"));
    // Text written to the field is the variable's new value, as written (a line feed stays one),
    // and the next frame keeps it.
    SetText(field, "typed\nline");
    EXPECT_EQ(Root().GetMemberValue(name).GetStringPayload(), KVString(u"typed\nline"));
    field.AdvanceFrame();
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"typed\nline"));
    // HTML written to the field leaves the variable; the field keeps it until the variable changes.
    Set(field, TF::kHtmlText, KVRenderActionObject(u"<b>bold</b>"));
    field.AdvanceFrame();
    EXPECT_EQ(Root().GetMemberValue(name).GetStringPayload(), KVString(u"typed\nline"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"<b>bold</b>"));
    Root().SetMember(name, KVRenderActionObject(u"again"));
    field.AdvanceFrame();
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"again"));
}

// Binding shows the variable's value, or an empty text while there is no such variable; unbinding
// empties the field and leaves the variable.
TEST_F(TextFieldTest, BindingAndUnbindingSetTheText)
{
    TF& field = Make("txt");
    SetText(field, "before");
    Set(field, TF::kVariable, KVRenderActionObject(u"missing"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString());
    EXPECT_FALSE(Root().HasMember(KVString(u"missing")));
    Root().SetMember(KVString(u"shown"), KVRenderActionObject(u"value"));
    Set(field, TF::kVariable, KVRenderActionObject(u"shown"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"value"));
    for (const KVRenderActionObject& none : {KVRenderActionObject(), KVRenderActionObject(u"")}) {
        Set(field, TF::kVariable, KVRenderActionObject(u"shown"));
        Set(field, TF::kVariable, none);
        EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString());
        EXPECT_EQ(Root().GetMemberValue(KVString(u"shown")).GetStringPayload(), KVString(u"value"));
    }
}

// A DefineEditText with the given settings in the movie, placed on the root at depth 1.
class PlacedFieldTest : public TextFieldTest {
protected:
    TF& Place(uint16_t flags, const char* text = "", const char* variable = "")
    {
        definition = new KVRenderTextFieldDef();
        definition->EnableUndo();
        definition->SetBounds(KVRect(-40, -40, 2040, 440));
        definition->SetEditFlags(flags);
        definition->SetInitialText(KVString::FromUtf8(text));
        definition->SetVariableName(KVString::FromUtf8(variable));
        definition->SetFontHeight(240);
        definition->SetMaxLength(7);
        definition->SetAlign(2);
        definition->SetLeftMargin(40);
        definition->SetIndent(60);
        if (!textSettings.empty()) {
            auto* settings = new KVRenderTextCSMSettings();
            settings->SetTagData(textSettings.data(), static_cast<uint32_t>(textSettings.size()));
            definition->SetCSMSettings(settings);
        }
        movie.GetDictionary()->SetAt(5, definition);
        KVRenderPlaceObject placement(5, KVRenderActionDisplayObject::ToPlacementDepth(1), KVRenderMatrix());
        placement.m_flags |= KVRenderPlaceObject::kHasCharacter;
        KVRenderActionDisplayObject* placed = Root().PlaceCharacter(placement, false, nullptr);
        EXPECT_NE(dynamic_cast<TF*>(placed), nullptr);
        return *dynamic_cast<TF*>(placed);
    }
    KVRenderTextFieldDef* definition = nullptr;
    // The text settings body after the field's id; none when empty.
    std::vector<uint8_t> textSettings;
};

TEST_F(PlacedFieldTest, TheTextSettingsGiveTheRenderSettings)
{
    const struct {
        std::vector<uint8_t> body;
        const char16_t* antiAlias;
        const char16_t* gridFit;
        double thickness, sharpness;
    } cases[] = {
        // Advanced, subpixel, thickness 1.5, sharpness -2.
        {{0x50, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00}, u"advanced", u"subpixel", 1.5, -2},
        // Normal, no grid fitting, zero thickness and sharpness.
        {{0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u"normal", u"none", 0, 0},
        // A body too short for its numbers is not read.
        {{0x48, 0x00}, u"normal", u"pixel", 0, 0},
    };
    for (const auto& c : cases) {
        textSettings = c.body;
        TF& field = Place(KVRenderTextFieldDef::kHasText, "x");
        EXPECT_EQ(Get(field, TF::kAntiAliasType).GetStringPayload(), KVString(c.antiAlias));
        EXPECT_EQ(Get(field, TF::kGridFitType).GetStringPayload(), KVString(c.gridFit));
        EXPECT_EQ(Get(field, TF::kThickness).AsNumber(8), c.thickness);
        EXPECT_EQ(Get(field, TF::kSharpness).AsNumber(8), c.sharpness);
    }
}

// The align of a centred definition: a plain one keeps it in its default format; an HTML one's
// text starts there from version 8, at the left before; plain text in an HTML definition's
// field and HTML written before version 8 start at the left.
TEST_F(PlacedFieldTest, HtmlParagraphsTakeTheirAlignByVersion)
{
    using D = KVRenderTextFieldDef;
    using P = KVRenderActionTextFormat::Property;
    struct Case {
        int version;
        bool htmlDefinition;
        const char* html; // written after placing; none: the field as placed
        const char* expected;
    };
    const Case cases[] = {
        {8, false, nullptr, "center"}, {7, false, nullptr, "center"},
        {8, true, nullptr, "center"},  {7, true, nullptr, "left"},
        {8, false, "a", "center"},     {7, false, "a", "left"},
        {8, true, "<p align=\"right\">a</p>", "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.htmlDefinition ? " html " : " plain ") + (c.html ? c.html : ""));
        host.player.GetRuntime().SetSWFVersion(c.version);
        TF& field = Place(D::kHasText | D::kHasLayout | (c.htmlDefinition ? D::kHTML : 0), "text");
        if (c.html) {
            Set(field, TF::kHtml, KVRenderActionObject(true));
            Set(field, TF::kHtmlText, KVRenderActionObject(KVString::FromUtf8(c.html)));
        }
        KVActionRef format = field.GetTextFormat(0, 1);
        auto* first = static_cast<KVRenderActionTextFormat*>(format.get());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Get(P::kAlign).ToString(8).ToUtf8(), c.expected);
    }
    // Plain text in an HTML definition's field starts at the left in every version.
    host.player.GetRuntime().SetSWFVersion(8);
    TF& field = Place(D::kHasLayout | D::kHTML);
    Set(field, TF::kHtml, KVRenderActionObject(false));
    SetText(field, "a");
    KVActionRef format = field.GetTextFormat(0, 1);
    EXPECT_EQ(static_cast<KVRenderActionTextFormat*>(format.get())->Get(P::kAlign).ToString(8).ToUtf8(), "left");
}

TEST_F(PlacedFieldTest, AnHtmlDefinitionsTagsFormatItsTextNotTheFormatForNewText)
{
    using P = KVRenderActionTextFormat::Property;
    host.player.GetRuntime().SetSWFVersion(8);
    TF& field = Place(KVRenderTextFieldDef::kHasText | KVRenderTextFieldDef::kHasLayout | KVRenderTextFieldDef::kHTML,
                      "<p><font size=\"30\" kerning=\"1\"><b>ab</b></font></p>");
    KVActionRef text = field.GetTextFormat(0, 1);
    KVActionRef next = field.CreateTextFormat();
    auto* first = static_cast<KVRenderActionTextFormat*>(text.get());
    auto* fresh = static_cast<KVRenderActionTextFormat*>(next.get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(first->Get(P::kSize).ToNumber(8), 30);
    EXPECT_TRUE(first->Get(P::kKerning).ToBoolean(8));
    EXPECT_TRUE(first->Get(P::kBold).ToBoolean(8));
    // The caret on the first character leaves the definition's format for typed text.
    EXPECT_EQ(fresh->Get(P::kSize).ToNumber(8), 12);
    EXPECT_FALSE(fresh->Get(P::kKerning).ToBoolean(8));
    EXPECT_FALSE(fresh->Get(P::kBold).ToBoolean(8));
}

TEST_F(PlacedFieldTest, ThePlacedDefinitionGivesTheFieldItsSettings)
{
    using D = KVRenderTextFieldDef;
    TF& field = Place(D::kBorder | D::kNoSelect | D::kHasMaxLength | D::kWordWrap | D::kHasText | D::kHasLayout |
                          D::kMultiline,
                      "hello", "v");
    EXPECT_EQ(field.GetDefinition(), definition);
    EXPECT_EQ(field.GetFieldBounds(), KVRect(-40, -40, 2040, 440));
    EXPECT_TRUE(Get(field, TF::kBorder).GetBooleanPayload());
    EXPECT_TRUE(Get(field, TF::kBackground).GetBooleanPayload());
    EXPECT_EQ(Get(field, TF::kType).GetStringPayload(), KVString(u"input"));
    EXPECT_FALSE(Get(field, TF::kSelectable).GetBooleanPayload());
    EXPECT_EQ(GetInt(field, TF::kMaxChars), 7);
    EXPECT_TRUE(Get(field, TF::kWordWrap).GetBooleanPayload());
    EXPECT_TRUE(Get(field, TF::kMultiline).GetBooleanPayload());
    EXPECT_EQ(Get(field, TF::kVariable).GetStringPayload(), KVString(u"v"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"hello"));
    KVRenderActionTextFormat& format = field.GetDefaultFormat();
    using P = KVRenderActionTextFormat::Property;
    EXPECT_EQ(format.Get(P::kAlign).GetStringPayload(), KVString(u"center"));
    EXPECT_EQ(format.Get(P::kLeftMargin).AsInteger(8), 2);
    EXPECT_EQ(format.Get(P::kIndent).AsInteger(8), 3);
}

TEST_F(PlacedFieldTest, HostEditingSizesACentredFieldInPlaceWhereScriptsMoveIt)
{
    using D = KVRenderTextFieldDef;
    TF& field = Place(D::kHasText | D::kHasLayout, "hello");
    field.BeginEditing([](void*, KVRenderActionTextFormat*) {}, nullptr);
    SetText(field, "a longer text than the field is wide");
    EXPECT_EQ(field.GetMatrix().tx, 0);
    field.EndEditing();
    EXPECT_EQ(field.GetMatrix().tx, 0);
    EXPECT_EQ(field.GetFieldBounds(), KVRect(-40, -40, 2040, 440));
    // A script's centred auto size keeps the middle by moving the rectangle, not the field.
    Set(field, TF::kAutoSize, KVRenderActionObject(u"center"));
    KVRenderActionObject x;
    field.GetPropertyByIndex(0, x);
    EXPECT_EQ(field.GetMatrix().tx, 0);
    const KVRect fitted = field.GetFieldBounds();
    EXPECT_GT(fitted.Width(), 2080);
    EXPECT_EQ(fitted.left, (-40 + 2040 - fitted.Width()) / 2);
    EXPECT_EQ(x.ToNumber(8), fitted.left / 20.0);
}

TEST_F(PlacedFieldTest, OnlyChangesOfTheFieldsSettingsReapplyTheDefinition)
{
    using D = KVRenderTextFieldDef;
    TF& field = Place(D::kHasText | D::kReadOnly, "one");
    SetText(field, "script");
    definition->SetEditFlags(D::kHasText);
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"script"));
    EXPECT_EQ(Get(field, TF::kType).GetStringPayload(), KVString(u"dynamic"));
    definition->SetInitialText(KVString(u"two"));
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"two"));
    EXPECT_EQ(Get(field, TF::kType).GetStringPayload(), KVString(u"input"));
}

TEST_F(PlacedFieldTest, ThePlayerBindsTheVariableEveryFrame)
{
    TF& field = Place(KVRenderTextFieldDef::kHasText, "initial", "v");
    Root().SetMember(KVString(u"v"), KVRenderActionObject(u"bound"));
    host.Frames(1);
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"bound"));
    Root().SetMember(KVString(u"v"), KVRenderActionObject(42));
    host.Frames(1);
    EXPECT_EQ(Get(field, TF::kText).GetStringPayload(), KVString(u"42"));
}

// A placed field shows a variable that already holds a value before any script runs; an HTML
// field reads it as HTML, and an undefined variable leaves the initial text.
TEST_F(PlacedFieldTest, APlacedFieldShowsItsVariableAtOnce)
{
    using D = KVRenderTextFieldDef;
    Root().SetMember(KVString(u"v"), KVRenderActionObject(u"<p align=\"center\">Test</p>"));
    TF& html = Place(D::kHasText | D::kHTML, "<p align=\"left\"></p>", "v");
    EXPECT_EQ(Get(html, TF::kText).GetStringPayload(), KVString(u"Test"));
    TF& plain = Place(D::kHasText, "initial", "v");
    EXPECT_EQ(Get(plain, TF::kText).GetStringPayload(), KVString(u"<p align=\"center\">Test</p>"));
    // A variable without a value takes the field's text.
    TF& unbound = Place(D::kHasText, "initial", "nothing");
    EXPECT_EQ(Get(unbound, TF::kText).GetStringPayload(), KVString(u"initial"));
    EXPECT_EQ(Root().GetMemberValue(KVString(u"nothing")).GetStringPayload(), KVString(u"initial"));
}

} // namespace
} // namespace kvtest
