// The sharing pages' view.
#include "app/web/KVAppSocialMediaView.h"

#include "core/string/KVString.h"
#include "core/util/KVRequestText.h"
#include "document/export/KVSharingPages.h"

KVAppSocialMediaView::Addresses KVAppSocialMediaView::FromSettings(const kvp::Profile& profile)
{
    const KVSharingPages pages = KVSharingPages::FromProfile(profile);
    Addresses addresses;
    for (int i = 0; i < kPageCount; ++i)
        addresses[static_cast<size_t>(i)] = pages.Address(i).ToUtf8();
    return addresses;
}

KVAppSocialMediaView::KVAppSocialMediaView(Addresses addresses, std::filesystem::path documentsFolder, QWidget* parent)
    : KVAppWebBrowserView(std::move(documentsFolder), parent), m_addresses(std::move(addresses))
{
}

std::string KVAppSocialMediaView::AccountRequest(const std::string& accountText)
{
    // The upload's request record: the account text, three empty texts and five zeros.
    const std::string record = accountText + ":::" + ":0:0:0:0:0";
    return "?reg=" + EncodeRequestText(KVString::FromUtf8(record)).ToUtf8();
}

void KVAppSocialMediaView::OnInitialUpdate(const std::string& accountText)
{
    m_page = kAccount;
    if (!m_addresses[kAccount].empty())
        Navigate(m_addresses[kAccount] + AccountRequest(accountText), true);
}

void KVAppSocialMediaView::ShowPage(int page, const char* suffix)
{
    if (page < 0 || page >= kPageCount)
        return;
    m_page = page;
    const std::string& address = m_addresses[static_cast<size_t>(page)];
    if (!address.empty())
        Navigate(suffix ? address + suffix : address, true);
}
