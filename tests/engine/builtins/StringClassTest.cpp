// The String class run through the interpreter: a table of calls and their traces.
#include "tests/engine/builtins/BuiltinTestSupport.h"

namespace kvtest {
namespace {

void Traced(ActionAssembler& a, PushEntry text, const char* method, std::initializer_list<PushEntry> arguments)
{
    CallOn(a, std::move(text), method, arguments);
    a.Op("Trace");
}

const ScriptCase kStringClassCases[] = {
    {"CharAt", [](ActionAssembler& a) {
         Traced(a, Str("hello"), "charAt", {Int(1)});
         Traced(a, Str("hello"), "charAt", {Int(-1)});
         Traced(a, Str("hello"), "charAt", {Num(4.9)});
         Traced(a, Str("hello"), "charAt", {}); // without an index, the first character
     }, {"e", "", "o", "h"}},
    {"TextMethodsConvertAnyThis", [](ActionAssembler& a) {
         // Borrowed through call(), the text methods work on this converted to text; toString
         // still needs a string.
         auto callBorrowed = [&](PushEntry self, const char* method, std::initializer_list<PushEntry> arguments) {
             std::vector<PushEntry> reversed(arguments.begin(), arguments.end());
             for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
                 a.Push({*it});
             a.Push({self, Int(static_cast<int32_t>(arguments.size()) + 1), Str("String")}).Op("GetVariable");
             a.Push({Str("prototype")}).Op("GetMember").Push({Str(method)}).Op("GetMember");
             a.Push({Str("call")}).Op("CallMethod").Op("Trace");
         };
         callBorrowed(Bool(true), "toUpperCase", {});
         callBorrowed(Int(12345), "indexOf", {Str("3")});
         callBorrowed(Num(2.5), "charAt", {Int(1)});
         callBorrowed(Int(7), "toString", {});
     }, {"TRUE", "2", ".", "undefined"}},
    {"CharCodeAt", [](ActionAssembler& a) {
         Traced(a, Str("abc"), "charCodeAt", {Int(0)});
         Traced(a, Str("abc"), "charCodeAt", {Int(10)});
         Traced(a, Str("abc"), "charCodeAt", {});
         Traced(a, Str("\xC3\xA9"), "charCodeAt", {Int(0)});
     }, {"97", "NaN", "97", "233"}},
    {"ConcatAndFromCharCode", [](ActionAssembler& a) {
         Traced(a, Str("a"), "concat", {Int(1), Bool(true), Null()});
         CallOnVar(a, "String", "fromCharCode", {Int(65), Int(0), Int(66)});
         a.Op("Trace");
         CallOnVar(a, "String", "fromCharCode", {Int(72), Num(65536 + 105)});
         a.Op("Trace");
     }, {"a1truenull", "A", "Hi"}},
    {"IndexOf", [](ActionAssembler& a) {
         Traced(a, Str("hello"), "indexOf", {Str("l")});
         Traced(a, Str("hello"), "indexOf", {Str("l"), Int(3)});
         Traced(a, Str("hello"), "indexOf", {Str("")});
         Traced(a, Str("hello"), "indexOf", {Str(""), Int(3)});
         Traced(a, Str("hello"), "indexOf", {Str("l"), Int(9)});
         Traced(a, Str("hello"), "indexOf", {Str("h"), Int(-4)});
         Traced(a, Str("hello"), "indexOf", {});
         Traced(a, Str("hello"), "indexOf", {Str("L")});
     }, {"2", "3", "0", "3", "-1", "0", "undefined", "-1"}},
    {"LastIndexOf", [](ActionAssembler& a) {
         Traced(a, Str("hello"), "lastIndexOf", {Str("l")});
         Traced(a, Str("hello"), "lastIndexOf", {Str("")});
         Traced(a, Str("hello"), "lastIndexOf", {Str("l"), Int(2)});
         Traced(a, Str("aXa"), "lastIndexOf", {Str("a"), Int(0)});
         Traced(a, Str("hello"), "lastIndexOf", {Str("l"), Int(-1)});
         Traced(a, Str("hello"), "lastIndexOf", {});
     }, {"3", "5", "2", "0", "-1", "undefined"}},
    {"SliceSubstrSubstring", [](ActionAssembler& a) {
         Traced(a, Str("hello"), "slice", {Int(1), Int(-1)});
         Traced(a, Str("hello"), "slice", {Int(-10), Int(2)});
         Traced(a, Str("hello"), "slice", {Int(3)});
         Traced(a, Str("hello"), "slice", {Int(3), Int(1)});
         Traced(a, Str("hello"), "slice", {Num(-2147483648.0), Int(2147483647)});
         Traced(a, Str("hello"), "substr", {Int(-3), Int(2)});
         Traced(a, Str("hello"), "substr", {Int(1)});
         Traced(a, Str("hello"), "substr", {Int(1), Int(0)});
         Traced(a, Str("hello"), "substring", {Int(4), Int(1)});
         Traced(a, Str("hello"), "substring", {Int(-3), Int(2)});
         Traced(a, Str("hello"), "substring", {Int(2), Int(2)});
         Traced(a, Str("hello"), "substring", {Int(2), Num(1e12)});
     // slice counts a negative position from the end and keeps both within the text.
     }, {"ell", "he", "lo", "", "hello", "ll", "ello", "", "ell", "he", "", "he"}},
    {"IndexesWrapAndNegativeLengthsCountBack", [](ActionAssembler& a) {
         Traced(a, Str("hello"), "charAt", {Num(4294967297.0)});
         Traced(a, Str("hello"), "indexOf", {Str("l"), Num(4294967299.0)});
         Traced(a, Str("HELLO"), "substr", {Num(4294967296.0), Num(-4294967294.0)});
         Traced(a, Str("hello world"), "substr", {Int(0), Int(-1)});
         Traced(a, Str("hello world"), "substr", {Int(3), Int(-4)});
         Traced(a, Str("hello world"), "substr", {Int(3), Int(-3)});
         Traced(a, Str("abcd"), "substr", {Int(-5), Int(-3)});
         Traced(a, Str("abcd"), "substr", {Int(2), Int(-3)});
         Traced(a, Str("abcd"), "substr", {Int(1), Int(-1)});
     }, {"e", "3", "HE", "hello worl", "lo worl", "", "a", "c", ""}},
    {"Split", [](ActionAssembler& a) {
         for (auto arguments : {std::vector<PushEntry>{Str(",")}, std::vector<PushEntry>{Str(","), Int(2)},
                                std::vector<PushEntry>{}, std::vector<PushEntry>{Str(""), Int(-1)},
                                std::vector<PushEntry>{Str(""), Int(3)}, std::vector<PushEntry>{Undef()},
                                std::vector<PushEntry>{Str(",,")}}) {
             a.Push({Str("parts")});
             for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
                 a.Push({*it});
             a.Push({Int(static_cast<int32_t>(arguments.size())), Str("a,,b,"), Str("split")}).Op("CallMethod");
             a.Op("SetVariable");
             TraceMember(a, "parts", "length");
             CallOnVar(a, "parts", "join", {Str("|")});
             a.Op("Trace");
         }
     }, {"4", "a||b|", "2", "a|", "1", "a,,b,", "0", "", "3", "a|,|,", "1", "a,,b,", "2", "a|b,"}},
    {"SplitCountsEveryPieceOfAShortText", [](ActionAssembler& a) {
         // More pieces than characters: the empty piece after the last separator still counts.
         a.Push({Str("parts"), Str(","), Int(1), Str(",,"), Str("split")}).Op("CallMethod").Op("SetVariable");
         TraceMember(a, "parts", "length");
     }, {"3"}},
    {"CaseMapping", [](ActionAssembler& a) {
         Traced(a, Str("Hello \xC3\xA9\xC3\x9F \xD0\x96"), "toUpperCase", {});
         Traced(a, Str("HeLLo \xC3\x89 \xD0\x96"), "toLowerCase", {});
         // Pairs at odd distances (ÿ and Ÿ, dotless ı to I, İ to i, full-width letters); the micro
         // sign and letters the table does not know (Glagolitic) keep their case.
         Traced(a, Str("\xC3\xBF\xC4\xB1\xC2\xB5\xEF\xBD\x81"), "toUpperCase", {});
         Traced(a, Str("\xC4\xB0\xC5\xB8\xEF\xBC\xA1\xE2\xB0\x80"), "toLowerCase", {});
     }, {"HELLO \xC3\x89\xC3\x9F \xD0\x96", "hello \xC3\xA9 \xD0\xB6", "\xC5\xB8I\xC2\xB5\xEF\xBC\xA1",
         "i\xC3\xBF\xEF\xBD\x81\xE2\xB0\x80"}},
    {"LengthOfValuesAndObjects", [](ActionAssembler& a) {
         a.Push({Str("abc"), Str("length")}).Op("GetMember").Op("Trace");
         NewInto(a, "s", "String", {Str("xyz")});
         TraceMember(a, "s", "length");
         a.Push({Str("s")}).Op("GetVariable").Op("TypeOf").Op("Trace");
         CallOnVar(a, "s", "charAt", {Int(2)});
         a.Op("Trace");
         a.Push({Str("s")}).Op("GetVariable").Op("Trace");
         NewInto(a, "e", "String", {Str("")});
         a.Push({Str("e")}).Op("GetVariable").Op("Not").Op("Trace");
     }, {"3", "3", "object", "z", "xyz", "false"}},
    {"CalledAsFunctionConverts", [](ActionAssembler& a) {
         CallGlobal(a, "String", {Int(5)});
         a.Op("Trace");
         CallGlobal(a, "String", {});
         a.Op("TypeOf").Op("Trace");
     }, {"5", "string"}},
};

class StringClassTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(StringClassTest, TracesMatch)
{
    ExpectTraces(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Builtins, StringClassTest, testing::ValuesIn(kStringClassCases), CaseName);

// Version 5 movies: undefined counting as a missing argument, the end of the text reading as
// code 0, and split's older separator and limit rules (no result without arguments, as later).
// Version 4 movies follow the later rules, not version 5's.
void OlderArgumentCalls(ActionAssembler& a)
{
    Traced(a, Str("foo"), "charCodeAt", {});
    Traced(a, Str("foo"), "charCodeAt", {Int(9)});
    Traced(a, Str("foo"), "charCodeAt", {Int(-1)});
    Traced(a, Str("foo"), "indexOf", {});
    Traced(a, Str("hello"), "slice", {});
    Traced(a, Str("hello"), "slice", {Undef(), Undef()});
    Traced(a, Str("hello"), "substr", {Int(3), Undef()});
    Traced(a, Str("hello"), "substring", {Int(3), Undef()});
    for (auto arguments : {std::vector<PushEntry>{}, std::vector<PushEntry>{Str("")},
                           std::vector<PushEntry>{Str(","), Int(0)}, std::vector<PushEntry>{Str(","), Undef()}}) {
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
            a.Push({*it});
        a.Push({Int(static_cast<int32_t>(arguments.size())), Str("a,b,c"), Str("split")}).Op("CallMethod");
        a.Push({Str("length")}).Op("GetMember").Op("Trace");
    }
}

TEST(StringClassVersion5, OlderArgumentRules)
{
    ServicesRunner runner;
    ActionAssembler a;
    OlderArgumentCalls(a);
    ASSERT_TRUE(runner.Run(a, 5));
    EXPECT_EQ(runner.Traces(), (std::vector<std::string>{"102", "0", "NaN", "undefined", "undefined", "hello", "lo",
                                                         "lo", "3", "1", "0", "3"}));
}

TEST(StringClassVersion5, Version4TakesTheLaterRules)
{
    std::vector<std::string> traces[2];
    for (int i = 0; i < 2; ++i) {
        ServicesRunner runner;
        ActionAssembler a;
        OlderArgumentCalls(a);
        ASSERT_TRUE(runner.Run(a, i == 0 ? 4 : 6));
        traces[i] = runner.Traces();
    }
    EXPECT_EQ(traces[0], traces[1]);
    ASSERT_GT(traces[0].size(), 1u);
    EXPECT_EQ(traces[0][1], "NaN"); // past the end
}

} // namespace
} // namespace kvtest
