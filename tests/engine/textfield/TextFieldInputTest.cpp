// Input fields: typing with restrict and maxChars, deleting, caret movement and keyboard selection,
// pointer selection, scrolling, the onChanged event and host-driven editing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "script/interpreter/KVRenderActionContext.h"
#include "script/library/KVRenderActionKey.h"
#include "script/library/KVRenderActionSelection.h"
#include "tests/engine/textfield/TextFieldTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;

// The host's key state: keys held down and the Insert toggle.
struct KeyState {
    std::array<bool, 256> down{};
    bool insertToggled = false;
};
KeyState g_keys;

class TextFieldInputTest : public TextFieldTest {
protected:
    TextFieldInputTest()
    {
        g_keys = KeyState();
        host.player.GetHostCallbacks().keyState = [](uint16_t key, uint8_t* down, uint8_t* toggled) {
            *down = key < g_keys.down.size() && g_keys.down[key];
            *toggled = key == KVRenderActionKey::kInsertKey && g_keys.insertToggled;
            return true;
        };
    }

    KVActionRuntime& Runtime() { return host.player.GetRuntime(); }
    KVRenderActionSelection& Selection() { return *KVRenderActionSelection::Find(Runtime()); }

    // An input field with the text, its caret at a character index.
    TF& Input(const char* text, int32_t caret = 0)
    {
        TF& field = Make("input", 200, 40);
        Set(field, TF::kType, KVRenderActionObject(u"input"));
        SetText(field, text);
        field.SetCurrentRecord(field.GetRecords().GetNodeAt(caret));
        return field;
    }

    // A key as the field reads it from the Key object.
    void Press(TF& field, uint16_t code, char16_t character = 0, bool shift = false)
    {
        g_keys.down[16] = shift;
        KVRenderActionKey::Find(Runtime())->SetLastKey(code, character);
        field.OnKeyDown(6);
        g_keys.down[16] = false;
    }
    void Type(TF& field, const std::u16string& text)
    {
        for (char16_t c : text)
            Press(field, 0, c);
    }
    static std::u16string Text(TF& field)
    {
        return std::u16string(Get(field, TF::kText).GetStringPayload().View());
    }
    static int32_t Caret(TF& field)
    {
        int32_t begin = field.GetSelectionStart();
        return field.GetSelectionEnd() == begin ? begin : -1;
    }
};

TEST_F(TextFieldInputTest, KeysReachTheFocusedFieldThroughThePlayer)
{
    TF& field = Input("");
    TF& other = Make("other", 100, 20, 0, 50, 2);
    Set(other, TF::kType, KVRenderActionObject(u"input"));
    Selection().SetFocus(&field);
    auto key = [&](uint16_t code, char16_t character) {
        host.player.KeyEvent(code, character, 6);
        host.player.KeyEvent(code, character, 7);
    };
    for (char16_t c : std::u16string(u"hey"))
        key(static_cast<uint16_t>(c - 32), c);
    key(37, 0);
    key(8, 8);
    EXPECT_EQ(Text(field), u"hy");
    EXPECT_EQ(Text(other), u"");
    EXPECT_EQ(KVRenderActionKey::Find(Runtime())->GetLastKeyCode(), 8);
    // Shift held through the host's key state: the selection grows to the start.
    g_keys.down[16] = true;
    key(36, 0);
    g_keys.down[16] = false;
    int32_t begin = -1, end = -1, caret = -1;
    ASSERT_TRUE(field.GetTextSelection(begin, end, caret));
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 1);
}

TEST_F(TextFieldInputTest, RestrictRanges)
{
    TF& field = Input("");
    const struct {
        KVRenderActionObject restrict;
        std::u16string allowed, refused;
    } cases[] = {
        {KVRenderActionObject(u"a-z"), u"amz", u"AZ09-"},
        // Exclusions only: nothing is included.
        {KVRenderActionObject(u"^0-9"), u"", u"05a"},
        {KVRenderActionObject(u"\\-"), u"-", u"a\\"},
        {KVRenderActionObject(u""), u"aZ9 ", u""},
        {KVRenderActionObject(), u"aZ9 ", u""},
        {KVRenderActionObject(u"z-a"), u"m", u"A"},
        {KVRenderActionObject(u"a-z^m"), u"al", u"m"},
        {KVRenderActionObject(u"A-Z 0-9"), u"Q 5", u"q"},
    };
    for (const auto& c : cases) {
        Set(field, TF::kRestrict, c.restrict);
        field.ParseRestrict();
        for (char16_t ch : c.allowed)
            EXPECT_TRUE(field.IsCharacterAllowed(ch)) << static_cast<int>(ch);
        for (char16_t ch : c.refused)
            EXPECT_FALSE(field.IsCharacterAllowed(ch)) << static_cast<int>(ch);
    }
    Set(field, TF::kRestrict, KVRenderActionObject(u"0-9"));
    field.ParseRestrict();
    Type(field, u"a1b2");
    EXPECT_EQ(Text(field), u"12");
}

TEST_F(TextFieldInputTest, MaxCharsDropsInInsertModeAndOverwritesOtherwise)
{
    TF& field = Input("");
    Set(field, TF::kMaxChars, KVRenderActionObject(5));
    Type(field, u"abcdef");
    EXPECT_EQ(Text(field), u"abcde");
    g_keys.insertToggled = true;
    field.SetCurrentRecord(field.GetRecords().GetNodeAt(1));
    Type(field, u"X");
    EXPECT_EQ(Text(field), u"aXcde");
    EXPECT_EQ(Caret(field), 2);
}

TEST_F(TextFieldInputTest, EnterOnlyInMultilineFields)
{
    TF& field = Input("ab", 1);
    Set(field, TF::kMultiline, KVRenderActionObject(false));
    Press(field, 13, 13);
    EXPECT_EQ(Text(field), u"ab");
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    field.SetCurrentRecord(field.GetRecords().GetNodeAt(1));
    Press(field, 13, 13);
    EXPECT_EQ(Text(field), u"a\rb");
}

int g_changed = 0;

// A native "onChanged" handler that counts its calls.
void CountChange(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    ++g_changed;
}

TEST_F(TextFieldInputTest, DeletingAtTheEndsChangesNothing)
{
    TF& field = Input("abc");
    g_changed = 0;
    KVRenderActionObject handler;
    handler.SetNative(CountChange);
    Set(field, TF::kOnChanged, handler);
    // Backspace at the start and delete on the end marker: no change, no onChanged.
    Press(field, 8);
    field.SetCurrentRecord(field.GetRecords().GetTail());
    Press(field, 46);
    EXPECT_EQ(Text(field), u"abc");
    EXPECT_EQ(g_changed, 0);
    Press(field, 8);
    EXPECT_EQ(Text(field), u"ab");
    field.SetCurrentRecord(field.GetRecords().GetHead());
    Press(field, 46);
    EXPECT_EQ(Text(field), u"b");
    Type(field, u"x");
    EXPECT_EQ(Text(field), u"xb");
    EXPECT_EQ(g_changed, 3);
    // Listeners hear it after the field's own handler.
    KVActionRef listener = Runtime().NewObject();
    listener->SetMember(KVString(u"onChanged"), handler);
    EXPECT_TRUE(field.AddListener(listener.get()));
    Type(field, u"y");
    EXPECT_EQ(g_changed, 5);
}

TEST_F(TextFieldInputTest, KeysForAFieldTakenOffTheStageDoNoHarm)
{
    TF& field = Input("abc");
    KVActionRef keep(&field);
    Selection().SetFocus(&field);
    field.RemoveFromStage(false, true);
    host.player.KeyEvent(65, u'a', 6);
    host.player.KeyEvent(8, 8, 6);
    host.player.KeyEvent(37, 0, 6);
    host.player.Tick(1000, true);
    // The field left the stage with the focus: nothing has it, and the keys reach no one.
    EXPECT_EQ(Selection().GetFocus(), nullptr);
    EXPECT_EQ(Text(field), u"abc");
}

TEST_F(TextFieldInputTest, ShiftSelectsAndAPlainMoveCollapses)
{
    TF& field = Input("abcdefg", 2);
    for (int i = 0; i < 3; ++i)
        Press(field, 39, 0, true);
    EXPECT_EQ(field.GetSelectionStart(), 2);
    EXPECT_EQ(field.GetSelectionEnd(), 5);
    KVString selected;
    field.GetSelectedText(selected);
    EXPECT_EQ(selected, KVString(u"cde"));
    // Left collapses to the start, then moves one record left.
    Press(field, 37);
    EXPECT_EQ(Caret(field), 1);
    // Typing over a selection replaces it.
    Press(field, 39, 0, true);
    Type(field, u"Z");
    EXPECT_EQ(Text(field), u"aZcdefg");
    // Home and end with control: the first record and the end marker.
    g_keys.down[17] = true;
    Press(field, 35);
    EXPECT_EQ(Caret(field), 7);
    Press(field, 36);
    EXPECT_EQ(Caret(field), 0);
}

TEST_F(TextFieldInputTest, DynamicFieldsAndKeyUpIgnoreKeys)
{
    TF& field = Input("ab");
    KVRenderActionKey::Find(Runtime())->SetLastKey(0, u'x');
    field.OnKeyDown(7);
    Set(field, TF::kType, KVRenderActionObject(u"dynamic"));
    field.OnKeyDown(6);
    EXPECT_EQ(Text(field), u"ab");
}

TEST_F(TextFieldInputTest, LosingFocusPutsTheCaretAtTheStart)
{
    TF& field = Input("alpha beta gamma delta epsilon zeta eta theta");
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    ASSERT_EQ(field.GetLines().size(), 2u);
    for (int32_t start : {0, 11, 38, 41}) {
        SCOPED_TRACE(start);
        field.OnSetFocus();
        field.SetSelection(start, start + 4);
        field.OnKillFocus();
        int32_t begin = 0, end = 0, caret = 0;
        field.GetTextSelection(begin, end, caret);
        EXPECT_EQ(caret, 0);
    }
}

TEST_F(TextFieldInputTest, FocusingTheFocusedFieldSelectsItsTextAgain)
{
    TF& field = Input("text");
    Selection().SetFocus(&field);
    field.ReplaceSelection(KVString(u"|"));
    SetText(field, "text");
    EXPECT_EQ(Caret(field), 1);
    Selection().SetFocus(&field);
    EXPECT_EQ(field.GetSelectionStart(), 0);
    EXPECT_EQ(field.GetSelectionEnd(), 4);
    EXPECT_EQ(Selection().GetFocus(), &field);
}

TEST_F(TextFieldInputTest, ReplaceSelAndSetSelection)
{
    TF& field = Input("hello world");
    field.SetSelection(6, 11);
    field.ReplaceSelection(KVString(u"there"));
    EXPECT_EQ(Text(field), u"hello there");
    EXPECT_EQ(Caret(field), 11);
    field.SelectAll();
    EXPECT_EQ(field.GetSelectionStart(), 0);
    EXPECT_EQ(field.GetSelectionEnd(), 11);
    field.ReplaceSelection(KVString(u"a\nb"));
    EXPECT_EQ(Text(field), u"a\nb");
    // Setting the text keeps the caret's index.
    SetText(field, "xyzw");
    EXPECT_EQ(Caret(field), 3);
}

KVRenderActionObject* g_variableHolder = nullptr;
KVString g_variableInOnChanged;

// A native "onChanged" handler that notes the bound variable's value.
void NoteVariable(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    g_variableInOnChanged = g_variableHolder->GetMemberValue(KVString(u"answer")).ToString(8);
}

// What is typed into a bound field becomes the variable's value before onChanged runs, so the
// frames that follow keep it; a later change of the variable shows in the field again.
TEST_F(TextFieldInputTest, TypingIntoABoundFieldWritesItsVariableAcrossFrames)
{
    const KVString name(u"answer");
    Root().SetMember(name, KVRenderActionObject(u"ab"));
    TF& field = Input("");
    Set(field, TF::kVariable, KVRenderActionObject(u"answer"));
    ASSERT_EQ(Text(field), u"ab");
    auto variable = [&] { return std::u16string(Root().GetMemberValue(name).ToString(8).View()); };
    g_variableHolder = &Root();
    KVRenderActionObject handler;
    handler.SetNative(NoteVariable);
    Set(field, TF::kOnChanged, handler);
    field.SetCurrentRecord(field.GetRecords().GetTail());
    Type(field, u"cd");
    EXPECT_EQ(variable(), u"abcd");
    EXPECT_EQ(g_variableInOnChanged, KVString(u"abcd"));
    host.Frames(2);
    EXPECT_EQ(Text(field), u"abcd");
    Press(field, 8);
    EXPECT_EQ(variable(), u"abc");
    field.SetSelection(0, 1);
    field.ReplaceSelection(KVString(u"X"));
    EXPECT_EQ(variable(), u"Xbc");
    host.Frames(1);
    EXPECT_EQ(Text(field), u"Xbc");
    Root().SetMember(name, KVRenderActionObject(u"from script"));
    host.Frames(1);
    EXPECT_EQ(Text(field), u"from script");
    // A path to a missing clip stores nothing; typing still works.
    Set(field, TF::kVariable, KVRenderActionObject(u"nowhere.inner.v"));
    Type(field, u"z");
    EXPECT_EQ(Text(field), u"z");
    EXPECT_FALSE(Root().HasMember(KVString(u"nowhere")));
}

TEST_F(TextFieldInputTest, PointerSelectsByDragAndDoubleClick)
{
    host.player.SetFrameRect(KVRect(0, 0, 8000, 6000));
    host.player.SetViewRect(KVRect(0, 0, 400, 300));
    TF& field = Input("ab12 ,  cd");
    Set(field, TF::kSelectable, KVRenderActionObject(true));
    ASSERT_FALSE(field.GetLines().empty());
    const auto& records = field.GetLines().front()->GetRecords();
    // The window point over the middle of a character.
    auto over = [&](int index) {
        const KVRenderCharacterRecord* record = records.GetAt(index);
        double x = (record->m_x + record->m_width / 2) / 20.0, y = (record->m_top + record->m_bottom) / 40.0;
        field.LocalToGlobalPixels(x, y);
        int32_t wx = static_cast<int32_t>(x * 20), wy = static_cast<int32_t>(y * 20);
        host.player.StageToWindow(wx, wy);
        return std::pair<int32_t, int32_t>(wx, wy);
    };
    for (int i = 0; i < records.GetSize(); ++i) {
        const KVRenderCharacterRecord* record = records.GetAt(i);
        EXPECT_EQ(field.HitTest(KVPoint(record->m_x + record->m_width / 2, (record->m_top + record->m_bottom) / 2)), i);
    }
    // Press on "b", drag to "c", release: the field has the focus and "b12 ," is selected.
    auto [x1, y1] = over(1);
    auto [x2, y2] = over(6);
    host.player.MouseEvent(x1, y1, 3);
    host.player.MouseEvent(x1, y1, 4);
    EXPECT_EQ(Selection().GetFocus(), &field);
    host.player.MouseEvent(x2, y2, 3);
    host.player.MouseEvent(x2, y2, 5);
    EXPECT_EQ(field.GetSelectionStart(), 1);
    EXPECT_EQ(field.GetSelectionEnd(), 6);
    // A double click selects the word of letters and digits, or the run of spaces from the pointer.
    const struct {
        int at, begin, end;
    } cases[] = {{1, 0, 4}, {4, 4, 5}, {6, 6, 8}, {9, 8, 10}};
    for (const auto& c : cases) {
        auto [x, y] = over(c.at);
        host.player.MouseEvent(x, y, 3);
        EXPECT_TRUE(field.OnPointerEvent(0, 1));
        EXPECT_EQ(field.GetSelectionStart(), c.begin) << c.at;
        EXPECT_EQ(field.GetSelectionEnd(), c.end) << c.at;
    }
}

TEST_F(TextFieldInputTest, HitTestAroundTheLines)
{
    TF& field = Make("txt", 200, 100);
    SetText(field, "ab\ncd");
    KVRef<KVRenderActionTextFormat> spaced = Runtime().Create<KVRenderActionTextFormat>();
    spaced->Set(KVRenderActionTextFormat::kLeading, KVRenderActionObject(10));
    field.SetTextFormat(spaced.get(), 0, -1);
    ASSERT_EQ(field.GetLines().size(), 2u);
    const KVRenderCharacterLine& first = *field.GetLines()[0];
    const KVRenderCharacterLine& second = *field.GetLines()[1];
    ASSERT_GT(second.m_top, first.m_bottom);
    const KVPoint origin = field.GetScrollOrigin();
    const int32_t middle1 = (first.m_top + first.m_bottom) / 2 + origin.y;
    const int32_t middle2 = (second.m_top + second.m_bottom) / 2 + origin.y;
    const struct {
        KVPoint point;
        int32_t index;
    } cases[] = {
        {{100, first.m_top + origin.y - 10}, 0},             // above the text
        {{100, (first.m_bottom + second.m_top) / 2 + origin.y}, 3}, // in the leading: the lower line's start
        {{-500, middle2}, 3},                                 // left of a line: its first record
        {{20000, middle1}, 2},                                // right of a line: its last record
        {{20000, middle2}, 5},                                // right of the last line: the end
        {{100, second.m_bottom + origin.y + 200}, 5},         // below every line
    };
    for (const auto& c : cases)
        EXPECT_EQ(field.HitTest(c.point), c.index) << c.point.x << "," << c.point.y;
}

TEST_F(TextFieldInputTest, ScrollIsLimited)
{
    TF& field = Make("txt", 100, 40);
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    SetText(field, "one two three four five six seven eight nine ten eleven twelve");
    const int32_t maxScroll = GetInt(field, TF::kMaxScroll);
    ASSERT_GT(maxScroll, 1);
    // Written numbers wrap to 32 bits; the lowest one still counts as past the end.
    const struct {
        double set;
        int32_t expected;
    } cases[] = {{0, 1},          {-10, 1}, {2, 2}, {1000, maxScroll}, {1.5, 1}, {2147483647.0, maxScroll},
                 {2147483648.0, maxScroll}, {2147483649.0, 1}, {767100486418432.0, maxScroll}, {4294967298.0, 2}};
    for (const auto& c : cases) {
        Set(field, TF::kScroll, KVRenderActionObject(c.set));
        EXPECT_EQ(GetInt(field, TF::kScroll), c.expected) << c.set;
        EXPECT_GE(GetInt(field, TF::kBottomScroll), c.expected);
    }
    field.SetHScroll(5);
    EXPECT_EQ(GetInt(field, TF::kHScroll), 0);
}

TEST_F(TextFieldInputTest, HugeTextsAndMissingGlyphsStayEditable)
{
    // Characters no device font has (CJK, private use) get no glyph and still edit as text.
    std::u16string text;
    for (int i = 0; i < 20000; ++i)
        text += (i % 7 == 0) ? u'\u4E2D' : (i % 11 == 0 ? u'\uE000' : u'w');
    TF& field = Input("");
    Set(field, TF::kWordWrap, KVRenderActionObject(true));
    Set(field, TF::kText, KVRenderActionObject(KVString(text.c_str())));
    EXPECT_EQ(GetInt(field, TF::kLength), 20000);
    field.SetSelection(19990, 20000);
    Type(field, u"\u4E2Dz");
    EXPECT_EQ(GetInt(field, TF::kLength), 19992);
    field.SelectAll();
    field.ReplaceSelection(KVString(u"short"));
    EXPECT_EQ(Text(field), u"short");
}

int g_scrolled = 0;

void CountScroll(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    ++g_scrolled;
}

TEST_F(TextFieldInputTest, CaretMovesByLinesAndScrollsIntoView)
{
    TF& field = Input("");
    Set(field, TF::kMultiline, KVRenderActionObject(true));
    SetText(field, "line1\nline2\nline3\nline4\nline5\nline6");
    ASSERT_EQ(field.GetLines().size(), 6u);
    ASSERT_GT(GetInt(field, TF::kMaxScroll), 1);
    g_scrolled = 0;
    KVRenderActionObject handler;
    handler.SetNative(CountScroll);
    Set(field, TF::kOnScroller, handler);
    Selection().SetFocus(&field);
    field.SetSelection(2, 2);
    // Down keeps the index within the line; at the last line it goes to the end marker.
    Press(field, 40);
    EXPECT_EQ(Caret(field), 8);
    for (int i = 0; i < 5; ++i)
        Press(field, 40);
    EXPECT_EQ(Caret(field), 35);
    // The caret's line was brought into view: the field scrolled and told its handler.
    EXPECT_EQ(GetInt(field, TF::kScroll), GetInt(field, TF::kMaxScroll));
    EXPECT_GT(g_scrolled, 0);
    Press(field, 38);
    EXPECT_EQ(Caret(field), 29);
    g_keys.down[17] = true;
    Press(field, 36);
    g_keys.down[17] = false;
    EXPECT_EQ(GetInt(field, TF::kScroll), 1);
    // Home and End without control: the ends of the caret's line.
    Press(field, 35);
    EXPECT_EQ(Caret(field), 5);
    // Page down scrolls by the lines that fit and moves the caret as many lines.
    const int32_t before = GetInt(field, TF::kBottomScroll);
    Press(field, 34);
    EXPECT_EQ(GetInt(field, TF::kScroll), std::min(before + 1, GetInt(field, TF::kMaxScroll)));
    EXPECT_EQ(Caret(field), 6 * before + 5);
    Press(field, 33);
    EXPECT_EQ(GetInt(field, TF::kScroll), 1);
    EXPECT_EQ(Caret(field), 5);
}

TEST_F(TextFieldInputTest, CaretShowsOnlyInAFocusedInputFieldWithoutSelection)
{
    TF& field = Input("abc", 1);
    EXPECT_FALSE(field.ShowCaret(true));
    Selection().SetFocus(&field);
    // Focus selects everything: no caret while a selection exists.
    EXPECT_FALSE(field.ShowCaret(true));
    field.SetSelection(1, 1);
    field.CollapseSelection(true);
    EXPECT_TRUE(field.ShowCaret(true));
    EXPECT_TRUE(field.IsCaretVisible());
    KVRect caret = field.GetCaretRect(), edit;
    EXPECT_EQ(caret.Width(), 20);
    field.GetEditRect(edit);
    EXPECT_EQ(edit, caret);
    // Overwrite mode widens the edit rectangle.
    g_keys.insertToggled = true;
    field.GetEditRect(edit);
    EXPECT_EQ(edit.Width(), 40);
    EXPECT_TRUE(field.ShowCaret(false));
    EXPECT_FALSE(field.IsCaretVisible());
    // The player's ticks blink it every 500 ms.
    std::vector<bool> shown;
    for (uint64_t now = 1000; now <= 3000; now += 250) {
        host.player.Tick(now, false);
        shown.push_back(field.IsCaretVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true, false, false, true}));
}

void OnHost(void* context, KVRenderActionTextFormat* format)
{
    static_cast<std::vector<KVRenderActionTextFormat*>*>(context)->push_back(format);
}

TEST_F(TextFieldInputTest, HostEditingSession)
{
    TF& field = Input("edit me");
    std::vector<KVRenderActionTextFormat*> notified;
    field.BeginEditing(OnHost, &notified);
    EXPECT_EQ(Selection().GetFocus(), &field);
    EXPECT_EQ(field.GetBackgroundColorWord() & 0xFFFFFF00u, 0xFFFFFF00u);
    EXPECT_TRUE(Get(field, TF::kBackground).GetBooleanPayload());
    EXPECT_EQ(field.GetAutoSizeMode(), 0);
    field.SetCurrentRecord(field.GetRecords().GetNodeAt(3));
    ASSERT_FALSE(notified.empty());
    EXPECT_EQ(notified.back(), field.GetNewTextFormat());
    field.EndEditing();
    EXPECT_EQ(Selection().GetFocus(), nullptr);
    EXPECT_FALSE(Get(field, TF::kBackground).GetBooleanPayload());
    EXPECT_EQ(field.GetAutoSizeMode(), -1);
    const size_t count = notified.size();
    field.SetCurrentRecord(field.GetRecords().GetNodeAt(1));
    EXPECT_EQ(notified.size(), count);
}

} // namespace
} // namespace kvtest
