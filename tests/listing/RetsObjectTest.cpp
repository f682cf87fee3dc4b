// GetObject replies: multipart photos, a single object, none, and broken replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/listing/RetsServerTest.h"

namespace kvtest {
namespace {

using kvrets::RetsException;
using namespace std::string_literals;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class RetsObjectTest : public RetsServerTest {
protected:
    static kvrets::GetObjectResponse Photos(kvrets::RetsSession& session, const std::string& entity)
    {
        kvrets::GetObjectRequest request("Property", "Photo");
        request.AddAllObjects(entity);
        return session.GetObject(request);
    }
};

TEST_F(RetsObjectTest, PhotosOfTheFoundListingArriveInOrder)
{
    auto session = LoggedIn();
    kvrets::SearchResultSet result = session->Search(ListingSearch("L100"));
    ASSERT_TRUE(result.HasNext());
    ASSERT_NE(session->GetMetadata().GetResource("Property"), nullptr);
    kvrets::GetObjectResponse photos = Photos(*session, result.GetString("ListingID"));

    const struct {
        int id;
        const char* type;
        const char* description;
        std::string data;
    } expected[] = {
        {1, "image/jpeg", "Front view", "\xff\xd8\xff\xe0photo-one\r\n--not-the-boundary\r\n\x00\xff\xd9"s},
        {2, "image/jpeg", "Fa\u00e7ade", "\xff\xd8photo-two\n\n\xff\xd9"},  // sent in Latin-1
        {3, "image/png", "Garden \u2013 east", "\x89PNG\r\n\x1a\nphoto-three"},
    };
    for (const auto& photo : expected) {
        SCOPED_TRACE(photo.id);
        kvrets::ObjectDescriptor* object = photos.GetNextObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjectId(), photo.id);
        EXPECT_EQ(object->GetContentId(), "L100");
        EXPECT_EQ(object->GetContentType(), photo.type);
        EXPECT_EQ(object->GetDescription(), photo.description);
        EXPECT_EQ(object->GetData(), Bytes(photo.data));
    }
    EXPECT_EQ(photos.GetNextObject(), nullptr);
    EXPECT_TRUE(session->Logout());
}

TEST_F(RetsObjectTest, SingleObjectNoObjectAndErrorParts)
{
    auto session = LoggedIn();

    kvrets::GetObjectResponse single = Photos(*session, "SINGLE");
    kvrets::ObjectDescriptor* object = single.GetNextObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetObjectId(), 7);
    EXPECT_EQ(object->GetContentId(), "SINGLE");
    EXPECT_EQ(object->GetContentType(), "image/png");
    EXPECT_EQ(object->GetDescription(), "Only one");
    EXPECT_EQ(object->GetData(), Bytes("\x89PNG single"));
    EXPECT_EQ(single.GetNextObject(), nullptr);

    EXPECT_EQ(Photos(*session, "NOPHOTOS").GetObjectCount(), 0u);

    // A part that is a RETS error reply stands for a missing object.
    kvrets::GetObjectResponse mixed = Photos(*session, "MIXED");
    ASSERT_EQ(mixed.GetObjectCount(), 2u);
    EXPECT_EQ(mixed.GetNextObject()->GetObjectId(), 1);
    EXPECT_EQ(mixed.GetNextObject()->GetObjectId(), 3);
}

TEST_F(RetsObjectTest, BrokenObjectRepliesGiveClearErrors)
{
    const struct {
        const char* entity;
        RetsException::Kind kind;
    } cases[] = {
        {"PUNCLOSED", RetsException::Kind::Parse},
        {"PBADID", RetsException::Kind::Parse},
        {"PHUGE", RetsException::Kind::Limit},
        {"PDROP", RetsException::Kind::Transport},
        {"PERROR", RetsException::Kind::Reply},
    };
    auto session = LoggedIn();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.entity);
        try {
            Photos(*session, item.entity);
            ADD_FAILURE() << "the reply was accepted";
        } catch (const RetsException& error) {
            EXPECT_EQ(error.GetKind(), item.kind) << error.GetFullReport();
            EXPECT_NE(error.GetWhere().find("GetObject"), std::string::npos);
        }
    }
}

} // namespace
} // namespace kvtest
