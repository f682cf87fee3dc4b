// The Resources workspace's frame: the maker's pages (themes, customer site, support, tutorials
// and the home page); it remembers the page chosen last and shows a blank local page while
// another workspace is shown.
#pragma once

#include "app/web/KVAppWebBrowserFrame.h"

class KVAppWebResourcesFrame : public KVAppWebBrowserFrame {
public:
    static constexpr uint32_t kFindThemes = 33460;
    static constexpr uint32_t kCustomerSite = 33462;
    static constexpr uint32_t kSupport = 33463;
    static constexpr uint32_t kTutorials = 33716;

    explicit KVAppWebResourcesFrame(KVAppWebSettings settings, QWidget* parent = nullptr);

    uint32_t GetCurrentPage() const { return m_currentPage; }

protected:
    void OnActivate(bool active) override;

private:
    void OnCustomerSite();

    uint32_t m_currentPage = kCustomerSite;
};
