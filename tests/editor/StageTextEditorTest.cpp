// Editing a text in place on the stage, driven with pointer and key events: starting on a double
// click, typing, Escape and Enter, ending with the text and its runs written back as one undo
// group, the text block's background kept, the mini toolbar, and the theme's property controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <QKeyEvent>
#include <QLineEdit>

#include "assets/base/KVOAsset.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/product/KVOPresentation.h"
#include "assets/product/KVOPresentationPointAction.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVStageCommandIds.h"
#include "editor/KVStageTextColor.h"
#include "editor/KVStageTextOverflow.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

using TF = KVRenderActionTextField;
constexpr const char16_t* kAlignNames[] = {u"left", u"center", u"right", u"justify"};

// The ribbon as a test sees it: elements with a kind, key texts and values; what the view shows
// is kept for the test to read.
class TestRibbon : public KVStageRibbon {
public:
    struct Element {
        Kind kind = Kind::kNone;
        KVString keyTip, menuKeyTip, text;
        int32_t index = -1;
        uint32_t color = 0;
        int32_t position = 0;
        bool thumb = false;
    };
    static Element Make(Kind kind, const char16_t* keyTip = u"", const char16_t* menuKeyTip = u"")
    {
        Element element;
        element.kind = kind;
        element.keyTip = KVString(keyTip);
        element.menuKeyTip = KVString(menuKeyTip);
        return element;
    }
    Kind GetKind(uint32_t id, bool) override { return elements.count(id) ? elements[id].kind : Kind::kNone; }
    uint32_t FindByKeyTip(const KVString& keyTip) override
    {
        for (const auto& [id, element] : elements)
            if (element.keyTip == keyTip)
                return id;
        return 0;
    }
    KVString GetKeyTip(uint32_t id) override { return elements[id].keyTip; }
    KVString GetMenuKeyTip(uint32_t id) override { return elements[id].menuKeyTip; }
    int32_t GetSelectedIndex(uint32_t id) override { return elements[id].index; }
    void SetSelectedIndex(uint32_t id, int32_t index) override { elements[id].index = index; }
    KVString GetText(uint32_t id) override { return elements[id].text; }
    void SetText(uint32_t id, const KVString& text) override { elements[id].text = text; }
    uint32_t GetColor(uint32_t id) override { return elements[id].color; }
    void SetColor(uint32_t id, uint32_t colorRef) override { elements[id].color = colorRef; }
    int32_t GetSliderPosition(uint32_t id, bool& thumb) override
    {
        thumb = elements[id].thumb;
        return elements[id].position;
    }
    void SetSliderPosition(uint32_t id, int32_t position) override { elements[id].position = position; }
    void ShowMiniToolbar(const std::vector<uint32_t>& commands, const KVPoint&) override { miniToolbar = commands; }
    void HideMiniToolbar() override { miniToolbar.clear(); }

    std::map<uint32_t, Element> elements;
    std::vector<uint32_t> miniToolbar;
};

class StageTextEditorTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        View().SetRibbon(&ribbon);
        // The title's text container, as placing the actor makes it.
        KVPresentationPointAction* action = Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddActor"));
        ASSERT_NE(action, nullptr);
        {
            KVUndoSuppressor quiet;
            auto* data = new KVActionTextFieldData;
            data->EnableUndo();
            data->KVNamedUndoObject::SetName(u"mTitle");
            data->SetContainerName(KVString(u"mTitle"));
            action->AddActionData(data);
        }
        View().RefreshStage(false);
    }
    void TearDown() override
    {
        View().SetRibbon(nullptr);
        StageTest::TearDown();
    }
    KVRenderActionTextField* TitleField() { return TitleFieldOf(m_title); }
    // The title text of a title actor on the stage.
    KVRenderActionTextField* TitleFieldOf(int32_t actorId)
    {
        KVRenderActionMovieClip* actor = ActorClip(actorId) ? ActorClip(actorId)->AsMovieClip() : nullptr;
        KVRenderActionDisplayObject* container = actor ? actor->FindChildByName(KVString(u"mTitle")) : nullptr;
        KVRenderActionMovieClip* clip = container ? container->AsMovieClip() : nullptr;
        return clip ? dynamic_cast<TF*>(clip->FindChildByName(KVString(u"mText"))) : nullptr;
    }
    QPoint FieldPoint(TF& field)
    {
        const KVRect window = m_document->GetRenderer()->StageRectToWindow(field.GetWorldBounds());
        const KVPoint origin = View().GetStageOrigin();
        return QPoint(window.left + 12 + origin.x, (window.top + window.bottom) / 2 + origin.y);
    }
    KVActionTextFieldData* TitleData()
    {
        KVPresentationPointAction* action = nullptr;
        return dynamic_cast<KVActionTextFieldData*>(
            Tour().GetCurrentPoint()->FindActionData(m_title, KVString(u"mTitle"), &action, nullptr));
    }
    // Starts editing the title's text with a double click, as the user does.
    TF& EditTitle() { return EditField(TitleField()); }
    TF& EditField(TF* field)
    {
        EXPECT_NE(field, nullptr);
        const QPoint at = FieldPoint(*field);
        // The toolkit's order: press, release, double click, release.
        Click(at);
        View().OnLButtonDblClk(0, KVPoint(at.x(), at.y()));
        Release(at);
        EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
        return *field;
    }
    void Type(const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, c == u'\r' ? Qt::Key_Return : 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&View(), &down);
        }
    }
    static KVString TextOf(TF& field)
    {
        KVString text;
        field.GetText(text);
        return text;
    }
    KVPoint Outside() const { return KVPoint(KVStageTextEditor::kNowhere, KVStageTextEditor::kNowhere); }

    TestRibbon ribbon;
};

TEST_F(StageTextEditorTest, TypedTextIsStoredAsOneUndoGroupWhenEditingEnds)
{
    ASSERT_NE(TitleData(), nullptr) << "the title's text container";
    TF& field = EditTitle();
    EXPECT_EQ(m_frame.shown.back(), KVStageTextEditor::kTextTools);
    // A container never set by the user starts with all its text selected: typing replaces it.
    EXPECT_EQ(field.GetSelectionStart(), 0);
    EXPECT_EQ(field.GetSelectionEnd(), static_cast<int32_t>(TextOf(field).GetLength()));
    Type("Harbour");
    EXPECT_EQ(TextOf(field).ToUtf8(), KVString(u"Harbour").ToUtf8());
    // Formatting while editing records nothing of its own.
    field.SetSelection(0, 3);
    View().GetTextFormatState().UpdateCurrentTextFormat();
    ribbon.elements[32789] = TestRibbon::Make(KVStageRibbon::Kind::kColorButton);
    ribbon.elements[32789].color = 0x000000FF;
    View().RouteCommand(32789);
    EXPECT_TRUE(UndoNames().empty());

    // The multiline title takes Enter as a line break (read back as "\r") and goes on editing.
    // A double click in the field being edited goes on editing it.
    const QPoint inside = FieldPoint(field);
    View().OnLButtonDblClk(0, KVPoint(inside.x(), inside.y()));
    Release(inside);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    EXPECT_EQ(TextOf(field).ToUtf8(), "Harbour");
    field.SetSelection(7, 7);
    Type("\r");
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    Type("Walk");
    EXPECT_EQ(TextOf(field).ToUtf8(), KVString(u"Harbour\rWalk").ToUtf8());

    // A press on empty stage ends editing and stores the text with its runs.
    Click(QPoint(2, 2));
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    EXPECT_NE(std::find(m_frame.hidden.begin(), m_frame.hidden.end(), KVStageTextEditor::kTextTools), m_frame.hidden.end());
    ASSERT_EQ(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front(), "Replace Content: mTitle");
    KVActionTextFieldData* data = TitleData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetText().m_text.ToUtf8(), KVString(u"Harbour\rWalk").ToUtf8());
    EXPECT_TRUE(data->GetFlags() & 0x1);
    bool red = false;
    for (const KVRenderActionTextFormatBlock& block : data->GetText().GetRuns())
        if (block.m_begin == 0)
            red = block.GetFormat().Get(KVRenderActionTextFormat::Property::kColor).Dereference()->ToNumber(8) == 0xFF0000;
    EXPECT_TRUE(red) << "the first run keeps its colour";

    // Undo brings the former text back.
    m_document->OnEditUndo();
    EXPECT_NE(TitleData()->GetText().m_text, KVString(u"Harbour\rWalk"));
}

TEST_F(StageTextEditorTest, AReopenedTourShowsItsTitleAndItsTextIsEdited)
{
    // Saved and opened again, the design element is known by its display name, which is not the
    // name of its symbol: the stage still shows the actor.
    const std::filesystem::path file = m_folder / "title.kvos";
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(file));
    View().SetRibbon(&ribbon);
    View().RefreshStage(false);
    ASSERT_NE(ActorClip(m_title), nullptr);
    ASSERT_NE(TitleField(), nullptr);

    TF& field = EditTitle();
    Type("Quay");
    field.SetSelection(0, 4);
    View().GetTextFormatState().UpdateCurrentTextFormat();
    ribbon.elements[32789] = TestRibbon::Make(KVStageRibbon::Kind::kColorButton);
    ribbon.elements[32789].color = 0x000000FF;
    View().RouteCommand(32789);
    Click(QPoint(2, 2));
    ASSERT_NE(TitleData(), nullptr);
    EXPECT_EQ(TitleData()->GetText().m_text.ToUtf8(), "Quay");
    EXPECT_EQ(UndoNames().front(), "Replace Content: mTitle");
    // The stage shows the stored text: the title's box is drawn again after the stops' pictures
    // were taken on the stage's player.
    ASSERT_NE(TitleField(), nullptr);
    EXPECT_EQ(TextOf(*TitleField()).ToUtf8(), "Quay");
    KVActionRef shown = TitleField()->GetTextFormat(0, 4);
    EXPECT_EQ(static_cast<KVRenderActionTextFormat*>(shown.get())->Get(KVRenderActionTextFormat::kColor).Dereference()->ToNumber(8),
              0xFF0000) << "the stage shows the stored colour";
    const QImage stage = StagePixels();
    const QPoint title = FieldPoint(*TitleField()) - QPoint(View().GetStageOrigin().x, View().GetStageOrigin().y);
    EXPECT_NE(stage.pixel(title.x() - 30, title.y()), stage.pixel(2, 2)) << "the title's box is on the stage";
}

TEST_F(StageTextEditorTest, EscapeDropsTheEditEnterOrAnotherSelectionKeepsIt)
{
    ASSERT_NE(TitleData(), nullptr);
    const KVString before = TitleData()->GetText().m_text;
    EditTitle();
    Type("Gone");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    m_document->RefreshUndoLists();
    EXPECT_TRUE(UndoNames().empty()) << UndoNames().front();
    EXPECT_EQ(TitleData()->GetText().m_text, before);
    ASSERT_NE(TitleField(), nullptr);
    const std::string shown = TextOf(*TitleField()).ToUtf8();
    EXPECT_FALSE(shown.empty()) << "the stage shows the text the tour kept";
    EXPECT_EQ(shown.find("Gone"), std::string::npos) << shown;
    ASSERT_EQ(m_frame.statusMessages.size(), 1u) << "the status bar says the typing was dropped";
    EXPECT_NE(m_frame.statusMessages.front().find("cancelled"), std::string::npos) << m_frame.statusMessages.front();

    // A single-line field ends on Enter and keeps the text.
    TitleField()->WriteProperty(TF::kMultiline, KVRenderActionObject(false));
    EditTitle();
    Type("Kept\r");
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    EXPECT_EQ(TitleData()->GetText().m_text.ToUtf8(), KVString(u"Kept").ToUtf8());
    m_document->RefreshUndoLists();
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Replace Content: mTitle"});

    // Selecting another actor (from the timeline) ends editing and keeps the text too.
    EditTitle();
    TitleField()->SelectAll();
    Type("Chosen");
    View().SelectActorByInstanceID(m_picture, true, true);
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    EXPECT_EQ(TitleData()->GetText().m_text.ToUtf8(), KVString(u"Chosen").ToUtf8());
    EXPECT_EQ(SelectedActorId(), m_picture);
}

TEST_F(StageTextEditorTest, TextLongerThanItsBoxIsMarkedWhileEditedAndOnTheStage)
{
    // The painted stage shows the mark in the corner of a box (stage twips).
    auto marked = [&](const KVRect& box) {
        const KVRect window = m_document->GetRenderer()->StageRectToWindow(box);
        const KVPoint origin = View().GetStageOrigin();
        const QRect mark = KVAppThemeSampleView::CutTextMarkRect(
            QRect(window.left + origin.x, window.top + origin.y, window.Width(), window.Height()));
        return QColor(Painted().pixel(mark.topLeft() + QPoint(1, 1))) == QColor(0xD0, 0, 0);
    };
    ASSERT_NE(TitleField(), nullptr);
    EXPECT_FALSE(KVStageTextOverflow::IsCut(*TitleField())) << "the theme's own title fits its box";
    const KVRect box = TitleField()->GetWorldBounds();
    EXPECT_FALSE(marked(box));

    // The theme lets the box grow while its text is edited; the mark shows where it will end.
    EditTitle();
    Type("Harbour");
    EXPECT_FALSE(marked(box));
    for (int line = 0; line < 12; ++line)
        Type("\rAnd one line more");
    EXPECT_TRUE(marked(box)) << "typing past the box's end shows the mark at once";

    // Kept, the text stays cut on the stage, and the status bar says what the mark means.
    m_frame.statusMessages.clear();
    Click(QPoint(2, 2));
    ASSERT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    ASSERT_EQ(m_frame.statusMessages.size(), 1u);
    EXPECT_NE(m_frame.statusMessages.front().find("longer than its box"), std::string::npos);
    ASSERT_NE(TitleField(), nullptr);
    EXPECT_TRUE(KVStageTextOverflow::IsCut(*TitleField()));
    EXPECT_TRUE(marked(TitleField()->GetWorldBounds()));

    // Undone, the short text is back and so is a stage without the mark.
    m_document->OnEditUndo();
    View().RefreshStage(false);
    ASSERT_NE(TitleField(), nullptr);
    EXPECT_FALSE(marked(TitleField()->GetWorldBounds()));

    // Escape drops a long text: nothing is said of a box it never filled.
    EditTitle();
    for (int line = 0; line < 12; ++line)
        Type("\rAnd one line more");
    m_frame.statusMessages.clear();
    Key(Qt::Key_Escape);
    ASSERT_EQ(m_frame.statusMessages.size(), 1u);
    EXPECT_NE(m_frame.statusMessages.front().find("cancelled"), std::string::npos);
}

TEST_F(StageTextEditorTest, TextIsCutByLinesBelowTheBoxOrWithoutWrapByALineTooWide)
{
    struct Case {
        bool wordWrap;
        bool multiline;
        const char16_t* text;
        bool cut;
    };
    const Case cases[] = {
        {true, true, u"Quay", false},
        {true, true, u"Quay\rStreet\rHarbour\rPier\rDock\rCrane\rMast\rSail\rKeel\rRope", true},
        // A long line wraps into more lines than the box holds.
        {true, true, u"A harbour walk along the quay, past the cranes and the pier", true},
        {false, false, u"Quay", false},
        {false, false, u"A harbour walk along the quay, past the cranes, the pier and every ship that lies there", true},
    };
    for (const Case& c : cases) {
        TF* field = TitleField();
        ASSERT_NE(field, nullptr);
        field->WriteProperty(TF::kWordWrap, KVRenderActionObject(c.wordWrap));
        field->WriteProperty(TF::kMultiline, KVRenderActionObject(c.multiline));
        field->WriteProperty(TF::kText, KVRenderActionObject(c.text));
        EXPECT_EQ(KVStageTextOverflow::IsCut(*field), c.cut) << KVString(c.text).ToUtf8();
    }
}

TEST_F(StageTextEditorTest, APointsTextStaysShownWhileItIsEdited)
{
    // A point's text container and its field share one name, which the theme hears when
    // editing begins.
    const int32_t point = AddActor(u"SamplePoint", 400, 500);
    ASSERT_NE(point, -1);
    View().RefreshStage(false);
    KVRenderActionMovieClip* actor = ActorClip(point) ? ActorClip(point)->AsMovieClip() : nullptr;
    ASSERT_NE(actor, nullptr);
    KVRenderActionDisplayObject* container = actor->FindChildByName(KVString(u"mText"));
    ASSERT_TRUE(container && container->AsMovieClip());
    auto* text = dynamic_cast<TF*>(container->AsMovieClip()->FindChildByName(KVString(u"mText")));
    ASSERT_NE(text, nullptr);
    TF& field = EditField(text);
    // Ending the edit rebuilds the stage: the field read afterwards is one the stage let go of.
    const KVActionRef hold(&field);
    EXPECT_TRUE(field.IsVisible());
    Type("Quay");
    // Dark letters on the field's white.
    const KVRect box = m_document->GetRenderer()->StageRectToWindow(field.GetWorldBounds());
    const QImage stage = StagePixels();
    int dark = 0;
    for (int y = std::max(box.top, 0); y < std::min<int>(box.bottom, stage.height()); ++y)
        for (int x = std::max(box.left, 0); x < std::min<int>(box.right, stage.width()); ++x)
            dark += qGray(stage.pixel(x, y)) < 96;
    EXPECT_GT(dark, 20) << "the typed text is drawn";
    Click(QPoint(2, 2));
    EXPECT_TRUE(field.IsVisible());
}

TEST_F(StageTextEditorTest, StyleKeysFormatTheSelectionOrTheTextTypedNext)
{
    using P = KVRenderActionTextFormat::Property;
    // The keys as the toolkit delivers them: with the control character the key makes (Ctrl+I is
    // a tab).
    struct Case {
        const char* name;
        int key;
        char16_t typed;
        P property;
    };
    const Case cases[] = {
        {"Ctrl+B", Qt::Key_B, 0x02, P::kBold},
        {"Ctrl+I", Qt::Key_I, 0x09, P::kItalic},
        {"Ctrl+U", Qt::Key_U, 0x15, P::kUnderline},
    };
    // 1 on, 0 off, -1 mixed over the characters.
    const auto style = [](TF& field, int32_t begin, int32_t end, P property) {
        KVActionRef format = field.GetTextFormat(begin, end);
        const KVRenderActionObject* value = static_cast<KVRenderActionTextFormat*>(format.get())->Get(property).Dereference();
        return value->IsUndefinedOrNull() ? -1 : value->ToBoolean(8) ? 1 : 0;
    };
    const auto press = [this](const Case& c) {
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::ControlModifier, QString(QChar(c.typed)));
        QApplication::sendEvent(&View(), &down);
        QKeyEvent up(QEvent::KeyRelease, c.key, Qt::ControlModifier, QString(QChar(c.typed)));
        QApplication::sendEvent(&View(), &up);
    };
    for (const Case& c : cases) {
        TF& field = EditTitle();
        Type("Harbour");
        const int was = style(field, 0, 7, c.property);
        ASSERT_NE(was, -1) << c.name;
        // The selected characters change, the others keep theirs, and nothing is typed.
        field.SetSelection(0, 3);
        View().GetTextFormatState().UpdateCurrentTextFormat();
        press(c);
        EXPECT_EQ(TextOf(field).ToUtf8(), "Harbour") << c.name;
        EXPECT_EQ(style(field, 0, 3, c.property), 1 - was) << c.name;
        EXPECT_EQ(style(field, 3, 7, c.property), was) << c.name;
        // Again: back as it was.
        press(c);
        EXPECT_EQ(style(field, 0, 3, c.property), was) << c.name;
        // At the caret the style is the one of the text typed next.
        field.SetSelection(7, 7);
        View().GetTextFormatState().UpdateCurrentTextFormat();
        press(c);
        Type("X");
        EXPECT_EQ(TextOf(field).ToUtf8(), "HarbourX") << c.name;
        EXPECT_EQ(style(field, 7, 8, c.property), 1 - was) << c.name;
        EXPECT_EQ(style(field, 0, 7, c.property), was) << c.name;
        // And it is drawn: the letter has its glyph.
        const KVRenderCharacterRecord* typed = nullptr;
        int32_t index = 0;
        for (const auto* node = field.GetRecords().GetHead(); node; node = node->next) {
            if (node->record.m_flags & 0x1000)
                continue;
            if (index++ == 7)
                typed = &node->record;
        }
        ASSERT_NE(typed, nullptr) << c.name;
        EXPECT_NE(typed->m_glyph, nullptr) << c.name;
        EXPECT_GT(typed->m_advance, 0) << c.name;
        EXPECT_TRUE(UndoNames().empty()) << c.name;
        Key(Qt::Key_Escape);
    }
    // A selection made with Shift and Home: Bold leaves the italic of its runs as it was.
    TF& field = EditTitle();
    Type("Quay");
    press(cases[1]);
    Type("side");
    {
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(&View(), &shift);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&View(), &up);
    }
    ASSERT_EQ(field.GetSelectionEnd() - field.GetSelectionStart(), 8);
    const int bold = style(field, 0, 8, P::kBold);
    press(cases[0]);
    EXPECT_EQ(style(field, 0, 8, P::kBold), 1 - bold);
    EXPECT_EQ(style(field, 0, 4, P::kItalic), 0);
    EXPECT_EQ(style(field, 4, 8, P::kItalic), 1);
    Key(Qt::Key_Escape);

    // Not editing, the keys change no text of the stage.
    Click(TitleOnlyPoint());
    press(cases[0]);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(StageTextEditorTest, TheBlockBackgroundChosenWhileEditingIsKept)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> commands;
        bool background;
        uint32_t rgb;  // 0: the field's own colour
    };
    const Case cases[] = {
        {"no background", {33360}, false, 0},
        {"no background twice", {33360, 33360}, true, 0},
        {"a colour after no background", {33360, 32941}, true, 0x3366CC},
    };
    ribbon.elements[32941] = TestRibbon::Make(KVStageRibbon::Kind::kColorButton);
    for (const Case& c : cases) {
        TF& field = EditTitle();
        // The user picks a colour in the button, which shows the field's own when editing begins.
        ribbon.elements[32941].color = KVStageTextColor::ColorRefFromRgb(0x3366CC);
        const uint32_t ownWord = field.GetBackgroundColorWord();
        for (uint32_t id : c.commands)
            View().RouteCommand(id);
        View().EndTextEditing(true, Outside());
        KVRenderActionObject background;
        field.ReadProperty(TF::kBackground, background);
        EXPECT_EQ(background.ToBoolean(8), c.background) << c.name;
        // The stored runs carry the block's background too.
        EXPECT_EQ(TitleData()->GetText().m_background != 0, c.background) << c.name;
        if (c.rgb)
            EXPECT_EQ(KVStageTextColor::RgbFromWord(field.GetBackgroundColorWord()), c.rgb) << c.name;
        else
            (void)ownWord;
        // Back to a plain title for the next case.
        field.WriteProperty(TF::kBackground, KVRenderActionObject(false));
        TitleData()->SetFlags(0);
    }
}

TEST_F(StageTextEditorTest, MiniToolbarOverASelectionAndTheRibbonFollowsTheFormat)
{
    ribbon.elements[32790] = TestRibbon::Make(KVStageRibbon::Kind::kFontComboBox);
    ribbon.elements[32791] = TestRibbon::Make(KVStageRibbon::Kind::kComboBox);
    TF& field = EditTitle();
    // The title's format shows in the ribbon: its font and size.
    EXPECT_EQ(ribbon.elements[32790].text, KVString(u"_sans"));
    EXPECT_EQ(ribbon.elements[32791].text, KVString(u"34"));
    // The size chosen in the ribbon reaches the text, limited by the container's maximum.
    ribbon.elements[32791].text = KVString(u"60");
    View().RouteCommand(32791);
    EXPECT_EQ(ribbon.elements[32791].text, KVString(u"48"));
    EXPECT_EQ(m_frame.warnings.back(), 22061u);

    // Chosen in its box, a size leaves the keys to the edited text.
    QLineEdit box(&View());
    box.show();
    box.setFocus();
    ASSERT_EQ(View().focusWidget(), &box);
    ribbon.elements[32791].text = KVString(u"40");
    View().RouteCommand(32791);
    QApplication::processEvents();
    EXPECT_EQ(View().focusWidget(), &View());
    Type("Z");
    EXPECT_EQ(TextOf(field).ToUtf8().back(), 'Z');

    // Dragging across the text selects and the release shows the mini toolbar.
    const QPoint from = FieldPoint(field);
    field.SetSelection(0, 0);
    Press(from);
    for (int dx = 10; dx <= 120; dx += 10)
        Move(from + QPoint(dx, 0));
    Release(from + QPoint(120, 0));
    ASSERT_TRUE(View().GetTextFormatState().HasTextSelection());
    ASSERT_EQ(ribbon.miniToolbar.size(), 15u);
    EXPECT_EQ(ribbon.miniToolbar.front(), 32790u);
    EXPECT_EQ(ribbon.miniToolbar[5], 32784u);
    EXPECT_EQ(ribbon.miniToolbar.back(), 32918u);
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    // Typing over the selection puts the mini toolbar away and goes on editing.
    Type("Q");
    EXPECT_TRUE(ribbon.miniToolbar.empty());
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
}

TEST_F(StageTextEditorTest, PropertyControlsSetTheActionsVariables)
{
    KVPresentationPointAction* action = Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false);
    ASSERT_NE(action, nullptr);
    KVRenderActionObject& variables = action->GetVariables();
    if (!variables.Dereference() || variables.Dereference()->IsUndefined())
        variables.SetObject();
    KVRenderActionObject& visible = variables.AddMember(KVString(u"mVisible"), KVRenderActionObject(true), 0)->GetValue();
    visible.AddMember(KVString(u"KVTitle"), KVRenderActionObject(u"Visible"), 0);
    visible.AddMember(KVString(u"KVCommandID"), KVRenderActionObject(51000), 0);
    KVRenderActionObject& count = variables.AddMember(KVString(u"mCount"), KVRenderActionObject(2), 0)->GetValue();
    count.AddMember(KVString(u"KVCommandID"), KVRenderActionObject(51001), 0);
    KVRenderActionObject format;
    format.SetObject();
    format.AddMember(KVString(u"KVTitle"), KVRenderActionObject(u"Caption"), 0);
    format.AddMember(KVString(u"blockIndent"), KVRenderActionObject(0), 0)
        ->GetValue()
        .AddMember(KVString(u"KVCommandID"), KVRenderActionObject(51002), 0);
    format.AddMember(KVString(u"align"), KVRenderActionObject(u"justify"), 0)
        ->GetValue()
        .AddMember(KVString(u"KVCommandID"), KVRenderActionObject(51010), 0);
    variables.AddMember(KVString(u"mCaption"), KVRenderActionObject::Reference(&format), 0);
    using K = KVStageRibbon::Kind;
    ribbon.elements[51000] = TestRibbon::Make(K::kCheckBox, u"mVisible");
    ribbon.elements[51001] = TestRibbon::Make(K::kComboBox, u"mCount");
    ribbon.elements[51002] = TestRibbon::Make(K::kButton, u"mCaption.blockIndent", u"decrease");
    ribbon.elements[51003] = TestRibbon::Make(K::kButton, u"mCaption.blockIndent", u"increase");
    for (uint32_t i = 0; i < 4; ++i)
        ribbon.elements[51010 + i] = TestRibbon::Make(K::kButton, u"mCaption.align", kAlignNames[i]);

    Click(TitleOnlyPoint());
    ASSERT_EQ(View().GetSelectedAction(), action);
    View().UpdateActionVariableControls();
    EXPECT_EQ(ribbon.elements[51001].index, 2);

    // A check box flips its boolean on every click, each click one named group.
    for (bool expected : {false, true}) {
        View().RouteCommand(51000);
        EXPECT_EQ(variables.Dereference()->FindMember(KVString(u"mVisible"))->GetValue().ToBoolean(8), expected);
        EXPECT_EQ(UndoNames().front(), "Change Visible");
    }
    ribbon.elements[51001].index = 4;
    View().RouteCommand(51001);
    EXPECT_EQ(variables.Dereference()->FindMember(KVString(u"mCount"))->GetValue().ToNumber(8), 4);
    EXPECT_EQ(UndoNames().front(), "Change Custom Property");
    // A variable set elsewhere shows in its control when the change is announced to the view.
    {
        KVUndoGroup group(u"elsewhere");
        action->SetVariable(KVString(u"mCount"), KVRenderActionObject(3));
    }
    View().UpdateCustomPropertyControls(KVString(u"mCount"));
    EXPECT_EQ(ribbon.elements[51001].index, 3);
    // The panel's indent buttons step by 25; the group takes the panel's title.
    View().RouteCommand(51003);
    View().RouteCommand(51003);
    View().RouteCommand(51002);
    EXPECT_EQ(format.FindMember(KVString(u"blockIndent"))->GetValue().ToNumber(8), 25);
    EXPECT_EQ(UndoNames().front(), "Change Caption");
    // An element without a variable changes nothing.
    ribbon.elements[51020] = TestRibbon::Make(K::kCheckBox, u"mMissing");
    const size_t before = UndoNames().size();
    View().RouteCommand(51020);
    EXPECT_EQ(UndoNames().size(), before);

    // States: shown only while the category is up; the fourth alignment button is ticked for
    // justify, decrease needs an indent.
    kvp::CommandUI state;
    state.id = 51013;
    View().RouteUpdate(state);
    if (View().GetFlags() & KVAppThemeSampleView::kCategoryShown) {
        EXPECT_TRUE(state.checked.value_or(false));
        kvp::CommandUI first;
        first.id = 51010;
        View().RouteUpdate(first);
        EXPECT_FALSE(first.checked.value_or(true));
    }
}


TEST_F(StageTextEditorTest, ATextPanelEditsARealTextFormatVariable)
{
    // A theme's text panel edits a TextFormat variable, whose properties are the format's own
    // values, not members: the controls find them through their variable paths.
    auto* action = dynamic_cast<KVOPresentationPointAction*>(Tour().FindPointAction(m_title, KVString(u"KVAddActor"), false));
    ASSERT_NE(action, nullptr);
    KVOAsset* sequence = action->GetSequenceActionAsset();
    ASSERT_NE(sequence, nullptr);
    // As if the frame had built the sequence action's category.
    sequence->SetDesignMarker(&ribbon);
    const int32_t contextId = sequence->GetDesignValue();
    sequence->SetDesignValue(50001);
    KVActionRuntime& runtime = m_document->GetRenderer()->GetRuntime();
    KVRef<KVRenderActionTextFormat> format = runtime.Create<KVRenderActionTextFormat>();
    format->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(runtime.GetClassPrototype(KVString(u"TextFormat"))),
                      kMemberHidden);
    using P = KVRenderActionTextFormat::Property;
    format->Set(P::kAlign, KVRenderActionObject(u"left"));
    format->Set(P::kBold, KVRenderActionObject(true));
    format->Set(P::kSize, KVRenderActionObject(20));
    format->Set(P::kColor, KVRenderActionObject(0x112233));
    format->AddMember(KVString(u"KVTitle"), KVRenderActionObject(u"Caption"), 0);
    // The entry's own id, which no tool of the panel carries.
    KVRenderActionObject& ownId = format->AddMember(KVString(u"KVCommandID"), KVRenderActionObject(51190), 0)->GetValue();
    KVRenderActionObject& variables = action->GetVariables();
    if (!variables.Dereference() || variables.Dereference()->IsUndefined())
        variables.SetObject();
    variables.Dereference()->AddMember(KVString(u"mCaption"), KVRenderActionObject::Reference(format.get()), 0);
    using K = KVStageRibbon::Kind;
    ribbon.elements[51100] = TestRibbon::Make(K::kCheckBox, u"mCaption.bold");
    for (uint32_t i = 0; i < 4; ++i)
        ribbon.elements[51101 + i] = TestRibbon::Make(K::kButton, u"mCaption.align", kAlignNames[i]);
    ribbon.elements[51105] = TestRibbon::Make(K::kColorButton, u"mCaption.color");
    ribbon.elements[51106] = TestRibbon::Make(K::kComboBox, u"mCaption.size");

    Click(TitleOnlyPoint());
    ASSERT_EQ(View().GetSelectedAction(), action);
    ASSERT_TRUE(View().GetFlags() & KVAppThemeSampleView::kCategoryShown);
    // The size and colour controls show the format's values.
    EXPECT_EQ(ribbon.elements[51106].text.ToUtf8(), "20");
    EXPECT_EQ(ribbon.elements[51105].color, 0x00332211u);
    // A control holding the format's own id stands for the panel: the tools are left alone then,
    // while one changed property still refreshes its control.
    ownId = KVRenderActionObject(51100);
    ribbon.elements[51106].text = KVString(u"9");
    View().UpdateActionVariableControls();
    EXPECT_EQ(ribbon.elements[51106].text.ToUtf8(), "9");
    View().UpdateCustomPropertyControls(KVString(u"mCaption.size"));
    EXPECT_EQ(ribbon.elements[51106].text.ToUtf8(), "20");
    ownId = KVRenderActionObject(51190);

    View().RouteCommand(51103);
    EXPECT_EQ(format->Get(P::kAlign).Dereference()->ToString(8).ToUtf8(), "right");
    EXPECT_EQ(UndoNames().front(), "Change Caption");
    View().RouteCommand(51100);
    EXPECT_FALSE(format->Get(P::kBold).Dereference()->ToBoolean(8));
    ribbon.elements[51106].text = KVString(u"28");
    View().RouteCommand(51106);
    EXPECT_EQ(format->Get(P::kSize).Dereference()->ToNumber(8), 28);
    ribbon.elements[51105].color = 0x000000FF;
    View().RouteCommand(51105);
    EXPECT_EQ(format->Get(P::kColor).Dereference()->ToNumber(8), 0xFF0000);
    EXPECT_EQ(format->GetColorWord(), KVStageTextColor::WordFromRgb(0xFF0000)) << "the layout's colour word follows";

    // States: the third alignment button is ticked, Bold shows the format's value.
    for (uint32_t i = 0; i < 4; ++i) {
        kvp::CommandUI align;
        align.id = 51101 + i;
        View().RouteUpdate(align);
        EXPECT_EQ(align.checked.value_or(false), i == 2) << i;
    }
    kvp::CommandUI bold;
    bold.id = 51100;
    View().RouteUpdate(bold);
    EXPECT_TRUE(bold.enabled.value_or(false));
    EXPECT_FALSE(bold.checked.value_or(true));

    // Each change was its own step: undo takes back the colour, then the size.
    m_document->OnEditUndo();
    EXPECT_EQ(format->Get(P::kColor).Dereference()->ToNumber(8), 0x112233);
    m_document->OnEditUndo();
    EXPECT_EQ(format->Get(P::kSize).Dereference()->ToNumber(8), 20);
    sequence->SetDesignMarker(nullptr);
    sequence->SetDesignValue(contextId);
}

TEST_F(StageTextEditorTest, TextOfAnActorWithoutAnActionHereAddsAnExchangeAction)
{
    // The next stop shows the title without an action of its own there.
    {
        KVUndoSuppressor quiet;
        ASSERT_TRUE(Tour().GoToNextPoint());
    }
    View().RefreshStage(true);
    KVPresentationPoint* here = Tour().GetCurrentPoint();
    ASSERT_NE(here, nullptr);
    ASSERT_EQ(here->FindActionBySequence(m_title, KVString(u"KVExchange")), nullptr);
    ASSERT_NE(TitleField(), nullptr) << "the title stays on the next stop";
    EditTitle();
    Type("Swapped");
    View().EndTextEditing(true, Outside());
    m_document->RefreshUndoLists();
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front().rfind("Exchange Content: ", 0), 0u) << UndoNames().front();
    EXPECT_NE(here->FindActionBySequence(m_title, KVString(u"KVExchange")), nullptr);
}


TEST_F(StageTextEditorTest, ATitlePlacedFromTheGalleryKeepsItsEditThroughUndoAndRedo)
{
    // Placed by the gallery's drop, below the actors already on the stop.
    const KVPoint origin = View().GetStageOrigin();
    const int32_t placed = DropFromGallery(u"SampleTitle", QPoint(origin.x + 200, origin.y + 420));
    ASSERT_NE(placed, -1);
    TF& field = EditField(TitleFieldOf(placed));
    Type("Harbour");
    field.SetSelection(0, 7);
    View().GetTextFormatState().UpdateCurrentTextFormat();
    ribbon.elements[32789] = TestRibbon::Make(KVStageRibbon::Kind::kColorButton);
    ribbon.elements[32789].color = 0x000000FF;
    View().RouteCommand(32789);
    Click(QPoint(2, 2));
    ASSERT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    m_document->RefreshUndoLists();
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Replace Content: mTitle") << "the placed actor's own text data took the edit";

    // What the stage shows after each step; the field is found again, the stage being rebuilt.
    struct Case {
        const char* step;
        void (KVPresentationDocument::*run)();
        const char* text;
        bool red;
    };
    const Case cases[] = {
        {"edited", nullptr, "Harbour", true},
        {"undone", &KVPresentationDocument::OnEditUndo, "Title", false},
        {"redone", &KVPresentationDocument::OnEditRedo, "Harbour", true},
    };
    for (const Case& c : cases) {
        if (c.run)
            (m_document.get()->*c.run)();
        KVPresentationPointAction* action = nullptr;
        auto* data = dynamic_cast<KVActionTextFieldData*>(
            Tour().GetCurrentPoint()->FindActionData(placed, KVString(u"mTitle"), &action, nullptr));
        ASSERT_NE(data, nullptr) << c.step;
        EXPECT_EQ(data->GetText().m_text.ToUtf8(), c.text) << c.step;
        TF* shown = TitleFieldOf(placed);
        ASSERT_NE(shown, nullptr) << c.step;
        EXPECT_EQ(TextOf(*shown).ToUtf8(), c.text) << c.step;
        KVActionRef format = shown->GetTextFormat(0, 1);
        const double colour =
            static_cast<KVRenderActionTextFormat*>(format.get())->Get(KVRenderActionTextFormat::kColor).Dereference()->ToNumber(8);
        EXPECT_EQ(colour == 0xFF0000, c.red) << c.step;
    }
}

// Playing a stop of an added act shows it as edited: the typed title of an actor placed there,
// whose entrance was moved later, when the tour plays from the stop and when the stop replays.
TEST_F(StageTextEditorTest, PlayingShowsTheEditedTitle)
{
    {
        KVUndoGroup group(u"Add Next Act");
        KVPresentationLayout* act = Tour().GetPresentationLayout()->CreateCascadeLayout(Tour().CreateSection());
        ASSERT_NE(act, nullptr);
        Tour().RemoveActorsAtLayoutStart(act, true);
        Tour().SetCurrentLayoutPoint(act, nullptr);
        Tour().AddPoint();
        KVPresentationPoint* last = Tour().AddPoint();
        ASSERT_NE(last, nullptr);
        Tour().SetCurrentPoint(last);
    }
    View().RefreshStage(true);
    const KVPoint origin = View().GetStageOrigin();
    const int32_t placed = DropFromGallery(u"SampleTitle", QPoint(origin.x + 200, origin.y + 420));
    ASSERT_NE(placed, -1);
    EditField(TitleFieldOf(placed));
    Type("Harbour");
    Click(QPoint(2, 2));
    ASSERT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
    ASSERT_NE(TitleFieldOf(placed), nullptr);
    ASSERT_EQ(TextOf(*TitleFieldOf(placed)).ToUtf8(), "Harbour");

    {
        KVPresentationPointAction* add = Tour().GetCurrentPoint()->FindActionBySequence(placed, KVString(u"KVAddActor"));
        ASSERT_NE(add, nullptr);
        KVUndoGroup group(u"Retime");
        add->SetStartTime(1000);
    }
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    struct Case {
        uint32_t play;
        uint32_t stop;
        bool touring;  // the tour plays on, not only this stop
    };
    const Case cases[] = {
        {kvstage::kPlayFromCurrentScene, kvstage::kStopPlayback, true},
        {kvstage::kPlayCurrentScene, kvstage::kPausePlayback, false},
    };
    for (const Case& c : cases) {
        View().RouteCommand(c.play);
        ASSERT_EQ(View().IsPresentationPlaying(), c.touring) << c.play;
        for (int tick = 0; tick < 40; ++tick)
            View().OnFrameTimer(renderer->GetStartTime() + renderer->GetElapsed() + 100);
        TF* shown = TitleFieldOf(placed);
        ASSERT_NE(shown, nullptr) << c.play;
        EXPECT_EQ(TextOf(*shown).ToUtf8(), "Harbour") << c.play;
        View().RouteCommand(c.stop);
        ASSERT_FALSE(View().IsPresentationPlaying()) << c.play;
    }
}

TEST_F(StageTextEditorTest, CharactersBeyondTheFontMovieAreDrawnOnTheStage)
{
    // Typed text as a word processor gives it: dashes and ideographs beside Latin-1. Each kept
    // title is drawn on the stage; the ink inside the title's box tells what was drawn.
    auto inkOf = [&](const QString& typed) {
        TF& field = EditTitle();
        field.SetSelection(0, 0x7FFFFFFF);
        Type(typed);
        Click(QPoint(2, 2));
        EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kTextEditing);
        TF* shown = TitleField();
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return 0;
        EXPECT_EQ(TextOf(*shown).ToUtf8(), typed.toStdString());
        // The picture card lies over the title: out of the way.
        if (KVRenderActionDisplayObject* picture = ActorClip(m_picture))
            picture->SetMember(KVString(u"_visible"), KVRenderActionObject(false));
        m_document->GetRenderer()->RedrawAll();
        const QImage stage = StagePixels();
        const KVRect box = m_document->GetRenderer()->StageRectToWindow(shown->GetWorldBounds());
        const QRgb paper = stage.pixel(box.left + 1, box.top + 1);
        int ink = 0;
        for (int y = std::max(0, box.top); y < std::min(stage.height(), box.bottom); ++y)
            for (int x = std::max(0, box.left); x < std::min(stage.width(), box.right); ++x)
                if (std::abs(qGray(stage.pixel(x, y)) - qGray(paper)) > 60)
                    ++ink;
        return ink;
    };
    const int latin = inkOf(QStringLiteral("Z\u00FCrich  \u00D8rsted"));
    const int wide = inkOf(QStringLiteral("Z\u00FCrich \u2013 \u00D8rsted \u2013 \u6771\u4EAC"));
    ASSERT_GT(latin, 100) << "the Latin-1 text is drawn";
    // Two dashes and two ideographs (or the boxes standing in for them) add ink of their own.
    EXPECT_GT(wide - latin, 200) << "latin " << latin << ", with the dashes and ideographs " << wide;
}

} // namespace
} // namespace kvtest
