// The listing and photo fetches of the property form against the RETS test server on 127.0.0.1.
#include <QLineEdit>
#include <QRegularExpression>

#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/base/KVAssetCodes.h"
#include "listing/ui/KVAppREPhotoPalette.h"
#include "listing/ui/KVAppREPropertyInfoView.h"
#include "tests/listing/RetsTestServer.h"
#include "tests/listing/ui/ListingFormFixture.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace KVAppREFields;
using kvtest::RetsTestServer;

class ListingFetchTest : public kvtest::ListingFormTest {
protected:
    static void SetUpTestSuite()
    {
        kvtest::ClearProxyEnvironment();
        s_server = std::make_unique<RetsTestServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        ListingFormTest::SetUp();
        MakeTheme();
        m_form = std::make_unique<KVAppREPropertyInfoView>();
        m_form->SetSessionOptions(s_server->Options());
        m_form->SetPriceLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        m_form->SetDocumentData(m_presentation.get(), m_theme.get());
        m_form->LoadFields();
        Login("/rets/login", RetsTestServer::kPassword, "L400");
    }
    void TearDown() override
    {
        m_form.reset();
        ListingFormTest::TearDown();
    }

    void Login(const char* path, const char* password, const char* listing, const char* agent = "A1")
    {
        m_form->SetControlText(1076, KVString::FromUtf8(s_server->Url(path)));
        m_form->SetControlText(1078, KVString::FromUtf8(RetsTestServer::kUser));
        m_form->SetControlText(1080, KVString::FromUtf8(password));
        m_form->SetControlText(1092, KVString::FromUtf8(agent));
        m_form->SetControlText(1071, KVString::FromUtf8(listing));
    }
    std::string Field(int index) const { return m_form->GetListingText(index).ToUtf8(); }
    std::vector<std::string> PhotoNames() const
    {
        std::vector<std::string> names;
        KVOAssetList& photos = m_form->GetPhotoList()->GetChildren();
        for (KVPOSITION pos = photos.GetHeadPosition(); pos;)
            names.push_back(photos.GetNextAsset(pos)->GetName().ToUtf8());
        return names;
    }

    static inline std::unique_ptr<RetsTestServer> s_server;
    std::unique_ptr<KVAppREPropertyInfoView> m_form;
};

TEST_F(ListingFetchTest, AListingFillsEveryFetchedField)
{
    m_form->SetControlText(1068, KVString(u"My title"));
    m_form->ClearFlags();
    m_form->OnRetrieveListing();
    EXPECT_TRUE(m_messages.empty()) << m_messages.front().toStdString();
    EXPECT_EQ(Field(kPrice), "$250,000");
    EXPECT_EQ(Field(kBedrooms), "4");
    EXPECT_EQ(Field(kBathrooms), "2.5");
    EXPECT_EQ(Field(kDescription), "Harbour view\u2014quiet street");
    EXPECT_EQ(Field(kAddress), "7 N Quay Road, Portsmouth, NH 03801");
    EXPECT_EQ(Field(kType), "Condominium");
    EXPECT_EQ(Field(kArea), "Old Harbour");
    EXPECT_EQ(Field(kSchool), "District 9");
    EXPECT_EQ(Field(kYearBuilt), "1925");
    EXPECT_EQ(Field(kLivingArea), "1850");
    EXPECT_EQ(Field(kGarage), "1");
    EXPECT_EQ(Field(kTitle), "My title") << "the title is not fetched";
    EXPECT_EQ(static_cast<QLineEdit*>(m_form->GetControl(1070))->text().toStdString(), Field(kAddress));
    EXPECT_TRUE(m_form->GetFieldsChanged());
    EXPECT_EQ(m_form->GetStatusText(), QString());
    EXPECT_TRUE(m_presentation->GetProperty(5).m_value.IsEmpty()) << "only an apply changes the tour";
}

TEST_F(ListingFetchTest, MissingColumnsLeaveFilledFieldsAndMarkEmptyOnes)
{
    Login("/rets/login", RetsTestServer::kPassword, "L100");
    m_form->SetControlText(1086, KVString(u"3"));  // Garage: the server has no such column
    m_form->SetControlText(1072, KVString());      // Type: neither
    m_form->OnRetrieveListing();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Field(kAddress), "12  Elm Street, Springfield, IL 62701") << "an empty prefix keeps its blank";
    EXPECT_EQ(Field(kGarage), "3");
    EXPECT_EQ(Field(kType), "<Not Available>");
    EXPECT_EQ(Field(kDescription), "Sunny caf\u00e9 & garden <3");
}

TEST_F(ListingFetchTest, FailuresAreReportedWithoutCredentialsOrSessionIds)
{
    struct Case {
        const char* path;
        const char* password;
        const char* listing;
        const char* agent;
        uint32_t message;
        const char* mention;
    };
    const Case cases[] = {
        {"/rets/login", RetsTestServer::kPassword, "L999", "A1", 20120, "could not be located"},
        {"/rets/login", "wrong", "L400", "A1", 20121, "login to the server"},
        {"/rets/login", RetsTestServer::kPassword, "L400", "", 20123, "are empty"},
        {"/basic/login", RetsTestServer::kPassword, "L400", "A1", 20122, "RetsAuthException"},
        {"/rets/login", RetsTestServer::kPassword, "ERROR", "A1", 20122, "20203"},
        {"/rets/login", RetsTestServer::kPassword, "L400),(AgentID=*", "A1", 20122, "may hold only"},
    };
    const QRegularExpression sessionId(QStringLiteral("[0-9a-f]{24}"));
    for (const Case& c : cases) {
        m_messages.clear();
        m_form->SetControlText(1075, KVString(u"unchanged"));
        Login(c.path, c.password, c.listing, c.agent);
        m_form->OnRetrieveListing();
        ASSERT_EQ(m_messages.size(), 1u) << c.listing << " " << c.path;
        const QString& text = m_messages[0];
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.mention))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << text.toStdString();
        EXPECT_FALSE(text.contains(sessionId)) << text.toStdString();
        EXPECT_EQ(Field(kPrice), "unchanged") << c.listing;
    }
}

TEST_F(ListingFetchTest, PhotosAreFittedMarkedAndThoseThatDoNotDecodeAreReported)
{
    m_form->OnRetrievePhotos();
    EXPECT_EQ(PhotoNames(), (std::vector<std::string>{"IDXPhoto01", "IDXPhoto03"}));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("IDXPhoto02"))) << m_messages[0].toStdString();
    EXPECT_TRUE(m_form->GetPhotosFetched());
    KVOAssetList& photos = m_form->GetPhotoList()->GetChildren();
    for (KVPOSITION pos = photos.GetHeadPosition(); pos;) {
        KVOAsset* photo = photos.GetNextAsset(pos);
        EXPECT_NE(photo->GetFlags() & KVAppREPropertyInfoView::kImportMark, 0u);
        EXPECT_EQ(photo->GetThumbnail().GetWidth(), 300);  // the 300 x 200 pixel default container
        EXPECT_EQ(photo->GetThumbnail().GetHeight(), 200);
    }
    EXPECT_EQ(photos.GetAssetAt(photos.GetHeadPosition())->GetDataKey(), KVString(u"Front"));
    EXPECT_EQ(m_form->GetPalette()->count(), 2);

    m_messages.clear();
    m_form->OnRetrievePhotos();
    EXPECT_EQ(PhotoNames(), (std::vector<std::string>{"IDXPhoto01", "IDXPhoto03"})) << "replaced, not added";
}

TEST_F(ListingFetchTest, AnApplyImportsFetchedPhotosOnce)
{
    m_form->OnRetrievePhotos();
    EXPECT_TRUE(m_form->ApplyChanges());
    KVOAsset* folder = PhotoFolder();
    ASSERT_EQ(folder->GetChildren().GetCount(), 2);
    KVOAsset* first = folder->GetChildren().GetAssetAt(folder->GetChildren().GetHeadPosition());
    EXPECT_EQ(first->GetName(), KVString(u"IDXPhoto01"));
    EXPECT_EQ(first->GetDataKey(), KVString(u"Front"));
    m_form->ClearFlags();
    EXPECT_FALSE(m_form->ApplyChanges());
    EXPECT_EQ(folder->GetChildren().GetCount(), 2);
}

TEST_F(ListingFetchTest, AServerWithoutPropertyResourceEndsThePhotoFetchSilently)
{
    Login("/noprop/login", RetsTestServer::kPassword, "L400");
    m_form->OnRetrievePhotos();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(PhotoNames().empty());
    EXPECT_FALSE(m_form->GetPhotosFetched());
}

} // namespace
