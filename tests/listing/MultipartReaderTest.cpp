// Splitting multipart bodies: boundaries only where a whole delimiter line stands.
#include <gtest/gtest.h>

#include <string>

#include "listing/rets/MultipartReader.h"
#include "listing/rets/RetsException.h"

namespace {

using kvrets::MultipartReader;
using kvrets::RetsException;

TEST(MultipartReaderTest, SplitsPartsAndKeepsBoundaryLikeData)
{
    const std::string body =
        "preamble\r\n"
        "--b1\r\nObject-ID: 1\r\n\r\nfirst\r\n--b1x not a boundary\r\n"
        "--b1  \r\nObject-ID: 2\r\nContent-Description: two\r\n  lines\r\n\r\n\r\n"
        "--b1\nObject-ID: 3\n\nbare LF\n"
        "--b1--\r\nepilogue";
    const auto parts = MultipartReader::Split(body, "b1", "GetObject");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].headers.Get("object-id"), "1");
    EXPECT_EQ(parts[0].body, "first\r\n--b1x not a boundary");
    EXPECT_EQ(parts[1].headers.Get("Content-Description"), "two lines");
    EXPECT_EQ(parts[1].body, "");
    EXPECT_EQ(parts[2].body, "bare LF");
}

TEST(MultipartReaderTest, BrokenBodiesAreRefused)
{
    const struct {
        const char* body;
        const char* boundary;
    } broken[] = {
        {"--b1\r\nObject-ID: 1\r\n\r\ndata", "b1"},             // no closing boundary
        {"--b1\r\nObject-ID: 1\r\n\r\ndata\r\n--b1\r\n", "b1"},  // ends after a delimiter
        {"--b1\r\nObject-ID: 1\r\n", "b1"},                      // ends inside the headers
        {"--b1\r\nno colon here\r\n\r\ndata\r\n--b1--", "b1"},  // a header line that is none
        {"no delimiter at all", "b1"},
        {"--\r\n\r\n--", ""},                                    // no boundary given
    };
    for (const auto& item : broken) {
        SCOPED_TRACE(item.body);
        try {
            MultipartReader::Split(item.body, item.boundary, "GetObject");
            ADD_FAILURE() << "accepted";
        } catch (const RetsException& error) {
            EXPECT_EQ(error.GetKind(), RetsException::Kind::Parse);
        }
    }
}

} // namespace
