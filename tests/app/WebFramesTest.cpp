// The web frames of the Resources and Help workspaces and the sharing pages' view: which page
// each shows as it comes and goes, the page commands and their check marks, the terms of use
// before the customer site, and the local error page. The browser engine is not started: the
// frames are never shown, and the address each asks for is checked.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/web/KVAppSocialMediaView.h"
#include "app/web/KVAppWebHelpFrame.h"
#include "app/web/KVAppWebResourcesFrame.h"
#include "core/util/KVRequestText.h"
#include "platform/ui/WebBrowser.h"
#include "tests/support/TempDir.h"

namespace {

struct WebFrames : ::testing::Test {
    kvtest::TempDir folder;
    std::vector<uint32_t> workspaces;
    int termsAnswer = 6;  // Yes
    int termsAsked = 0;

    KVAppWebSettings Settings()
    {
        std::ofstream(folder / "web.ini") << "[HOME PAGE]\nURL=https://home.example/\n[TECH SUPPORT]\nURL=https://support.example/\n"
                                             "[THEMES]\nURL=https://themes.example/\n[CUSTOMERS ONLY]\nURL=https://customers.example/\n"
                                             "[TUTORIALS]\nURL=https://tutorials.example/\n";
        return {KVAppWebLinks(folder / "web.ini", folder / "Tutorials"), folder / "Documents", folder / "Help",
                [this](uint32_t id) { workspaces.push_back(id); },
                [this] {
                    ++termsAsked;
                    return termsAnswer;
                }};
    }
    static std::string Shown(KVAppWebBrowserFrame& frame) { return frame.GetView().GetRequestedAddress(); }
    static bool Checked(KVAppWebBrowserFrame& frame, uint32_t id)
    {
        kvp::CommandUI state;
        state.id = id;
        frame.RouteUpdate(state);
        return state.checked.value_or(false);
    }
};

TEST_F(WebFrames, ResourcesRemembersItsPageAndBlanksWhileAway)
{
    KVAppWebResourcesFrame frame(Settings());
    EXPECT_EQ(Shown(frame), "");  // nothing until the workspace is chosen
    EXPECT_TRUE(Checked(frame, KVAppWebResourcesFrame::kCustomerSite));

    frame.SetActive(true);
    EXPECT_EQ(workspaces, std::vector<uint32_t>{33563});
    EXPECT_EQ(Shown(frame), "https://customers.example/");
    ASSERT_TRUE(frame.RouteCommand(KVAppWebResourcesFrame::kSupport));
    EXPECT_EQ(Shown(frame), "https://support.example/");
    EXPECT_TRUE(Checked(frame, KVAppWebResourcesFrame::kSupport));
    EXPECT_FALSE(Checked(frame, KVAppWebResourcesFrame::kCustomerSite));

    frame.SetActive(false);
    EXPECT_EQ(Shown(frame), KVAppWebBrowserView::LocalPage(folder / "Documents", "Blank.html"));
    EXPECT_NE(Shown(frame).find("/Documents/HTML/Blank.html"), std::string::npos);
    frame.SetActive(true);
    EXPECT_EQ(Shown(frame), "https://support.example/");

    // The tutorials page is not shown again on return: the home page is.
    ASSERT_TRUE(frame.RouteCommand(KVAppWebResourcesFrame::kTutorials));
    frame.SetActive(false);
    frame.SetActive(true);
    EXPECT_EQ(Shown(frame), "https://home.example/");
    EXPECT_TRUE(Checked(frame, KVAppWebResourcesFrame::kTutorials));
}

TEST_F(WebFrames, RefusingTheTermsShowsTheHomePageAndKeepsTheMark)
{
    KVAppWebResourcesFrame frame(Settings());
    ASSERT_TRUE(frame.RouteCommand(KVAppWebResourcesFrame::kFindThemes));
    EXPECT_EQ(Shown(frame), "https://themes.example/");
    termsAnswer = 7;
    ASSERT_TRUE(frame.RouteCommand(KVAppWebResourcesFrame::kCustomerSite));
    EXPECT_EQ(termsAsked, 1);
    EXPECT_EQ(Shown(frame), "https://home.example/");
    EXPECT_TRUE(Checked(frame, KVAppWebResourcesFrame::kFindThemes));
    termsAnswer = -1;  // accepted before: nothing asked
    ASSERT_TRUE(frame.RouteCommand(KVAppWebResourcesFrame::kCustomerSite));
    EXPECT_EQ(Shown(frame), "https://customers.example/");
    EXPECT_TRUE(Checked(frame, KVAppWebResourcesFrame::kCustomerSite));
}

TEST_F(WebFrames, HelpShowsItsStartPageAndChoosesItsWorkspace)
{
    KVAppWebHelpFrame frame(Settings());
    EXPECT_EQ(Shown(frame), KVAppWebHelpFrame::StartPage(folder / "Help"));
    EXPECT_EQ(Shown(frame).rfind("file:///", 0), 0u);
    EXPECT_TRUE(frame.RouteCommand(KVAppWebHelpFrame::kHelpView));
    frame.SetActive(true);
    frame.SetActive(true);  // only a change counts
    EXPECT_EQ(workspaces, std::vector<uint32_t>{33564});
    // Back and forward follow the browser's history: none yet.
    kvp::CommandUI back;
    back.id = KVAppWebBrowserView::kNavigateBack;
    frame.RouteUpdate(back);
    EXPECT_EQ(back.enabled, false);
}

TEST_F(WebFrames, ServerErrorsAboveFourHundredLeadToTheLocalErrorPage)
{
    const std::filesystem::path documents = folder / "Documents";
    for (int status : {401, 404, 500})
        EXPECT_EQ(KVAppWebBrowserView::ErrorPageFor(documents, status),
                  KVAppWebBrowserView::LocalPage(documents, "NavigationError.html"))
            << status;
    for (int status : {0, 200, 302, 400})
        EXPECT_EQ(KVAppWebBrowserView::ErrorPageFor(documents, status), "") << status;
}

TEST_F(WebFrames, TheSharingViewShowsItsPagesWithTheirSuffixes)
{
    KVAppSocialMediaView::Addresses pages = {"https://share.example/account", "https://social.example/one",
                                             "", "https://share.example/install", "https://print.example/order"};
    KVAppSocialMediaView view(pages, folder / "Documents");
    view.OnInitialUpdate("acct");
    EXPECT_EQ(view.GetPage(), KVAppSocialMediaView::kAccount);
    EXPECT_EQ(view.GetRequestedAddress(), pages[0] + KVAppSocialMediaView::AccountRequest("acct"));
    EXPECT_EQ(DecodeRequestText(KVString::FromUtf8(KVAppSocialMediaView::AccountRequest("acct").substr(5))).ToUtf8(),
              "acct::::0:0:0:0:0");

    view.ShowPage(KVAppSocialMediaView::kPrintOrder, "?tour=7");
    EXPECT_EQ(view.GetPage(), KVAppSocialMediaView::kPrintOrder);
    EXPECT_EQ(view.GetRequestedAddress(), "https://print.example/order?tour=7");
    // A page without an address becomes current and shows nothing new.
    view.ShowPage(KVAppSocialMediaView::kSocialApplication2);
    EXPECT_EQ(view.GetPage(), KVAppSocialMediaView::kSocialApplication2);
    EXPECT_EQ(view.GetRequestedAddress(), "https://print.example/order?tour=7");
    view.ShowPage(9);
    EXPECT_EQ(view.GetPage(), KVAppSocialMediaView::kSocialApplication2);
}

} // namespace
