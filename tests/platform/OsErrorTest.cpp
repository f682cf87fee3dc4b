// errno values reach the file layer in the numbering its cause table expects.
#include "platform/system/OsError.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(OsError, MapsErrnoToSystemErrors)
{
    struct Case { int errnoValue; int expected; };
    const Case cases[] = {
        {0, 0}, {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EBADF, 6},
        {EBUSY, 32}, {ENOSPC, 112}, {ESPIPE, 25}, {EIO, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvp::SystemErrorFromErrno(c.errnoValue), c.expected) << c.errnoValue;
}
