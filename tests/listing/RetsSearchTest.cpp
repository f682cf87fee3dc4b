// Search replies: records, none, character sets, and every way a reply can be broken.
#include <gtest/gtest.h>

#include "tests/listing/RetsServerTest.h"

namespace kvtest {
namespace {

using kvrets::RetsException;

class RetsSearchTest : public RetsServerTest {};

TEST_F(RetsSearchTest, NoRecordsFoundIsAnEmptyResult)
{
    auto session = LoggedIn();
    kvrets::SearchResultSet result = session->Search(ListingSearch("L100", "SOMEONE-ELSE"));
    EXPECT_FALSE(result.HasNext());
    EXPECT_EQ(result.GetCount(), -1);
    EXPECT_THROW(result.GetString("ListingID"), RetsException);
}

TEST_F(RetsSearchTest, RowsCountAndDelimiterOfTheReply)
{
    auto session = LoggedIn();
    kvrets::SearchResultSet rows = session->Search(ListingSearch("MULTI"));
    EXPECT_EQ(rows.GetCount(), 2);
    ASSERT_TRUE(rows.HasNext());
    EXPECT_EQ(rows.GetString("ListingID"), "M1");
    EXPECT_EQ(rows.GetString("Beds"), "2");
    ASSERT_TRUE(rows.HasNext());
    EXPECT_EQ(rows.GetString("ListingID"), "M2");
    EXPECT_EQ(rows.GetString("Beds"), "");
    EXPECT_FALSE(rows.HasNext());

    kvrets::SearchResultSet countOnly = session->Search(ListingSearch("COUNTONLY"));
    EXPECT_EQ(countOnly.GetCount(), 17);
    EXPECT_FALSE(countOnly.HasNext());
}

TEST_F(RetsSearchTest, TextArrivesAsUtf8WhateverTheServerSent)
{
    const struct {
        const char* listing;
        const char* column;
        const char* expected;
    } cases[] = {
        {"L300", "City", "Montr\u00e9al"},                              // declared ISO-8859-1
        {"L301", "PublicNotes", "\u201cQuoted\u201d \u20ac" "5"},       // undeclared Windows-1252
        {"L302", "City", "Z\u00fcrich"},                                // charset of the Content-Type
    };
    auto session = LoggedIn();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.listing);
        kvrets::SearchResultSet result = session->Search(ListingSearch(item.listing));
        ASSERT_TRUE(result.HasNext());
        EXPECT_EQ(result.GetString(item.column), item.expected);
    }
}

TEST_F(RetsSearchTest, ReportsLeaveOutPasswordAndSessionId)
{
    auto session = LoggedIn();
    try {
        session->Search(ListingSearch("ERROR"));
        ADD_FAILURE() << "an error reply was accepted";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), RetsException::Kind::Reply);
        EXPECT_EQ(error.GetCode(), 20203);
        const std::string report = error.GetFullReport();
        EXPECT_NE(report.find("Bad query for session [redacted] (password [redacted])"), std::string::npos)
            << report;
        EXPECT_EQ(report.find(RetsTestServer::kPassword), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find(RetsTestServer::kPassword), std::string::npos);
    }
}

struct FailureCase {
    const char* listing;
    RetsException::Kind kind;
    const char* message;  // a part of the message
};

void PrintTo(const FailureCase& item, std::ostream* out)
{
    *out << item.listing;
}

class RetsSearchFailureTest : public RetsServerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RetsSearchFailureTest, BrokenReplyGivesAClearError)
{
    const FailureCase& item = GetParam();
    kvrets::SessionOptions options = Server().Options();
    options.requestTimeout = std::chrono::milliseconds(1000);
    kvrets::RetsSession session(Server().Url("/rets/login"), options);
    ASSERT_TRUE(session.Login(RetsTestServer::kUser, RetsTestServer::kPassword));
    try {
        session.Search(ListingSearch(item.listing));
        ADD_FAILURE() << "the reply was accepted";
    } catch (const RetsException& error) {
        EXPECT_EQ(error.GetKind(), item.kind) << error.GetFullReport();
        EXPECT_NE(error.GetMessage().find(item.message), std::string::npos) << error.GetFullReport();
        EXPECT_EQ(error.GetWhere().rfind("Search at http://127.0.0.1:", 0), 0u) << error.GetWhere();
    }
    // The session stays usable after a broken reply.
    EXPECT_TRUE(session.Search(ListingSearch("L100")).HasNext());
}

using Kind = RetsException::Kind;
INSTANTIATE_TEST_SUITE_P(
    Replies, RetsSearchFailureTest,
    ::testing::Values(FailureCase{"MALFORMED", Kind::Parse, "not well-formed"},
                      FailureCase{"CUTXML", Kind::Parse, "not well-formed"},
                      FailureCase{"BADROW", Kind::Parse, "has 1 fields for 2 columns"},
                      FailureCase{"UNFRAMED", Kind::Parse, "COLUMNS are not framed"},
                      FailureCase{"NOCOLUMNS", Kind::Parse, "DATA before its COLUMNS"},
                      FailureCase{"BADDELIM", Kind::Parse, "DELIMITER"},
                      FailureCase{"NOCODE", Kind::Parse, "ReplyCode"},
                      FailureCase{"NOTRETS", Kind::Parse, "not a RETS reply"},
                      FailureCase{"ENTITY", Kind::Parse, "entities"},
                      FailureCase{"DEEP", Kind::Parse, "too deeply"},
                      FailureCase{"HTTP500", Kind::Http, "500"},
                      FailureCase{"HTTP500RETS", Kind::Reply, "20050"},
                      FailureCase{"HUGE", Kind::Limit, "larger than"},
                      FailureCase{"HEADERS", Kind::Limit, "headers are larger"},
                      FailureCase{"TRUNCATED", Kind::Transport, "before the whole reply"},
                      FailureCase{"DROP", Kind::Transport, "without a reply"},
                      FailureCase{"STALL", Kind::Transport, "in time"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.listing); });

} // namespace
} // namespace kvtest
