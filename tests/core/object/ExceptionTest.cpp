// Exceptions thrown by pointer, their causes and their release.
#include "core/object/KVException.h"

#include <gtest/gtest.h>

TEST(Exceptions, StaticMemoryExceptionSurvivesDelete)
{
    for (int round = 0; round < 2; ++round) {
        try {
            ThrowMemoryException();
        } catch (KVException* e) {
            KVCaughtException guard(e);
            EXPECT_EQ(e, GetMemoryException());
            EXPECT_TRUE(e->IsKindOf(KV_RUNTIME_CLASS(KVMemoryException)));
            char16_t text[8] = {u'x'};
            EXPECT_FALSE(e->GetErrorMessage(text, 8));
            EXPECT_EQ(text[0], 0);
        }
    }
}

TEST(Exceptions, DefaultFileExceptionHasNoCause)
{
    KVFileException e;
    EXPECT_EQ(e.m_cause, 0);
    EXPECT_EQ(e.m_osError, -1);
    EXPECT_TRUE(e.m_fileName.IsEmpty());
}

TEST(Exceptions, FileExceptionCarriesCauseErrorAndPath)
{
    try {
        ThrowFileException(KVFileException::badSeek, 25, KVString(u"/tmp/a.kvos"));
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* fileError = dynamic_cast<KVFileException*>(e);
        ASSERT_NE(fileError, nullptr);
        EXPECT_EQ(fileError->m_cause, 9);
        EXPECT_EQ(fileError->m_osError, 25);
        EXPECT_TRUE(fileError->m_fileName == u"/tmp/a.kvos");
        unsigned helpId = 0;
        EXPECT_TRUE(e->GetErrorMessage(nullptr, 0, &helpId));
        EXPECT_EQ(helpId, 9u);
    }
}

TEST(Exceptions, ArchiveExceptionCarriesItsCause)
{
    try {
        ThrowArchiveException(KVArchiveException::badSchema);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        auto* archiveError = dynamic_cast<KVArchiveException*>(e);
        ASSERT_NE(archiveError, nullptr);
        EXPECT_EQ(archiveError->m_cause, 8);
    }
}

TEST(Exceptions, CauseFromOsErrorFollowsTheTable)
{
    struct Case { int osError; int cause; };
    const Case cases[] = {
        {0, 0}, {2, 2}, {107, 2}, {3, 3}, {267, 3}, {4, 4}, {5, 5}, {999, 5}, {11, 6}, {16, 7},
        {62, 8}, {25, 9}, {23, 10}, {997, 10}, {32, 11}, {33, 12}, {112, 13}, {38, 23}, {1, 1},
        {31, 1}, {12345, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVFileException::CauseFromOsError(c.osError), c.cause) << c.osError;
}
