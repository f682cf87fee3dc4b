// Login, the request's form on the wire, metadata and logout against the RETS test server.
#include <gtest/gtest.h>

#include "tests/listing/RetsServerTest.h"

namespace kvtest {
namespace {

using kvrets::RetsException;
using kvrets::RetsSession;

class RetsSessionTest : public RetsServerTest {};

TEST_F(RetsSessionTest, DigestLoginSearchAndLogout)
{
    auto session = LoggedIn();
    ASSERT_TRUE(session->IsLoggedIn());

    kvrets::SearchResultSet result = session->Search(ListingSearch("L100"));
    ASSERT_TRUE(result.HasNext());
    EXPECT_EQ(result.GetString("ListingID"), "L100");
    EXPECT_EQ(result.GetString("ListPrice"), "250000");
    EXPECT_EQ(result.GetString("StreetDirPrefix"), "");
    EXPECT_EQ(result.GetString("PublicNotes"), "Sunny caf\u00e9 & garden <3");
    try {
        result.GetString("Garage");
        ADD_FAILURE() << "a missing column was read";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Usage);
    }
    EXPECT_FALSE(result.HasNext());
    EXPECT_THROW(result.GetString("ListingID"), RetsException);

    // The session cookie carried the login to the search; after logout it is gone.
    EXPECT_TRUE(session->Logout());
    EXPECT_FALSE(session->IsLoggedIn());
    EXPECT_THROW(session->Search(ListingSearch("L100")), RetsException);
}

TEST_F(RetsSessionTest, RequestsCarryRetsHeadersAndEncodedParameters)
{
    auto session = LoggedIn();
    // A raw query (not built from checked values) shows that every byte is URL-encoded.
    kvrets::SearchRequest request("Property", "RES", "(ListingID=ECHO),(City=Saint Paul & Co+1%/?#=)");
    request.SetStandardNames(true);
    request.SetFormat(kvrets::SearchRequest::Format::Compact);
    request.SetCountType(kvrets::SearchRequest::CountType::CountAndResults);
    request.SetLimit(5);
    kvrets::SearchResultSet echo = session->Search(request);
    ASSERT_TRUE(echo.HasNext());
    EXPECT_EQ(echo.GetString("Query"), "(ListingID=ECHO),(City=Saint Paul & Co+1%/?#=)");
    EXPECT_EQ(echo.GetString("SearchType"), "Property");
    EXPECT_EQ(echo.GetString("Class"), "RES");
    EXPECT_EQ(echo.GetString("QueryType"), "DMQL2");
    EXPECT_EQ(echo.GetString("Format"), "COMPACT");
    EXPECT_EQ(echo.GetString("StandardNames"), "1");
    EXPECT_EQ(echo.GetString("Count"), "1");
    EXPECT_EQ(echo.GetString("Limit"), "5");
    EXPECT_EQ(echo.GetString("Header.RETS-Version"), "RETS/1.7.2");
    EXPECT_EQ(echo.GetString("Header.User-Agent"), "listing-tests/1.0");
    EXPECT_EQ(echo.GetString("Auth"), "Digest");

    kvrets::SearchResultSet defaults = session->Search(ListingSearch("ECHO"));
    ASSERT_TRUE(defaults.HasNext());
    EXPECT_EQ(defaults.GetString("Format"), "COMPACT-DECODED");
    EXPECT_EQ(defaults.GetString("Count"), "0");
    EXPECT_THROW(defaults.GetString("Limit"), RetsException);
}

TEST_F(RetsSessionTest, WrongPasswordIsAFailedLoginNotAnError)
{
    RetsSession session(Server().Url("/rets/login"), Server().Options());
    EXPECT_FALSE(session.Login(RetsTestServer::kUser, "wrong"));
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_FALSE(session.Logout());
    try {
        session.Search(ListingSearch("L100"));
        ADD_FAILURE() << "searched without a login";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Usage);
    }
}

TEST_F(RetsSessionTest, LoginErrorsAreReported)
{
    const struct {
        const char* path;
        RetsException::Kind kind;
        int code;
    } cases[] = {
        {"/refuse/login", RetsException::Kind::Reply, 20036},
        {"/broken/login", RetsException::Kind::Parse, 0},
        {"/nowhere/login", RetsException::Kind::Http, 404},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        RetsSession session(Server().Url(item.path), Server().Options());
        try {
            session.Login(RetsTestServer::kUser, RetsTestServer::kPassword);
            ADD_FAILURE() << "login succeeded";
        } catch (const RetsException& error) {
            EXPECT_EQ(error.GetKind(), item.kind) << error.GetFullReport();
            EXPECT_EQ(error.GetCode(), item.code);
            EXPECT_NE(error.GetFullReport().find("Login at http://127.0.0.1:"), std::string::npos);
        }
        EXPECT_FALSE(session.IsLoggedIn());
    }
}

TEST_F(RetsSessionTest, BasicIsRefusedOverPlainHttpUnlessAllowed)
{
    RetsSession refusing(Server().Url("/basic/login"), Server().Options());
    try {
        refusing.Login(RetsTestServer::kUser, RetsTestServer::kPassword);
        ADD_FAILURE() << "logged in with Basic over http";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Auth);
        EXPECT_NE(error.GetMessage().find("https"), std::string::npos);
    }

    kvrets::SessionOptions options = Server().Options();
    options.allowBasicOverHttp = true;
    RetsSession allowed(Server().Url("/basic/login"), options);
    ASSERT_TRUE(allowed.Login(RetsTestServer::kUser, RetsTestServer::kPassword));
    kvrets::SearchResultSet echo = allowed.Search(ListingSearch("ECHO"));
    ASSERT_TRUE(echo.HasNext());
    EXPECT_EQ(echo.GetString("Auth"), "Basic");
}

TEST_F(RetsSessionTest, AbsoluteCapabilityAddressesAreUsed)
{
    auto session = LoggedIn("/absolute/login");
    kvrets::SearchResultSet result = session->Search(ListingSearch("L100"));
    EXPECT_TRUE(result.HasNext());
}

TEST_F(RetsSessionTest, MetadataTellsWhetherTheResourceExists)
{
    auto session = LoggedIn();
    const kvrets::MetadataResource* property = session->GetMetadata().GetResource("Property");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetStandardName(), "Property");
    EXPECT_EQ(session->GetMetadata().GetResources().size(), 3u);

    auto without = LoggedIn("/noprop/login");
    EXPECT_EQ(without->GetMetadata().GetResource("Property"), nullptr);
    EXPECT_NE(without->GetMetadata().GetResource("Agent"), nullptr);
}

TEST_F(RetsSessionTest, UnreachableServerIsATransportError)
{
    RetsSession session("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/rets/login",
                        Server().Options());
    try {
        session.Login(RetsTestServer::kUser, RetsTestServer::kPassword);
        ADD_FAILURE() << "logged in to nothing";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Transport);
    }
}

class RetsTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ClearProxyEnvironment();
        s_server = std::make_unique<RetsTestServer>(RetsTestServer::Transport::Https);
    }
    static void TearDownTestSuite() { s_server.reset(); }
    static inline std::unique_ptr<RetsTestServer> s_server;
};

TEST_F(RetsTlsTest, BasicIsUsedOverVerifiedTls)
{
    RetsSession session(s_server->Url("/basic/login"), s_server->Options());
    ASSERT_TRUE(session.Login(RetsTestServer::kUser, RetsTestServer::kPassword));
    kvrets::SearchResultSet echo = session.Search(ListingSearch("ECHO"));
    ASSERT_TRUE(echo.HasNext());
    EXPECT_EQ(echo.GetString("Auth"), "Basic");
    EXPECT_TRUE(session.Logout());
}

TEST_F(RetsTlsTest, CertificateFromAnUnknownCaIsRefused)
{
    kvrets::SessionOptions options = s_server->Options();
    options.caFile.clear();  // the system's CA store does not know the test CA
    RetsSession session(s_server->Url("/rets/login"), options);
    try {
        session.Login(RetsTestServer::kUser, RetsTestServer::kPassword);
        ADD_FAILURE() << "an unverified server was accepted";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Transport);
        EXPECT_NE(error.GetMessage().find("certificate"), std::string::npos) << error.GetFullReport();
    }
}

} // namespace
} // namespace kvtest
