// KVString: buffer sharing, copy-on-write, searching, cutting and in-place changes.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/string/KVString.h"

namespace {

TEST(KVString, EmptyStringsShareOneConstantBuffer)
{
    KVString a;
    KVString b(u"", 0);
    KVString c(u'x', 0);
    KVString d(static_cast<const char16_t*>(nullptr));
    KVString e(static_cast<const char*>(nullptr));
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());
    EXPECT_EQ(a.GetString(), d.GetString());
    EXPECT_EQ(a.GetString(), e.GetString());
    ASSERT_NE(a.GetString(), nullptr);
    EXPECT_EQ(a.GetString()[0], u'\0');
    // Copies of the empty string stay on the shared buffer rather than writing to it.
    KVString f = a;
    f = b;
    f.Empty();
    EXPECT_EQ(f.GetString(), a.GetString());
}

TEST(KVString, CopiesShareUntilOneIsChanged)
{
    KVString first(u"hello");
    KVString second = first;
    EXPECT_EQ(first.GetString(), second.GetString());
    second.SetAt(0, u'j');
    EXPECT_EQ(first, u"hello");
    EXPECT_EQ(second, u"jello");
    EXPECT_NE(first.GetString(), second.GetString());

    KVString third;
    third = first;
    third += u"!";
    EXPECT_EQ(first, u"hello");
    EXPECT_EQ(third, u"hello!");

    KVString fourth = first;
    fourth.MakeUpper();
    EXPECT_EQ(first, u"hello");
    EXPECT_EQ(fourth, u"HELLO");
}

TEST(KVString, AssignmentReusesAnUnsharedBuffer)
{
    KVString s(u"a longer text");
    const char16_t* buffer = s.GetString();
    s = KVString();  // the empty string's buffer cannot be shared: the characters are copied
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetString(), buffer);
    s = u"short";
    EXPECT_EQ(s.GetString(), buffer);
    EXPECT_EQ(s, u"short");

    // Assigning a tail of the string itself copies within the buffer.
    s = s.GetString() + 2;
    EXPECT_EQ(s, u"ort");

    // A shared buffer is left to its other holder.
    KVString other = s;
    s = u"changed";
    EXPECT_EQ(other, u"ort");
    s = s;
    EXPECT_EQ(s, u"changed");
}

TEST(KVString, AppendsInPlaceWhenThereIsRoom)
{
    KVString s;
    s.GetBuffer(32);
    s.ReleaseBuffer(0);
    const char16_t* buffer = s.GetString();
    s += u"abc";
    s += u'd';
    s += KVString(u"ef");
    s += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(s, u"abcdef");
    EXPECT_EQ(s.GetString(), buffer);
    s += s;  // the appended text is the string's own
    EXPECT_EQ(s, u"abcdefabcdef");

    EXPECT_EQ(KVString(u"ab") + u"cd", u"abcd");
    EXPECT_EQ(u"ab" + KVString(u"cd"), u"abcd");
    EXPECT_EQ(KVString(u"ab") + static_cast<const char16_t*>(nullptr), u"ab");
    EXPECT_EQ(KVString(u"ab") + u'c', u"abc");
}

TEST(KVString, Buffers)
{
    KVString s(u"abc");
    KVString shared = s;
    char16_t* p = s.GetBuffer(10);
    EXPECT_NE(p, shared.GetString());
    p[3] = u'd';
    p[4] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"abcd");
    EXPECT_EQ(shared, u"abc");

    char16_t* q = s.GetBufferSetLength(2);
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_EQ(q[2], 0);
    EXPECT_EQ(s, u"ab");

    KVString e;
    e.GetBuffer(0)[0] = 0;  // never the constant empty buffer
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());
}

TEST(KVString, Comparison)
{
    EXPECT_EQ(KVString(u"abc").Compare(u"abd"), -1);
    EXPECT_EQ(KVString(u"abc").Compare(u"abc"), 0);
    EXPECT_EQ(KVString(u"abc").Compare(u"ab"), 1);
    EXPECT_EQ(KVString(u"").Compare(nullptr), 0);
    // Ordinal by code unit: a surrogate sorts below U+FFFD.
    EXPECT_EQ(KVString(u"\U0001F600").Compare(u"\uFFFD"), -1);
    EXPECT_TRUE(KVString(u"B") < KVString(u"a"));
    EXPECT_TRUE(KVString(u"x") != u"X");
}

TEST(KVString, Searching)
{
    const KVString s(u"abcabc");
    EXPECT_EQ(s.Find(u'b'), 1);
    EXPECT_EQ(s.Find(u'b', 2), 4);
    EXPECT_EQ(s.Find(u'a', 6), -1);
    EXPECT_EQ(s.Find(u'z'), -1);
    EXPECT_EQ(s.Find(u"ca"), 2);
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"", 6), 6);
    EXPECT_EQ(s.Find(u"a", 7), -1);
    EXPECT_EQ(s.Find(static_cast<const char16_t*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    EXPECT_EQ(s.ReverseFind(u'z'), -1);
    EXPECT_EQ(s.FindOneOf(u"xc"), 2);
    EXPECT_EQ(s.FindOneOf(u"xyz"), -1);

    // FindLast serves lastIndexOf: start 0 searches everything, a larger start is the last
    // position an occurrence may begin at.
    EXPECT_EQ(s.FindLast(u"abc", 0), 3);
    EXPECT_EQ(s.FindLast(u"abc", 2), 0);
    EXPECT_EQ(s.FindLast(u"abc", 3), 3);
    EXPECT_EQ(s.FindLast(u"abc", 100), 3);
    EXPECT_EQ(s.FindLast(u"x", 0), -1);
    EXPECT_EQ(s.FindLast(u"", 0), 6);
    EXPECT_EQ(s.FindLast(u"", 2), 2);
    EXPECT_EQ(KVString(u"aaaa").FindLast(u"aa", 0), 2);
}

TEST(KVString, Cutting)
{
    const KVString s(u"abcdef");
    EXPECT_EQ(s.Mid(-5, 3), u"abc");
    EXPECT_EQ(s.Mid(2, 2), u"cd");
    EXPECT_EQ(s.Mid(4, 100), u"ef");
    EXPECT_EQ(s.Mid(2, -1), u"");
    EXPECT_EQ(s.Mid(10), u"");
    EXPECT_EQ(s.Mid(3), u"def");
    EXPECT_EQ(s.Left(2), u"ab");
    EXPECT_EQ(s.Left(-2), u"");
    EXPECT_EQ(s.Right(2), u"ef");
    // A result covering the whole string shares its buffer.
    EXPECT_EQ(s.Left(s.GetLength() + 10).GetString(), s.GetString());
    EXPECT_EQ(s.Right(100).GetString(), s.GetString());
    EXPECT_EQ(s.Mid(0).GetString(), s.GetString());
}

TEST(KVString, ChangingInPlace)
{
    KVString s(u"Mixed \u00C9t\u00E9 Case");
    s.MakeUpper();
    EXPECT_EQ(s, u"MIXED \u00C9T\u00E9 CASE");  // only A-Z and a-z change
    s.MakeLower();
    EXPECT_EQ(s, u"mixed \u00C9t\u00E9 case");

    KVString r(u"a.b.c");
    EXPECT_EQ(r.Replace(u'.', u'/'), 2);
    EXPECT_EQ(r, u"a/b/c");
    EXPECT_EQ(r.Replace(u'/', u'/'), 0);

    KVString t(u"xababy");
    EXPECT_EQ(t.Replace(u"ab", u"c"), 2);
    EXPECT_EQ(t, u"xccy");
    KVString twice(u"abab");
    EXPECT_EQ(twice.Replace(u"ab", u"c"), 2);
    EXPECT_EQ(twice, u"cc");
    KVString overlap(u"aaa");
    EXPECT_EQ(overlap.Replace(u"aa", u"b"), 1);
    EXPECT_EQ(overlap, u"ba");
    KVString grow(u"a-b-c");
    const KVString before = grow;
    EXPECT_EQ(grow.Replace(u"-", u" -- "), 2);
    EXPECT_EQ(grow, u"a -- b -- c");
    EXPECT_EQ(before, u"a-b-c");
    EXPECT_EQ(grow.Replace(u" -- ", nullptr), 2);
    EXPECT_EQ(grow, u"abc");
    EXPECT_EQ(grow.Replace(u"", u"x"), 0);
    EXPECT_EQ(grow.Replace(nullptr, u"x"), 0);

    KVString m(u"banana");
    EXPECT_EQ(m.Remove(u'a'), 3);
    EXPECT_EQ(m, u"bnn");

    KVString w(u" \t\r\n text \u3000\n");
    w.TrimLeft();
    EXPECT_EQ(w, u"text \u3000\n");
    w.TrimRight();
    EXPECT_EQ(w, u"text");
    KVString blank(u"   ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(KVString, Conversions)
{
    // The ANSI code page is Windows-1252; its undefined bytes map to C1 controls.
    KVString ansi("\x80\x81\x9F\xE9");
    EXPECT_EQ(ansi, u"\u20AC\u0081\u0178\u00E9");
    KVString assigned;
    assigned = "plain";
    EXPECT_EQ(assigned, u"plain");
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());

    const KVString text(u"\u00E9\U0001F600");
    EXPECT_EQ(text.ToUtf8(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(KVString::FromUtf8("\xC3\xA9\xF0\x9F\x98\x80"), text);
}

TEST(KVString, HashKey)
{
    EXPECT_EQ(HashKey(u""), 0u);
    EXPECT_EQ(HashKey(nullptr), 0u);
    EXPECT_EQ(HashKey(u"ab"), 97u * 33u + 98u);
    // u32 wrap-around, not undefined overflow.
    uint32_t expected = 0;
    const KVString longText(u'\uFFFF', 40);
    for (int i = 0; i < 40; ++i)
        expected = expected * 33u + 0xFFFFu;
    EXPECT_EQ(HashKey(longText), expected);
}

TEST(KVString, ElementHelpers)
{
    alignas(KVString) unsigned char storage[3 * sizeof(KVString)];
    auto* elements = reinterpret_cast<KVString*>(storage);
    ConstructElements(elements, 3);
    EXPECT_TRUE(elements[2].IsEmpty());
    elements[1] = u"owned";
    DestructElements(elements, 3);  // ASan reports the text if it leaks
}

TEST(KVString, CopiesMayCrossThreads)
{
    const KVString shared(u"shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 2000; ++i) {
                KVString copy = shared;
                KVString another(copy);
                another += u"!";
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared, u"shared between threads");
}

} // namespace
