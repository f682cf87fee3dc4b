// The script TextField: a dynamic or input text field on a display list. It keeps its text as
// character records with their formats, lays them out into lines, draws them, and holds the
// script-visible TextField properties, the selection and the editing state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVChangeListener.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/library/KVActionFocusTarget.h"
#include "script/text/KVHTMLReader.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "swf/text/KVRenderCharacterLine.h"
#include "swf/text/KVRenderCharacterRecordList.h"

class KVRenderActionContext;
class KVRenderActionMovieClip;
class KVRenderActionTextFormatBlockList;
class KVRenderFontDef;
class KVRenderTextFieldDef;

// One range of a "restrict" text: characters low..high are accepted (include) or refused.
struct KVTextFieldRestrictRange {
    uint8_t include = 1;
    uint16_t low = 0;
    uint16_t high = 0;
};

// What the host editing a field on its stage is told whenever the caret's format changes.
using KVTextFieldHostCallback = void (*)(void* context, KVRenderActionTextFormat* format);

class KVRenderActionTextField : public KVRenderActionDisplayObject,
                                public KVChangeListener,
                                public KVHTMLReaderEvents,
                                public KVActionFocusTarget {
public:
    // The script-visible properties, in the order of their value slots.
    enum Property : int {
        kAutoSize, kBackground, kBackgroundColor, kBorder, kBorderColor, kBottomScroll, kCondenseWhite,
        kEmbedFonts, kHScroll, kHtml, kHtmlText, kLength, kMaxChars, kMaxHScroll, kMaxScroll, kMultiline,
        kPassword, kRestrict, kScroll, kSelectable, kText, kTextColor, kTextHeight, kTextWidth, kType,
        kVariable, kWordWrap, kOnChanged, kOnKillFocus, kOnScroller, kOnSetFocus, kUniformScaling,
        kAntiAliasType, kGridFitType, kSharpness, kThickness, kStyleSheet, kMouseWheelEnabled, kTabIndex,
        kFilters, kPropertyCount
    };

    // Record flags.
    static constexpr uint16_t kRecordSelected = 0x0001;
    static constexpr uint16_t kRecordChanged = 0x0002;
    // The record's glyph has no outline (a space): a place where a line may break.
    static constexpr uint16_t kRecordBlankGlyph = 0x0004;
    // The record's glyph comes from an installed face (its font lacks the character): its outline
    // is in 1024 units an em, whatever the font's own glyphs use.
    static constexpr uint16_t kRecordFallbackGlyph = 0x0008;
    static constexpr uint16_t kRecordParagraphEnd = 0x0010;
    static constexpr uint16_t kRecordTab = 0x0020;
    // A paragraph end written as a line feed: the text reads it back as written.
    static constexpr uint16_t kRecordWrittenLineFeed = 0x0040;
    static constexpr uint16_t kRecordSoftBreak = 0x1000;
    static constexpr uint16_t kRecordBullet = 0x2000;
    static constexpr uint16_t kRecordEndMarker = 0x4000;
    static constexpr uint16_t kRecordCollapsed = 0x8000;

    // State flags.
    static constexpr uint32_t kStatePointerSelecting = 0x01;
    static constexpr uint32_t kStateOwnsDefinition = 0x02;
    static constexpr uint32_t kStateKeySelecting = 0x08;
    static constexpr uint32_t kStateDragStarted = 0x10;
    static constexpr uint32_t kStateHostEditing = 0x80;
    // The bound variable is being read (its toString may read the field's text again).
    static constexpr uint32_t kStateSyncing = 0x100;

    // Change flags for Refresh.
    static constexpr uint32_t kChangeText = 0x01;
    static constexpr uint32_t kChangeHtml = 0x02;
    static constexpr uint32_t kChangeFormat = 0x04;
    static constexpr uint32_t kChangeLayout = 0x08;
    static constexpr uint32_t kChangeBackground = 0x10;
    static constexpr uint32_t kChangeBorder = 0x20;
    static constexpr uint32_t kChangeAutoSize = 0x40;

    // The gutter between the field's rectangle and its text, in twips.
    static constexpr int32_t kGutter = 40;

    using Node = KVRenderCharacterRecordNode;

    // A field made by script ("new TextField"): no placement, no player until one is given.
    explicit KVRenderActionTextField(KVRenderer* player = nullptr);
    // A field placed on a display list (timeline or createTextField).
    KVRenderActionTextField(KVRenderActionDisplayObject* parent, const KVRenderPlaceObject* placement,
                            KVRenderer* player, KVRenderDictionary* dictionary);
    ~KVRenderActionTextField() override;

    // ---- creation and definition ----
    // Type tag, prototype, cleared state, initial property values and default format.
    void Init(bool reset);
    // Attaches the definition and applies it; null makes a blank definition of the field's own.
    bool SetDefinition(KVRenderDefinition* definition) override;
    // The definition's settings become the field's properties and default format.
    void ApplyDefinition();
    // Back to the default font and an empty text (a field without a definition).
    void ResetFont();
    // The rectangle the field was given (twips, in its own coordinates).
    void SetDefinitionBounds(const KVRect& bounds);
    const KVRect& GetDefinitionBounds() const { return m_definitionBounds; }
    const KVRect& GetFieldBounds() const { return m_fieldBounds; }
    const KVRect& GetVisibleRect() const { return m_visibleRect; }
    const KVRect& GetTextExtents() const { return m_textExtents; }
    KVRenderTextFieldDef* GetTextFieldDef() const;
    // Definition changes that alter the field re-apply it.
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

    // ---- properties ----
    const KVRenderActionObject& GetValue(Property property) const { return m_values[property]; }
    // The SWF version whose rules the field follows.
    int GetVersion() const { return Version(); }
    void SetHtmlParagraphOpen() { m_htmlParagraphOpen = true; }
    // Reads a property as scripts do ("text" and "length" are brought up to date first).
    void ReadProperty(Property property, KVRenderActionObject& result);
    // Writes a property as scripts do, with its side effects.
    void WriteProperty(Property property, const KVRenderActionObject& value);
    // Ors the change bits in and brings the records, layout and drawing up to date.
    void Refresh(uint32_t changes);
    // -1 none, 0 left, 1 right, 2 center.
    int GetAutoSizeMode() const;
    bool IsInputField() const;
    bool IsSelectable() const;
    uint32_t GetBackgroundColorWord() const { return m_backgroundWord; }
    uint32_t GetBorderColorWord() const { return m_borderWord; }
    uint32_t GetTextColorWord() const { return m_textWord; }
    // Pixel width and height of the field's rectangle.
    void SetFieldWidth(double pixels);
    void SetFieldHeight(double pixels);

    // ---- records and formats ----
    KVRenderCharacterRecordList& GetRecords() { return m_records; }
    Node* GetCurrentRecord() const { return m_current; }
    KVRenderActionTextFormat& GetDefaultFormat() { return m_defaultFormat; }
    KVRenderActionTextFormat* GetNewTextFormat() const { return m_newFormat; }
    // The next three live with the formats (KVRenderActionTextFieldFormats.cpp).
    // Records from the "text" value, each with the format for new text, and the end marker.
    void RebuildFromText();
    // "text" and "length" from the records.
    void UpdateTextFromRecords();
    // The format for new text: the given one (copied onto the default format when asked) with its
    // font resolved when asked.
    void SetNewTextFormat(KVRenderActionTextFormat* format, bool copy, bool resolveFont);
    // The font by name and style: the field's movie, else the device fonts, else "_serif".
    KVRenderFontDef* FindFont(const KVString& name, bool bold, bool italic) const;
    // Gives the format the font its name and style find; a name neither the movie nor the device
    // fonts carry keeps reading as written while the stand-in draws.
    void ResolveFont(KVRenderActionTextFormat& format, const KVString& name) const;
    // Gives a format whose bold or italic value differs from its font's style that style of the
    // same font, where one is found.
    void MatchFontStyle(KVRenderActionTextFormat& format) const;

    // ---- layout ----
    // Measures one record from its format (the format for new text when it has none or when asked).
    void MeasureRecord(KVRenderCharacterRecord& record, bool takeFormat);
    void LayoutLines();
    void LayoutHeights();
    void AlignLine(KVRenderCharacterLine& line);
    // The bullet of a paragraph's first line; answers its width (advance + 500).
    int32_t MakeBullet(KVRenderCharacterLine& line, const Node* next, int32_t blockIndent, int32_t leftMargin,
                       uint16_t colorIndex);
    void FitToText(int mode);
    void Relayout(bool redrawChanged);
    void UpdateScrollLimits();
    void RedrawChangedLines();
    const std::vector<std::unique_ptr<KVRenderCharacterLine>>& GetLines() const { return m_lines; }
    // The colour words of the colour map, by index.
    const std::vector<uint32_t>& GetColorMap() const { return m_colorWords; }
    // The offset added to every laid-out position.
    KVPoint GetScrollOrigin() const;
    void GetRecordRect(const KVRenderCharacterRecord& record, KVRect& rect) const;
    void GetUnderlineRect(const KVRenderCharacterRecord& record, KVRect& rect) const;
    // 0 for no caret.
    uint32_t GetCaretColor() const;

    // ---- display object ----
    void Clear() override;
    double ToNumber(int version) const override;
    const char16_t* GetTypeName() const override { return u"object"; }
    KVRect GetLocalBounds() override;
    bool GetPropertyByIndex(int32_t index, KVRenderActionObject& result) override;
    void SetPropertyByIndex(int32_t index, const KVRenderActionObject& value) override;
    // The variable binding: the timeline variable's value becomes the text.
    void AdvanceFrame() override;
    void RemoveFromStage(bool seeking, bool fireUnload) override;
    void Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
              const KVRenderColorTransform& parentColor) override;
    // The field as hit-test target may take the keyboard focus.
    bool CanTakeFocus() const;

    // ---- focus target (the Selection object) ----
    void OnKillFocus() override;
    void OnSetFocus() override;
    void OnFocusKey(int eventKind) override;
    bool SetCaretVisible(bool visible) override;
    KVString GetFocusTargetPath() override { return GetPath(); }
    bool GetTextSelection(int32_t& begin, int32_t& end, int32_t& caret) override;
    void SetTextSelection(int32_t anchor, int32_t caret) override;

    // ---- listeners ----
    // The field broadcasts its events to the objects of its "_listeners" array, itself first.
    void InitListeners();
    // False when already a listener.
    bool AddListener(KVRenderActionObject* listener);
    // True when it was one.
    bool RemoveListener(KVRenderActionObject* listener);
    // The listeners now; empty when the field has no "_listeners" array.
    std::vector<KVActionRef> GetListeners();
    // Whether the field has a "_listeners" array to broadcast to.
    bool HasListenerList();

    // =====================================================================================
    // Implemented by the HTML/format and input/scroll half (its own .cpp files):
    //   KVRenderActionTextFieldHTML*.cpp, KVRenderActionTextFieldFormats*.cpp,
    //   KVRenderActionTextFieldInput*.cpp, KVRenderActionTextFieldScroll*.cpp.
    // The KVHTMLReaderEvents overrides (OnBeginDocument, OnStartTag, OnEndTag, OnText, OnComment,
    // OnEndDocument) are declared here by that half together with their definitions, so that the
    // class links before they exist.
    // =====================================================================================

    // ---- HTML text and formats ----
    // Reads "htmlText" into records through the HTML reader, then updates "text".
    void ParseHtmlText();
    // The format of a line end that closes an HTML paragraph.
    KVRef<KVRenderActionTextFormat> ParagraphEndFormat();
    // The HTML a player gives for the records: paragraphs, their formats and the runs of text.
    KVString GenerateHtmlText();
    // A new TextFormat copied from the format for new text ("getNewTextFormat").
    KVActionRef CreateTextFormat();
    KVActionRef GetTextFormat(int32_t begin, int32_t end);
    void SetTextFormat(KVRenderActionTextFormat* format, int32_t begin, int32_t end);
    void ResetTextFormat();
    void ApplyFormatToRun(KVRenderActionTextFormat* format, Node* first, Node* end, bool relayout);
    void ApplyParagraphFormat(KVRenderActionTextFormat* format);
    void ShareEqualFormats();
    void GetFormattedText(KVRenderActionTextFormatBlockList& list, bool dropFonts);
    void GetSelectionRuns(KVRenderActionTextFormatBlockList& list, bool dropFonts);
    void SetFormattedText(const KVRenderActionTextFormatBlockList& list);
    void ReplaceSelectionWithRuns(const KVRenderActionTextFormatBlockList& list);

    // ---- keyboard, selection, caret ----
    // Key down (kind 6) in an input field: typing, deleting, movement.
    void OnKeyDown(int eventKind);
    void InsertChar(uint16_t character);
    void DeleteChar(bool backward);
    void MoveToLine(int32_t line);
    void SetSelection(int32_t begin, int32_t end);
    void SelectAll();
    void CollapseSelection(bool toStart);
    void DeleteSelectedRecords();
    // Deletes the selection and leaves the caret where typed text goes: an empty field gets its
    // end marker first, and a soft break hands the caret on to the record after it.
    void DeleteSelectionForInsert();
    // Inserts the text's characters before the node (at the end for none) in the format for new text.
    void InsertTextBefore(Node* node, const KVString& text);
    void UpdateSelectionMarks();
    void BeginKeyboardSelection();
    void ExtendSelection();
    int32_t GetSelectionStart() const;
    int32_t GetSelectionEnd() const;
    void GetSelectedText(KVString& text) const;
    void ReplaceSelection(const KVString& text);
    // Replaces the characters from begin up to end (clamped to the text; nothing when end comes
    // before begin) with the text, in the format for new text ("replaceText").
    void ReplaceText(int32_t begin, int32_t end, const KVString& text);
    void DeleteSelection();
    // The restrict ranges from the "restrict" value.
    void ParseRestrict();
    // The variable binding (both ways). Each frame and before the text is read: shows the
    // variable's value when it changed since the field last took or gave it.
    void SyncWithVariable();
    // After "variable" is written: the variable's value, or an empty text without such a variable.
    void BindVariable();
    // A field placed from its definition: shows its variable's value, or gives the variable its text.
    void BindPlacedVariable();
    // The field's text changed: the bound variable takes the text (VariableTextOf: an HTML
    // field's is its HTML).
    void WriteVariable(const KVString& text);
    KVString VariableTextOf(const KVString& plainText);
    void WriteVariableFromRecords();
    // A script value as text or number, running the value's own toString or valueOf.
    KVString ScriptText(const KVRenderActionObject& value);
    double ScriptNumber(const KVRenderActionObject& value);
    bool IsCharacterAllowed(uint16_t character) const;
    const std::vector<KVTextFieldRestrictRange>& GetRestrictRanges() const { return m_restrict; }

    // ---- pointer ----
    void OnButtonState(uint32_t transition);
    void OnPointerPress();
    // The player's pointer event bytes: a = button held, b = double click.
    bool OnPointerEvent(uint8_t a, uint8_t b);
    void DragSelect();
    void SelectWord();
    // The record index under a point in field coordinates.
    int32_t HitTest(const KVPoint& point) const;

    // ---- caret ----
    void UpdateCaret();
    void GetEditRect(KVRect& rect) const;
    // The blink: answers whether the caret's visibility was set.
    bool ShowCaret(bool show);
    void SetCurrentRecord(Node* record);
    // The caret on the first record when the field is built: the format for new text stays the
    // one the field was built with, whatever format its first character has.
    void PlaceCaretAtStart();
    const KVRect& GetCaretRect() const { return m_caretRect; }
    bool IsCaretVisible() const { return m_caretVisible; }

    // ---- scrolling and events ----
    void SetScroll(int32_t line);
    // bottomScroll from the scroll position now: the last line from the scroll line on whose
    // bottom is still inside the visible rectangle; the line before it when not even it is.
    void UpdateBottomScroll();
    void SetHScroll(int32_t value);
    void ScrollIntoView(Node* record);
    // "onChanged" to the field and its listeners.
    void SendChanged();
    // "onScroller" to the field and its listeners; clears the scroll-changed flag.
    void SendScroller();

    // ---- host-driven editing ----
    void BeginEditing(KVTextFieldHostCallback callback, void* context);
    void EndEditing();
    void NotifyHost();
    // Stores and rebuilds when the text differs; answers whether it changed.
    bool SetText(const KVString& text);
    void GetText(KVString& text);
    void MakeInputField();
    void MakeSelectable();

    // The player's pointer event (3 move, 4 down, 5 up) for text fields: a press on a field that
    // can take the focus focuses it and starts a selection; moves and the release go to the field
    // selecting with the pointer. Answers whether a field took the event.
    static bool RoutePointerEvent(KVRenderer& player, KVRenderActionDisplayObject* under, int kind);

    // ---- HTML reader events ----
    void OnBeginDocument(uint32_t userData, bool& abort) override;
    void OnStartTag(KVHTMLTag& tag, uint32_t userData, bool& abort) override;
    void OnEndTag(KVHTMLTag& tag, uint32_t userData, bool& abort) override;
    void OnText(const KVString& text, uint32_t userData, bool& abort) override;
    void OnEndDocument(uint32_t userData, bool aborted) override;

private:
    // While HTML is read: the open tags, each with the format for new text in force before it
    // (its end tag brings that format back), and whether records took the current one.
    std::vector<std::pair<KVString, KVActionRef>> m_htmlOpenTags;
    bool m_newFormatUsed = false;
    // A "p" element is open in the HTML being read.
    bool m_htmlParagraphOpen = false;
    // The format inside the "font" element closed last in the HTML being read.
    KVActionRef m_htmlLastFont;

public:
    // =====================================================================================
    // End of the HTML/format and input/scroll half.
    // =====================================================================================

private:
    void InitDefaultFormat();
    // The clip whose timeline a bound variable lives in; null when the field is not bound (or is
    // syncing now).
    KVRenderActionMovieClip* BindingClip() const;
    // The bound variable's value as text; false when no such variable is found.
    bool ReadVariable(KVString& text);
    void ShowVariableText(const KVString& text);
    // Keeps the value a bound getter/setter pair's setter was last handed.
    void RememberAccessorValue(KVRenderActionContext& context, KVRenderActionMovieClip& clip);
    void SetOwnMember(const KVString& name, const KVRenderActionObject& value);
    // "left", "right", "center" or "none" for a value written to autoSize.
    const char16_t* AutoSizeName(const KVRenderActionObject& value);
    // A new text colour applies to every character and to the format for new text.
    void ApplyTextColor();
    // The record's own format, else the format for new text, else the default format.
    KVRenderActionTextFormat& FormatOf(const KVRenderCharacterRecord& record);
    // The font whose glyphs draw a format: its own, or for a font without outlines (a device
    // font named by the movie) the device font of that name.
    KVRenderFontDef* GlyphFont(const KVRenderActionTextFormat& format) const;
    // The format's size in twips (the default format's when it has none).
    int32_t SizeTwips(const KVRenderActionTextFormat& format) const;
    // The colour index of a colour word in the colour map, added when missing.
    uint16_t ColorIndex(uint32_t word);
    // Definition ownership: stop listening, delete an owned one or detach a shared one.
    void ReleaseDefinition();
    // A pixel value (script number) as a colour word 0xRRGGBBAA.
    static uint32_t ColorWordOf(double number);
    int Version() const;
    void DrawField(KVRenderDrawPass& pass, const KVRenderMatrix& world, const KVRenderColorTransform& color);
    // "uniformScaling": the drawing matrix with one scale for both axes.
    void MakeUniform(KVRenderMatrix& world);
    // Records the glyph drawing walks: the head of the text.
    Node* FirstNode() const { return m_records.GetHead(); }
    // Brings geometry back to the definition bounds (visible rectangle deflated by the gutter).
    void ResetGeometryToDefinition();
    // The visible rectangle of the definition bounds, where the lines are laid out.
    KVRect HomeVisibleRect() const;
    // What _x (or _y) adds to the field's translation: the corner of its rectangle, scaled.
    int32_t CornerOffset(bool horizontal) const;
    // The width or height written: the field's rectangle ends there (pixels from its left or top).
    void ResizeField(bool width, double pixels);
    // Fits an auto-sized field whose new width or height waits.
    void FitIfPending();
    void UpdateParentGeometry();

    // Text and layout.
    KVRenderCharacterRecordList m_records;
    Node* m_current = nullptr;
    KVRenderActionTextFormat m_defaultFormat;
    std::vector<uint32_t> m_colorWords;
    std::vector<std::unique_ptr<KVRenderCharacterLine>> m_lines;
    // Counted (or the embedded default format, which is never counted); null before the first.
    KVRenderActionTextFormat* m_newFormat = nullptr;
    std::vector<KVTextFieldRestrictRange> m_restrict;

    // Geometry in twips.
    KVRect m_definitionBounds;
    KVRect m_textExtents;
    KVRect m_visibleRect;
    KVRect m_caretRect;
    KVRect m_fieldBounds;
    KVPoint m_scrollBase;
    KVPoint m_scrollOffset;

    // Selection (record indexes, -1 none).
    int32_t m_anchor = -1;
    int32_t m_pointer = -1;
    int32_t m_selectionStart = -1;
    int32_t m_selectionEnd = -1;
    KVPoint m_pressPoint;

    uint32_t m_state = 0;
    uint32_t m_changes = 0;
    bool m_scrollChanged = false;
    // onScroller tells of scrolling the user caused (typing, keys, the pointer); scroll changes a
    // script makes send none. Counts the user events being handled.
    int m_userInput = 0;
    struct UserInputScope {
        explicit UserInputScope(KVRenderActionTextField& field) : field(field) { ++field.m_userInput; }
        ~UserInputScope() { --field.m_userInput; }
        UserInputScope(const UserInputScope&) = delete;
        UserInputScope& operator=(const UserInputScope&) = delete;
        KVRenderActionTextField& field;
    };
    // Sends onScroller for a scroll change the user caused; forgets one a script caused.
    void SendScrollerForUserChange();
    // A new width or height of an auto-sized field waits for the next layout: the text is fitted
    // again when the field's place or size is read, when it is drawn, or on a change of its own.
    bool m_fitPending = false;
    bool m_caretVisible = false;
    uint32_t m_backgroundWord = 0xFFFFFFFF;
    uint32_t m_borderWord = 0x000000FF;
    uint32_t m_textWord = 0x00000000;
    uint32_t m_alignCode = 0;
    // The align of an HTML definition, which its HTML starts from (version 8 on) instead of the
    // default format holding it; null for other fields.
    const char16_t* m_htmlDefinitionAlign = nullptr;
    int32_t m_buttonState = 0;
    // How far right-aligned glyphs move under uniform scaling (twips, this draw only).
    int32_t m_uniformShift = 0;
    KVRenderActionObject m_values[kPropertyCount];

    // Host-driven editing.
    KVTextFieldHostCallback m_hostCallback = nullptr;
    void* m_hostContext = nullptr;
    bool m_autoSizeForced = false;
    bool m_savedBackground = false;
    uint32_t m_savedBackgroundWord = 0xFFFFFFFF;

    // The blank definition made for a field without one (kStateOwnsDefinition).
    KVRef<KVRenderTextFieldDef> m_ownDefinition;

    // The bound variable's text as the field last took it or gave it.
    KVString m_boundText;
    bool m_hasBoundText = false;
    // For a variable that is a getter/setter pair: the value its setter was last handed when the
    // field last took or gave its text.
    KVRenderActionObject m_accessorValue;
    bool m_hasAccessorValue = false;
};

// Installs the "TextField" class: its constructor and the prototype the fields inherit.
void InstallTextFieldClass(KVActionRuntime& runtime);
// The variable binding of every text field under an object (the player runs it each frame, after
// the frame's scripts).
void UpdateTextFieldVariables(KVRenderActionDisplayObject& object);
// MovieClip.createTextField: a field at a depth of the clip with the rectangle (pixels); null
// when the clip cannot take it.
KVRenderActionTextField* CreateTextFieldInClip(KVRenderActionMovieClip& clip, const KVString& name, int32_t depth,
                                               double x, double y, double width, double height);
