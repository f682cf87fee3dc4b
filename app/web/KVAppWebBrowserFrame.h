// The frames of the Resources and Help workspaces: a browser view filling a frame of the main
// window's tabs, told when it becomes the one shown and when it stops being it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "app/KVAppWebLinks.h"
#include "platform/ui/View.h"

class KVAppWebBrowserView;

// What the web frames need of the application.
struct KVAppWebSettings {
    KVAppWebLinks links;
    std::filesystem::path documentsFolder;
    std::filesystem::path helpFolder;
    // Switches the main frame to a workspace command.
    std::function<void(uint32_t)> switchWorkspace;
    // The optional terms-of-use question; 7 is No.
    std::function<int()> askTermsOfUse;
};

class KVAppWebBrowserFrame : public kvp::View {
public:
    explicit KVAppWebBrowserFrame(KVAppWebSettings settings, QWidget* parent = nullptr);
    ~KVAppWebBrowserFrame() override;

    KVAppWebBrowserView& GetView() { return *m_view; }
    std::vector<kvp::CommandTarget*> RouteTargets() override;

    // The main frame makes the frame the one shown (true) or takes it away (false); only a change
    // reaches OnActivate.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

protected:
    virtual void OnActivate(bool active) { (void)active; }

    KVAppWebSettings m_settings;

private:
    KVAppWebBrowserView* m_view;
    bool m_active = false;
};
