// Relative and absolute stored paths, and the conversion to and from file-system paths.
#include <gtest/gtest.h>

#include "core/util/KVStoredPath.h"

namespace {

TEST(KVStoredPath, MakeRelativePath)
{
    struct Case {
        const char16_t* base;
        const char16_t* path;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"C:\\Docs\\Tour\\", u"C:\\Docs\\Tour\\media\\a.jpg", u".\\media\\a.jpg"},
        {u"C:\\Docs\\Tour\\", u"C:\\Docs\\Pics\\a.jpg", u"..\\Pics\\a.jpg"},
        {u"C:\\Docs\\Tour\\", u"D:\\Docs\\Tour\\a.jpg", u"D:\\Docs\\Tour\\a.jpg"},
        // Case is ignored in the comparison and kept in the result.
        {u"c:\\DOCS\\tour\\", u"C:\\Docs\\Tour\\Media\\A.jpg", u".\\Media\\A.jpg"},
        // Without a trailing backslash the rest keeps its leading one.
        {u"C:\\Docs\\Tour", u"C:\\Docs\\Tour\\a.jpg", u".\\\\a.jpg"},
        {u"C:\\Docs\\Tour", u"C:\\Docs\\Tourism\\a.jpg", u"..\\Tourism\\a.jpg"},
        {u"C:\\A\\B\\C\\", u"C:\\A\\X\\y.png", u"..\\..\\X\\y.png"},
        {u"C:\\A\\C", u"C:\\AB\\C", u"..\\..\\AB\\C"},
        {u"C:\\", u"C:\\a.jpg", u".\\a.jpg"},
        {u"", u"C:\\a.jpg", u"C:\\a.jpg"},
        {u"C:\\Docs", u"", u""},
        {u"C:\\Docs", u"C", u"..\\C"},
        {u"Z:\\home\\u\\show\\", u"Z:\\home\\u\\media\\b.mp3", u"..\\media\\b.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.path), c.expected) << KVString(c.base).ToUtf8() << " + " << KVString(c.path).ToUtf8();
}

TEST(KVStoredPath, MakeAbsolutePath)
{
    struct Case {
        const char16_t* base;
        const char16_t* relative;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"C:\\Docs\\Tour\\", u".\\media\\a.jpg", u"C:\\Docs\\Tour\\media\\a.jpg"},
        {u"C:\\Docs\\Tour", u"..\\Pics\\a.jpg", u"C:\\Docs\\Pics\\a.jpg"},
        {u"C:\\Docs\\Tour", u"..\\..\\..\\a.jpg", u""},
        {u"C:\\Docs\\Tour", u"..\\.\\..\\a.jpg", u"C:\\a.jpg"},
        {u"C:\\Docs\\Tour", u"a.jpg", u"C:\\Docs\\Tour\\a.jpg"},
        {u"C:\\Docs\\Tour", u"D:\\a.jpg", u"D:\\a.jpg"},
        {u"C:\\Docs\\Tour", u"\\\\server\\a.jpg", u"\\\\server\\a.jpg"},
        {u"C:\\Docs", u"", u"C:\\Docs"},
        {u"", u".\\a.jpg", u".\\a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAbsolutePath(c.base, c.relative), c.expected) << KVString(c.relative).ToUtf8();

    // A relative path made from a path resolves back to it.
    const KVString base(u"Z:\\home\\u\\shows\\tour");
    const KVString path(u"Z:\\home\\u\\media\\clips\\a.flv");
    EXPECT_EQ(MakeAbsolutePath(base, MakeRelativePath(base, path)), path);
    EXPECT_EQ(AddBackslash(u"C:\\Docs"), u"C:\\Docs\\");
}

TEST(KVStoredPath, NativeAndStoredForms)
{
    struct Case {
        const char* native;
        const char16_t* stored;
    };
    const Case cases[] = {
        {"/home/u/Show \xC3\xA9/a.jpg", u"Z:\\home\\u\\Show \u00E9\\a.jpg"},
        {"/", u"Z:\\"},
        {"media/a.jpg", u"media\\a.jpg"},
        {"./media/a.jpg", u".\\media\\a.jpg"},
        {"../a.jpg", u"..\\a.jpg"},
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToStoredPath(c.native), c.stored) << c.native;
        EXPECT_EQ(ToNativePath(c.stored), c.native) << c.native;
    }
    EXPECT_EQ(ToNativePath(u"z:"), "/");
    // Another machine's drive has no meaning here; only the separators change.
    EXPECT_EQ(ToNativePath(u"C:\\Docs\\a.jpg"), "C:/Docs/a.jpg");
}

} // namespace
