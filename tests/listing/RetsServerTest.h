// Fixture for tests that talk to the RETS test server: one server per suite, sessions on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "listing/rets/DmqlQuery.h"
#include "listing/rets/RetsSession.h"
#include "tests/listing/RetsTestServer.h"

namespace kvtest {

// The search the listing fetch makes.
inline kvrets::SearchRequest ListingSearch(const std::string& listingId, const std::string& agentId = "A1")
{
    kvrets::SearchRequest request("Property", "RES",
                                  kvrets::FormatQuery("(ListingID=%s),(AgentID=%s)", {listingId, agentId}));
    request.SetStandardNames(true);
    return request;
}

class RetsServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ClearProxyEnvironment();
        s_server = std::make_unique<RetsTestServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    static RetsTestServer& Server() { return *s_server; }

    static std::unique_ptr<kvrets::RetsSession> LoggedIn(const std::string& path = "/rets/login")
    {
        auto session = std::make_unique<kvrets::RetsSession>(Server().Url(path), Server().Options());
        EXPECT_TRUE(session->Login(RetsTestServer::kUser, RetsTestServer::kPassword));
        return session;
    }

    static inline std::unique_ptr<RetsTestServer> s_server;
};

} // namespace kvtest
