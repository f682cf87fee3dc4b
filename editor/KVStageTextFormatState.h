// The format state of the text field edited in place on the stage: the current text format that
// mirrors the selected characters, the style states the text tools show, the values the font, size
// and colour controls show, and the formatting commands that change the field's runs. Nothing here
// opens an undo group: the edited text enters the history when editing ends.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "script/text/KVRenderActionTextFormat.h"

class KVFont;
class KVFontFamily;
class KVRenderActionTextField;
class KVRenderFontDef;

class KVStageTextFormatState {
public:
    // What the ribbon's text controls show (font combo 32790, size combo 32791, colour 32789).
    struct Controls {
        KVString fontName;
        KVString sizeText;
        uint32_t colorRef = 0;  // 0x00BBGGRR
        // The text block's colour buttons (32941 background, 32917 border), 0x00BBGGRR.
        uint32_t backgroundRef = 0xFFFFFF;
        uint32_t borderRef = 0;
    };
    // The hooks the view gives: redraw the edited text, show the point-size warning (with the
    // maximum), and the theme's font definition for a face of a family (null: none).
    struct Hooks {
        std::function<void()> invalidate;
        std::function<void(int32_t maximum)> pointSizeWarning;
        std::function<KVRenderFontDef*(const KVString& family, const KVFont& face)> themeFont;
        // The values the controls show changed.
        std::function<void()> controlsChanged;
    };

    KVStageTextFormatState() = default;
    KVStageTextFormatState(const KVStageTextFormatState&) = delete;
    KVStageTextFormatState& operator=(const KVStageTextFormatState&) = delete;
    ~KVStageTextFormatState();

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Editing begins: the field is remembered, its callback set to this state, the limit kept.
    void BeginEditing(KVRenderActionTextField* field, int32_t maximumPointSize);
    // Drops the state (flag cleared, format released); the style states become false.
    void ClearTextEditState();
    bool IsEditing() const { return m_field != nullptr; }
    KVRenderActionTextField* GetEditedField() const { return m_field; }

    // The field's callback: its caret, selection or formats changed.
    static void OnTextFieldEdited(void* context, KVRenderActionTextFormat* format);
    void UpdateCurrentTextFormat();
    void SetCurrentTextFormat(KVRenderActionTextFormat* format);
    KVRenderActionTextFormat* GetCurrentTextFormat() const { return m_format.get(); }
    void ApplyCurrentTextFormat();
    void InvalidateEditedText();
    bool HasTextSelection() const;

    void UpdateBoldState();
    void UpdateItalicState();
    void UpdateUnderlineState();
    void UpdateBulletState();
    bool GetBoldState() const { return m_bold; }
    bool GetItalicState() const { return m_italic; }
    bool GetUnderlineState() const { return m_underline; }
    bool GetBulletState() const { return m_bullet; }
    bool HasBoldFace() const { return m_boldFace; }
    bool HasItalicFace() const { return m_italicFace; }
    const Controls& GetControls() const { return m_controls; }
    // The controls' own edits (the user typed or chose in them).
    void SetControlFontName(const KVString& name) { m_controls.fontName = name; }
    void SetControlSizeText(const KVString& text) { m_controls.sizeText = text; }
    void SetControlColor(uint32_t colorRef) { m_controls.colorRef = colorRef; }
    void SetControlBackground(uint32_t colorRef) { m_controls.backgroundRef = colorRef; }
    void SetControlBorder(uint32_t colorRef) { m_controls.borderRef = colorRef; }
    // The text block buttons take the field's background and border colour words.
    void UpdateTextBlockButtons(uint32_t backgroundWord, uint32_t borderWord);

    // "_sans", "_serif" and "_typewriter": every player has them in all four styles.
    static bool IsDeviceFont(const KVString& name);
    // The face of a family for wanted styles, with the fallbacks when faces are missing.
    static KVFont* ChooseFace(const KVFontFamily& family, bool bold, bool italic);
    // Resolves the font combo's family and face for the format's styles; registers the face in
    // the theme; with apply, the format takes it and is applied.
    void ApplyFontFromCombo(KVRenderActionTextFormat* format, bool apply);
    // Registers the family's face for the styles in the theme (a text panel's font).
    void RegisterFont(const KVString& family, bool bold, bool italic);
    void SetFontSize(int32_t size);
    int32_t GetMaximumPointSize() const { return m_maximumPointSize; }

    // ---- formatting commands ----
    // The sizes the size combo lists: 8-60 by 1, 62-72 by 2, 76, 80, 88-128 by 8.
    static std::vector<double> DefaultSizeList();
    // Grow: the first listed size above; none: the last. Shrink: the last below; none: the first.
    static double NextListedSize(const std::vector<double>& sizes, double size, bool grow);
    // The leading factor of a line-spacing command (0 for an unknown id).
    static bool LineSpacingFactor(uint32_t command, double& factor);

    void OnFontColor();
    void OnFont();
    void OnFontSize();
    void OnGrowFont(const std::vector<double>& sizes);
    void OnShrinkFont(const std::vector<double>& sizes);
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnClearFormatting();
    void OnAlign(const char16_t* align);
    void OnIncreaseIndent();
    void OnDecreaseIndent();
    void OnBullets();
    void OnLineSpacing(uint32_t command);
    void OnNoBackground();
    void OnTextBlockBackground(uint32_t colorRef);
    void OnNoBorder();
    void OnTextBlockBorder(uint32_t colorRef);

    // Command states.
    bool CanDecreaseIndent() const;
    bool IsAlignChecked(const char16_t* align) const;
    bool IsBackgroundOff() const;
    bool IsBorderOff() const;

private:
    using P = KVRenderActionTextFormat::Property;
    void UpdateStyleState(P property, bool& state, bool& faceFlag, bool boldStyle);
    void UpdateCountedState(P property, bool& state);
    void UpdateControls();
    void ToggleStyleOfRuns(P property, bool& state, bool boldStyle);
    KVRef<KVRenderActionTextFormat> NewScratchFormat() const;
    void ApplyParagraphs(KVRenderActionTextFormat& scratch);
    // Each run of the selection: its character range and format.
    void ForEachRun(const std::function<void(int32_t begin, int32_t end, KVRenderActionTextFormat& format)>& body);
    KVRef<KVRenderActionTextFormat> CopyRunFormat(const KVRenderActionTextFormat& format) const;

    Hooks m_hooks;
    KVRenderActionTextField* m_field = nullptr;
    KVRef<KVRenderActionTextFormat> m_format;
    Controls m_controls;
    int32_t m_maximumPointSize = -1;
    bool m_boldFace = false;
    bool m_bold = false;
    bool m_italicFace = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_bullet = false;
    bool m_warningOpen = false;
};
