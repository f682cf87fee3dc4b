// The web view of the sharing pages: the account page of the sharing service, two pages of the
// social network's application, the page that installs that application and the print
// service's order page.
#pragma once

#include <array>
#include <string>

#include "app/web/KVAppWebBrowserView.h"

namespace kvp {
class Profile;
}

class KVAppSocialMediaView : public KVAppWebBrowserView {
public:
    static constexpr int kPageCount = 5;
    enum Page { kAccount = 0, kSocialApplication = 1, kSocialApplication2 = 2, kInstallApplication = 3, kPrintOrder = 4 };
    using Addresses = std::array<std::string, kPageCount>;

    // The pages of the "Sharing" settings, as the upload finds its hosts; a page the settings
    // leave out has no address.
    static Addresses FromSettings(const kvp::Profile& profile);

    KVAppSocialMediaView(Addresses addresses, std::filesystem::path documentsFolder, QWidget* parent = nullptr);

    // The first page: the account page with the request that names the user's account.
    void OnInitialUpdate(const std::string& accountText);
    // Makes the page current and shows it, followed by the suffix when one is given; a page
    // without an address shows nothing.
    void ShowPage(int page, const char* suffix = nullptr);
    int GetPage() const { return m_page; }

    // "?reg=" and the request record of the account page, request-encoded.
    static std::string AccountRequest(const std::string& accountText);

private:
    Addresses m_addresses;
    int m_page = 0;
};
