// Query values: only id characters reach a DMQL2 query.
#include <gtest/gtest.h>

#include "listing/rets/DmqlQuery.h"
#include "listing/rets/GetObjectRequest.h"
#include "listing/rets/RetsException.h"

namespace {

using kvrets::RetsException;

TEST(DmqlQueryTest, FormatsIdValuesIntoThePattern)
{
    EXPECT_EQ(kvrets::FormatQuery("(ListingID=%s),(AgentID=%s)", {"ML-81234_a.1", "A1"}),
              "(ListingID=ML-81234_a.1),(AgentID=A1)");
}

TEST(DmqlQueryTest, RefusesValuesThatWouldChangeTheQuery)
{
    const char* const refused[] = {
        "",                  // an empty value matches differently on many servers
        "L1),(AgentID=*",    // closes the condition and adds another
        "L1,L2",             // a list widens the match
        "L*", "L?",          // wildcards
        "L 1", "L|1", "~L1", "\"L1\"", "L1)", "(L1", "L=1", "L+1", "L\n1",
        "\xC3\x84" "1",      // non-ASCII letters
    };
    for (const char* value : refused) {
        SCOPED_TRACE(value);
        try {
            kvrets::FormatQuery("(ListingID=%s),(AgentID=%s)", {value, "A1"});
            ADD_FAILURE() << "accepted";
        } catch (const RetsException& error) {
            EXPECT_EQ(error.GetKind(), RetsException::Kind::Value);
            EXPECT_EQ(error.GetMessage().find('\n'), std::string::npos) << "control bytes are not shown";
        }
    }
}

TEST(DmqlQueryTest, PatternAndValuesMustAgree)
{
    EXPECT_THROW(kvrets::FormatQuery("(ListingID=%s),(AgentID=%s)", {"L1"}), RetsException);
    EXPECT_THROW(kvrets::FormatQuery("(ListingID=%s)", {"L1", "A1"}), RetsException);
}

TEST(DmqlQueryTest, ObjectEntityIsCheckedLikeAQueryValue)
{
    kvrets::GetObjectRequest request("Property", "Photo");
    EXPECT_THROW(request.AddAllObjects("L1:*,L2"), RetsException);
    EXPECT_TRUE(request.IsEmpty());
    request.AddAllObjects("L1");
    request.AddAllObjects("L2");
    const auto parameters = request.GetParameters();
    EXPECT_EQ(parameters[2].first, "ID");
    EXPECT_EQ(parameters[2].second, "L1:*,L2:*");
}

} // namespace
