// The contextual categories the frame shows and hides by context id: the two built on first
// show ("Text Tools", "Print Options") and one per theme asset, built from the asset's property
// panels, whose controls get command ids of their own and name the variable they edit in their
// key texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ribbon/KVAppPropertyPanels.h"

class KVOAsset;
class KVOAssetDesignElement;
class KVAppRibbonBar;
class KVAppRibbonCategory;
class KVAppRibbonFontComboBox;
class KVAppRibbonPanel;

class KVAppContextCategories {
public:
    static constexpr uint32_t kPrintOptions = 197;
    static constexpr uint32_t kTextTools = 359;
    static constexpr int kFirstContextId = 50000;
    static constexpr int kContextIdEnd = 51000;
    static constexpr int kFirstCommandId = 51000;
    static constexpr int kCommandIdEnd = 55000;

    explicit KVAppContextCategories(KVAppRibbonBar& bar) : m_bar(bar) {}

    // The next id of each range, -1 once it is used up.
    int NextContextID();
    int NextCommandID();

    // The prepared font list the font boxes are filled from; the boxes already built are
    // filled again.
    void SetFontList(std::shared_ptr<const KVAppRibbonFontComboBox> fonts);

    // Shows the categories of the id (building "Text Tools" and "Print Options" on first use);
    // id 0 hides every contextual category and, when any was shown, calls `restore` so the
    // frame shows its main categories again. Nothing but the building while the bar is hidden.
    void ShowContextCategory(uint32_t id, bool activate, const std::function<void()>& restore = {});
    // Hiding the active category runs restore, which brings back the main categories' tab.
    void HideContextCategory(uint32_t id, const std::function<void()>& restore = {});

    // Builds an asset's category from its description, replacing `previous` (removed from the
    // bar). `contextId` is the asset's design value: used when set, else given and stored.
    // Returns null when the description gives no category or cancels it.
    KVAppRibbonCategory* BuildContextCategory(KVAppPropertyDescription& description, int& contextId,
                                              KVAppRibbonCategory* previous, const KVAppThemeBitmapLookup& bitmaps);

    // The category of a theme asset, built again from its design values: the asset keeps the
    // category as its design marker and the context id as its design value. Nothing happens
    // when the asset's theme has no dictionary.
    KVAppRibbonCategory* BuildContextCategory(KVOAsset& asset);
    // Removes a design element's own category and makes sure the element has a context id.
    void ResetContextCategory(KVOAssetDesignElement& element);

    void CreateTextToolsCategory();
    void CreatePrintOptionsCategory();
    bool IsTextToolsBuilt() const { return m_textToolsBuilt; }
    bool IsPrintOptionsBuilt() const { return m_printOptionsBuilt; }

    // The font tools (font and size boxes, grow, shrink, clear, bold, italic, underline, change
    // case, font colour) and the paragraph tools; `textTools` adds background and border colours.
    void FillFontPanel(KVAppRibbonPanel& panel, bool sharedList);
    void FillTextBlockPanel(KVAppRibbonPanel& panel, bool textTools);

private:
    // False when the category is cancelled.
    bool AddControl(KVAppRibbonCategory& category, KVAppRibbonPanel*& panel, KVAppPropertyEntry& entry,
                    const KVAppThemeBitmapLookup& bitmaps);
    void BindFontPanel(KVAppRibbonPanel& panel, int first, const QString& variable, KVAppPropertyEntry& entry);
    void BindTextBlockPanel(KVAppRibbonPanel& panel, int first, const QString& variable, KVAppPropertyEntry& entry);
    static void AddInitialTransform(KVAppRibbonCategory& category);

    KVAppRibbonBar& m_bar;
    std::shared_ptr<const KVAppRibbonFontComboBox> m_fonts;
    int m_nextContextId = kFirstContextId;
    int m_nextCommandId = kFirstCommandId;
    bool m_textToolsBuilt = false;
    bool m_printOptionsBuilt = false;
};
