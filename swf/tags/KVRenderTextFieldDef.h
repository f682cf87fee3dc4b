// DefineEditText: the settings a dynamic or input text field starts with, undo-recorded.
#pragma once

#include <cstdint>
#include <memory>

#include "core/undo/KVChangeListener.h"
#include "swf/model/KVRenderDefinition.h"

class KVRenderTextCSMSettings;

// Change codes of the setters (argument: none).
enum KVTextFieldChange : KVChangeCode {
    kTextFieldAlignChanged = 10000,
    kTextFieldEditFlagsChanged = 10002,
    kTextFieldFontHeightChanged = 10003,
    kTextFieldFontIdChanged = 10005,
    kTextFieldIndentChanged = 10006,
    kTextFieldInitialTextChanged = 10007,
    kTextFieldLeadingChanged = 10008,
    kTextFieldLeftMarginChanged = 10009,
    kTextFieldRightMarginChanged = 10012,
    kTextFieldTextColorChanged = 10013,
    kTextFieldLetterSpacingChanged = 10014,
};

class KVRenderTextFieldDef : public KVRenderDefinition, public KVChangeListener {
    KV_DECLARE_SERIAL(KVRenderTextFieldDef)
public:
    // Edit flags.
    static constexpr uint16_t kHasFont = 0x0001;
    static constexpr uint16_t kHasMaxLength = 0x0002;
    static constexpr uint16_t kHasTextColor = 0x0004;
    static constexpr uint16_t kReadOnly = 0x0008;
    static constexpr uint16_t kPassword = 0x0010;
    static constexpr uint16_t kMultiline = 0x0020;
    static constexpr uint16_t kWordWrap = 0x0040;
    static constexpr uint16_t kHasText = 0x0080;
    static constexpr uint16_t kUseOutlines = 0x0100;
    static constexpr uint16_t kHTML = 0x0200;
    static constexpr uint16_t kWasStatic = 0x0400;
    static constexpr uint16_t kBorder = 0x0800;
    static constexpr uint16_t kNoSelect = 0x1000;
    static constexpr uint16_t kHasLayout = 0x2000;
    static constexpr uint16_t kAutoSize = 0x4000;
    static constexpr uint16_t kHasFontClass = 0x8000;
    // Written on top of the stored flags while the dictionary locks its texts.
    static constexpr uint16_t kLockedTextFlags = kReadOnly | kUseOutlines | kNoSelect;
    static constexpr int32_t kNoFont = -4;

    KVRenderTextFieldDef();
    ~KVRenderTextFieldDef() override;

    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;
    void ClearMarks() override;
    KVRenderDefinition* Clone() const override;
    void ApplyIdRemap(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter) override;

    void SetCSMSettings(KVRenderTextCSMSettings* settings);
    KVRenderTextCSMSettings* GetCSMSettings() const { return m_csmSettings.get(); }

    // Undo-recorded setters; each announces its change code when the value changes.
    void SetAlign(uint32_t align);
    void SetEditFlags(uint16_t flags);
    void SetFontHeight(uint16_t height);
    void SetFontId(int32_t id);
    void SetIndent(uint16_t indent);
    void SetInitialText(const KVString& text);
    void SetLeading(int32_t leading);
    void SetLeftMargin(uint16_t margin);
    void SetRightMargin(uint16_t margin);
    void SetTextColor(const uint32_t* color);
    void SetLetterSpacing(int32_t spacing);

    uint32_t GetAlign() const { return m_align; }
    uint16_t GetEditFlags() const { return m_editFlags; }
    bool HasEditFlag(uint16_t flag) const { return (m_editFlags & flag) != 0; }
    int32_t GetFontId() const { return m_fontId; }
    uint16_t GetFontHeight() const { return m_fontHeight; }
    uint16_t GetIndent() const { return m_indent; }
    const KVString& GetInitialText() const { return m_initialText; }
    int32_t GetLeading() const { return m_leading; }
    uint16_t GetLeftMargin() const { return m_leftMargin; }
    uint16_t GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(uint16_t length) { m_maxLength = length; }
    uint16_t GetRightMargin() const { return m_rightMargin; }
    uint32_t GetTextColor() const { return m_textColor; }
    const KVString& GetVariableName() const { return m_variableName; }
    void SetVariableName(const KVString& name) { m_variableName = name; }
    int32_t GetLetterSpacing() const { return m_letterSpacing; }

private:
    void ReadBody(KVArchive& ar);
    void WriteBody(KVArchive& ar) const;
    // Records the old value, stores the new one and announces the change, when they differ.
    template <class T>
    void SetRecorded(T& field, T value, KVChangeCode code);

    uint32_t m_align = 0;
    uint16_t m_editFlags = 0;
    int32_t m_fontId = kNoFont;
    uint16_t m_fontHeight = 0;
    uint16_t m_indent = 0;
    KVString m_initialText;
    int32_t m_leading = 0;
    uint16_t m_leftMargin = 0;
    uint16_t m_maxLength = 0;
    uint16_t m_rightMargin = 0;
    uint32_t m_textColor = 0x000000FF;
    KVString m_variableName;
    std::unique_ptr<KVRenderTextCSMSettings> m_csmSettings;
    int32_t m_letterSpacing = 0;
};
