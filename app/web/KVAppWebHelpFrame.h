// The Help workspace's frame: the local help pages.
#pragma once

#include "app/web/KVAppWebBrowserFrame.h"

class KVAppWebHelpFrame : public KVAppWebBrowserFrame {
public:
    static constexpr uint32_t kHelpView = 33480;

    explicit KVAppWebHelpFrame(KVAppWebSettings settings, QWidget* parent = nullptr);
    // The help folder's start page as a file address.
    static std::string StartPage(const std::filesystem::path& helpFolder);

protected:
    void OnActivate(bool active) override;
};
