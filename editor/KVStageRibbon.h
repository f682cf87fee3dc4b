// The ribbon as the stage view reaches it: elements by command id, with their kind, their key
// texts and their values, and the floating mini toolbar. The main frame gives the view its
// ribbon; a view without one (or before one is joined) reads nothing and shows nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/KVPoint.h"
#include "core/string/KVString.h"
#include "script/date/KVRenderDateTime.h"

class KVStageRibbon {
public:
    enum class Kind { kNone, kButton, kCheckBox, kEdit, kComboBox, kFontComboBox, kColorButton, kSlider, kGallery, kDateTime, kOther };

    virtual ~KVStageRibbon() = default;

    // The element's kind; kNone without an element of the id (among the shown ones when asked).
    virtual Kind GetKind(uint32_t id, bool visibleOnly) { return (void)id, (void)visibleOnly, Kind::kNone; }
    // The id of a shown element whose key-tip text is the text; 0 without one.
    virtual uint32_t FindByKeyTip(const KVString& keyTip) { return (void)keyTip, 0u; }
    // The key-tip text and the menu key-tip text.
    virtual KVString GetKeyTip(uint32_t id) { return (void)id, KVString(); }
    virtual KVString GetMenuKeyTip(uint32_t id) { return (void)id, KVString(); }
    // A combo box's or gallery's selected item (-1 none).
    virtual int32_t GetSelectedIndex(uint32_t id) { return (void)id, -1; }
    virtual void SetSelectedIndex(uint32_t id, int32_t index) { (void)id, (void)index; }
    // An edit's text, a combo box's edit text, or the font a font combo box shows.
    virtual KVString GetText(uint32_t id) { return (void)id, KVString(); }
    // A combo box selects the list item with the text when it has one, else shows it in its edit.
    virtual void SetText(uint32_t id, const KVString& text) { (void)id, (void)text; }
    // The items of a combo box's list.
    virtual std::vector<KVString> GetListItems(uint32_t id) { return (void)id, std::vector<KVString>(); }
    // A colour button's colour, 0x00BBGGRR.
    virtual uint32_t GetColor(uint32_t id) { return (void)id, 0u; }
    virtual void SetColor(uint32_t id, uint32_t colorRef) { (void)id, (void)colorRef; }
    // A slider's position and whether its thumb is held.
    virtual int32_t GetSliderPosition(uint32_t id, bool& thumbPressed) { return (void)id, thumbPressed = false, 0; }
    virtual void SetSliderPosition(uint32_t id, int32_t position) { (void)id, (void)position; }
    // A date-and-time control's calendar fields as shown.
    virtual bool GetDateTime(uint32_t id, KVSystemTime& time) { return (void)id, (void)time, false; }
    virtual void SetDateTime(uint32_t id, const KVSystemTime& time) { (void)id, (void)time; }
    // The standard controls of the stage's tools (transform, sound and link categories), which a
    // contextual category may repeat (the Transform and Initial Transform categories both have
    // the opacity slider): setting one sets every copy; reading one reads the copy the user sees
    // (a shown one first, else any) and is false without a slider or an edit of the id.
    virtual void SetSliderPositions(uint32_t id, int32_t position) { (void)id, (void)position; }
    virtual void SetEditTexts(uint32_t id, const KVString& text) { (void)id, (void)text; }
    virtual bool GetShownSlider(uint32_t id, int32_t& position, bool& thumbHeld)
    {
        return (void)id, (void)position, (void)thumbHeld, false;
    }
    virtual bool GetShownEditText(uint32_t id, KVString& text) { return (void)id, (void)text, false; }
    // The key-tip text of the element with the id in a shown category (empty without one).
    virtual KVString GetShownKeyTip(uint32_t id) { return (void)id, KVString(); }
    // A control's enabled and ticked state, for controls whose state the view sets directly.
    virtual void SetState(uint32_t id, bool enabled, bool checked) { (void)id, (void)enabled, (void)checked; }
    // The floating mini toolbar with the commands' elements, at a screen point.
    virtual void ShowMiniToolbar(const std::vector<uint32_t>& commands, const KVPoint& screenPoint)
    {
        (void)commands, (void)screenPoint;
    }
    virtual void HideMiniToolbar() {}
};
