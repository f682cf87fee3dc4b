// The sharing workspace: the id a tour is shared under, the pages with the request text, the
// check and enable rules of its commands, the print-service question and leaving it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "core/undo/KVUndoStack.h"
#include "core/util/KVRequestText.h"
#include "document/export/KVSharingWorkspace.h"
#include "document/export/KVSharingWorkspaceHost.h"
#include "platform/profile/Profile.h"
#include "tests/support/TempDir.h"

namespace {

class RecordingWorkspaceHost : public KVSharingWorkspaceHost {
public:
    bool HasSharingView() override { return hasView; }
    void ShowSharingPage(int page, const KVString& address) override
    {
        calls.push_back("page " + std::to_string(page) + " " + address.ToUtf8());
    }
    void EnterSharingRibbon(uint32_t category) override { calls.push_back("ribbon " + std::to_string(category)); }
    void LeaveSharingRibbon() override { calls.push_back("ribbon back"); }
    void RefreshStage() override { calls.push_back("refresh"); }
    void SetStagePlaying(bool playing) override { calls.push_back(playing ? "play" : "pause"); }
    void ActivateTab(int tab) override { calls.push_back("tab " + std::to_string(tab)); }
    bool IsUploadRunning() override { return uploading; }
    KVString GetAccountText(int kind) override { return kind == 1 ? KVString(u"acct-1") : KVString(u"other"); }
    int AskPrintServiceQuestion() override
    {
        calls.push_back("ask");
        return answer;
    }

    bool hasView = true;
    bool uploading = false;
    int answer = 6;
    std::vector<std::string> calls;
};

KVUniqueID IdOf(uint32_t high, uint32_t low)
{
    uint8_t bytes[KVUniqueID::kSize] = {7, 7, 7};
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(low >> (8 * i));
        bytes[20 + i] = static_cast<uint8_t>(high >> (8 * i));
    }
    KVUniqueID id;
    id.SetBytes(bytes, sizeof bytes);
    return id;
}

KVSharingPages TestPages()
{
    KVSharingPages pages;
    pages.addresses = {KVString(u"https://share.test/Customer/ManagerTours.aspx"), KVString(u"https://social.test/app"),
                       KVString(u"https://social.test/app2"), KVString(),
                       KVString(u"https://print.test/order")};
    return pages;
}

class SharingWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindUndoDocument(&m_undo, &m_redo, &m_stamp);
        m_tour.reset(new KVOPresentation);
        m_tour->EnableUndo();
    }
    void TearDown() override
    {
        m_tour.reset();
        m_undo.Destroy();
        m_redo.Destroy();
        BindUndoDocument(nullptr, nullptr, nullptr);
    }

    KVUndoStack m_undo;
    KVUndoStack m_redo;
    uint32_t m_stamp = 0;
    KVRef<KVOPresentation> m_tour;
    RecordingWorkspaceHost m_host;
};

TEST_F(SharingWorkspaceTest, ToursShareUnderTheirOwnIdUnlessTheThemeSharesItsOwn)
{
    const KVUniqueID shared = IdOf(0x10101010, 0x10101010);
    const KVUniqueID theme = IdOf(0x10101010, 0x10101011);
    const KVUniqueID tour = IdOf(0x00ABCDEF, 0x12345678);
    EXPECT_EQ(KVSharingWorkspace::SharingIdFor(shared, tour), u"10101010-1010-1010");
    EXPECT_EQ(KVSharingWorkspace::SharingIdFor(theme, tour), u"00abcdef-1234-5678");
    EXPECT_EQ(KVSharingWorkspace::SharingIdFor(IdOf(0x10101010, 0x10101010), IdOf(1, 2)), u"10101010-1010-1010");
}

TEST_F(SharingWorkspaceTest, EnteringShowsTheToursPageWithTheRequestAndTheSharingTab)
{
    KVSharingWorkspace workspace(m_host, TestPages());
    ASSERT_FALSE(m_tour->PlaybackShowsLayoutPoint());
    workspace.Enter(*m_tour, IdOf(1, 2));
    KVString tourId;
    m_tour->GetID().Format(&tourId);
    EXPECT_EQ(workspace.GetSharingId(), tourId);
    EXPECT_EQ(DecodeRequestText(workspace.GetRequestText()), u"acct-1:" + tourId + u":::0:0:0:0:0");
    const std::string request = workspace.GetRequestText().ToUtf8();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{
                                "ribbon 201",
                                "page 0 https://share.test/Customer/ManagerTours.aspx?reg=" + request,
                                "tab 3",
                            }));
    EXPECT_TRUE(workspace.IsPageChecked(0));

    // The page commands add the same request; a page without an address is only made current.
    m_host.calls.clear();
    workspace.ShowPage(kSharingPageSocialNetworkApp);
    workspace.ShowPage(kSharingPageTabApp);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"page 1 https://social.test/app?reg=" + request, "page 3 "}));
    for (int page : {0, 1, 3, 4})
        EXPECT_EQ(workspace.IsPageChecked(page), page == 3) << page;

    // Done: the tours page without the request, the stage and ribbon back, the id gone.
    m_host.calls.clear();
    workspace.Done(*m_tour);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"page 0 https://share.test/Customer/ManagerTours.aspx",
                                                      "refresh", "ribbon back", "tab 0"}));
    EXPECT_TRUE(workspace.GetSharingId().IsEmpty());
    EXPECT_TRUE(workspace.IsPageChecked(0));
}

TEST_F(SharingWorkspaceTest, APlayingLayoutStopPausesWhileSharingAndPlaysAfter)
{
    ASSERT_NE(m_tour->AddLayoutActorAction(nullptr, 5, u"KVA5", nullptr), nullptr);
    ASSERT_TRUE(m_tour->PlaybackShowsLayoutPoint());
    EXPECT_TRUE(KVSharingWorkspace::CanManageOnlineTours(*m_tour));
    KVSharingWorkspace workspace(m_host, TestPages());
    workspace.Enter(*m_tour, IdOf(1, 2));
    workspace.Done(*m_tour);
    EXPECT_EQ(m_host.calls.front(), "pause");
    EXPECT_EQ(m_host.calls[m_host.calls.size() - 2], "play");
    EXPECT_EQ(m_host.calls.back(), "tab 0");
}

TEST_F(SharingWorkspaceTest, WithoutTheViewNoPageIsShownOrChecked)
{
    EXPECT_FALSE(KVSharingWorkspace::CanManageOnlineTours(*m_tour));
    m_host.hasView = false;
    KVSharingWorkspace workspace(m_host, TestPages());
    workspace.Enter(*m_tour, IdOf(1, 2));
    workspace.ShowPage(kSharingPageSocialNetworkApp);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"ribbon 201", "tab 3"}));
    for (int page = 0; page < KVSharingPages::kCount; ++page)
        EXPECT_FALSE(workspace.IsPageChecked(page));

    EXPECT_TRUE(workspace.IsSharingCommandEnabled());
    m_host.uploading = true;
    EXPECT_FALSE(workspace.IsSharingCommandEnabled()) << "nothing while an upload runs";
}

TEST_F(SharingWorkspaceTest, ThePrintServiceAsksFirstAndANoChangesNothing)
{
    KVSharingWorkspace workspace(m_host, TestPages());
    m_host.answer = 7;
    EXPECT_FALSE(workspace.EnterPrintService());
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"ask"});
    EXPECT_EQ(workspace.GetPage(), kSharingPageTours);

    m_host.calls.clear();
    m_host.answer = 6;
    EXPECT_TRUE(workspace.EnterPrintService());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"ask", "ribbon 204", "page 4 https://print.test/order", "tab 3"}));
    EXPECT_TRUE(workspace.IsPageChecked(kSharingPagePrintService));
}

TEST_F(SharingWorkspaceTest, TheSharingTextsGoToTheTourAsTyped)
{
    EXPECT_FALSE(KVSharingWorkspace::SetSharingTitle(nullptr, u"Harbour"));
    EXPECT_TRUE(KVSharingWorkspace::SetSharingTitle(m_tour.get(), u"Harbour walk"));
    EXPECT_TRUE(KVSharingWorkspace::SetSharingDescription(m_tour.get(), u"Quay, market and lighthouse"));
    EXPECT_EQ(m_tour->GetSharingTitle(), u"Harbour walk");
    EXPECT_EQ(m_tour->GetSharingDescription(), u"Quay, market and lighthouse");
    EXPECT_TRUE(m_undo.IsEmpty()) << "not undoable";
}

TEST(SharingPages, AddressesComeFromTheDeploymentsSettings)
{
    kvtest::TempDir folder;
    kvp::Profile profile(folder / "profile.ini");
    EXPECT_TRUE(KVSharingPages::FromProfile(profile).Address(0).IsEmpty()) << "no host, no page";
    profile.WriteString("Sharing", "WebHost", "share.test:8443");
    profile.WriteString("Sharing", "PrintServicePage", "https://print.test/order");
    const KVSharingPages pages = KVSharingPages::FromProfile(profile);
    EXPECT_EQ(pages.Address(0), u"https://share.test:8443/Customer/ManagerTours.aspx");
    EXPECT_EQ(pages.Address(3), u"https://share.test:8443/Customer/Facebook/Common/FBInstallOstrand.aspx");
    EXPECT_EQ(pages.Address(4), u"https://print.test/order");
    EXPECT_TRUE(pages.Address(1).IsEmpty());
    EXPECT_TRUE(pages.Address(5).IsEmpty());
    EXPECT_TRUE(pages.Address(-1).IsEmpty());
}

} // namespace
