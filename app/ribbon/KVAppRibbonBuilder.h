// Fills the main frame's ribbon: the nine main categories, the contextual categories of the
// editing tools and publishing steps, the tab row's icon buttons and the quick access toolbar.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/ribbon/KVAppRibbonCategory.h"

class KVAppRibbonBar;
class KVAppRibbonPanel;
class QMenu;

class KVAppRibbonBuilder {
public:
    static constexpr int kMainCategories = 9;
    static constexpr int kEditFixedElements = 3;  // undo, redo and the separator

    struct Options {
        uint32_t pdfQuality = 100;  // the stored "PDF Quality" setting
        // Sub-menu n of the classic menu; null when it has none.
        std::function<std::unique_ptr<QMenu>(int)> classicMenu;
    };

    explicit KVAppRibbonBuilder(KVAppRibbonBar& bar) : m_bar(bar) {}

    // Builds everything in order; false when the panel images are missing.
    bool Build(const Options& options);
    // The Edit panel of Home after the document flags changed: Toggle Sound with the
    // layout-point bit, otherwise Cut, Copy and Paste.
    static void RebuildEditPanel(KVAppRibbonPanel* editPanel, bool layoutPoint);

    KVAppRibbonCategory* GetCategory(int index) const { return m_categories[static_cast<size_t>(index)]; }
    KVAppRibbonPanel* GetEditPanel() const { return m_editPanel; }
    KVAppRibbonPanel* GetQrPanel() const { return m_qrPanel; }

    static constexpr KVAppRibbonCategory::Images kMainImages{516, 517, 16, 32};
    static constexpr KVAppRibbonCategory::Images kPublishImages{466, 465, 19, 38};
    static constexpr KVAppRibbonCategory::Images kToolImages{359, 358, 16, 32};

    // A string-table text, or the text given when the table has none.
    static QString Text(uint32_t id, const char* fallback);
    // The short name of a command: the part of its prompt after the line break, without '&'; the
    // text given when the table has no prompt for it.
    static QString CommandLabel(uint32_t id, const char* fallback);

private:
    void BuildHome(KVAppRibbonCategory& category);
    void BuildSettings(KVAppRibbonCategory& category, int variant);
    void BuildQrCodes(KVAppRibbonCategory& category);
    void BuildPublish(KVAppRibbonCategory& category, uint32_t pdfQuality);
    void BuildPublishSettings(KVAppRibbonCategory& category);
    void BuildNavigate(KVAppRibbonCategory& category);
    void BuildContextCategories(const Options& options);

    KVAppRibbonBar& m_bar;
    std::array<KVAppRibbonCategory*, kMainCategories> m_categories{};
    KVAppRibbonPanel* m_editPanel = nullptr;
    KVAppRibbonPanel* m_qrPanel = nullptr;
};
