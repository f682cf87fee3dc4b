// Bad input gives one clear message with file:line:col, never a crash: syntax, names, classes,
// includes, and sources too large or too deep.
#include "tests/tools/as2c/As2TestSupport.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

constexpr const char* kScriptName = "/nonexistent-as2c-folder/test.as";

struct ErrorCase {
    const char* source;
    const char* message; // after "<file>:"
};

const ErrorCase kScriptErrors[] = {
    {"trace(\"a\";", "1:10: error: expected ')' but found ';'"},
    {"var s = \"abc", "1:9: error: unterminated string"},
    {"var t = 'a\nb';", "1:9: error: unterminated string"},
    {"/* never closed", "1:1: error: unterminated comment"},
    {"var a = 1;\n  var b = \x01;", "2:11: error: unexpected character 0x01"},
    {"a = 1 b = 2", "1:7: error: expected ';' but found 'b'"},
    {"var n = 1abc;", "1:10: error: unexpected character after a number"},
    {"var s = \"\\u12G4\";", "1:10: error: bad \\u escape"},
    {"function f( { }", "1:13: error: expected a parameter name but found '{'"},
    {"var o = {a: 1,, b: 2};", "1:15: error: expected a property name but found ','"},
    {"1 = 2;", "1:3: error: the left side of '=' cannot be assigned to"},
    {"x++ ++;", "1:5: error: expected ';' but found '++'"},
    {"trace(1);\nclass A {}", "2:1: error: a class must be the only code of its file"},
    {"if (x) {\n  break;\n}", "2:3: error: break outside a loop or switch"},
    {"switch (x) { case 1: continue; }", "1:22: error: continue outside a loop"},
    {"switch (x) { default: a(); default: b(); }", "1:28: error: a switch may have only one default"},
    {"try { } catch (e) { } catch (f) { }", "1:23: error: a catch after an untyped catch is never reached"},
    {"try { a(); }", "1:13: error: expected 'catch' or 'finally' but found end of file"},
    {"super.f();", "1:1: error: 'super' is only allowed in the methods of a class"},
    {"trace(1, 2);", "1:1: error: trace takes 1 argument, not 2"},
    {"getProperty(c, _bogus);", "1:16: error: unknown movie clip property; expected a name such as _x or _alpha"},
    {"getURL(\"u\", \"_self\", \"PUT\");", "1:22: error: the method must be \"GET\" or \"POST\""},
    {"import a.b.Missing;", "1:8: error: unknown class 'a.b.Missing'"},
    {"try { } catch (e:Nope) { }", "1:9: error: unknown class 'Nope'"},
    {"#include \"missing.as\"", "1:1: error: cannot find included file \"missing.as\""},
    {"#pragma once", "1:1: error: unknown directive #pragma"},
    {"@PCode {\n  Frobnicate\n}", "2:3: error: unknown action 'Frobnicate'"},
    {"@PCode {\n  Push x\n}", "2:8: error: Push takes literal values only"},
};

TEST(As2Error, ScriptErrorsNameTheirPlace)
{
    for (const ErrorCase& item : kScriptErrors) {
        As2Result result = CompileAs2(item.source);
        EXPECT_EQ(result.error, std::string(kScriptName) + ":" + item.message) << item.source;
    }
}

TEST(As2Error, ClassErrorsNameTheClassFile)
{
    struct ClassCase {
        std::vector<std::pair<std::string, std::string>> files;
        std::string main;
        std::string message; // after the temporary folder
    };
    const ClassCase cases[] = {
        {{{"A.as", "class A extends B {}"}, {"B.as", "class B extends A {}"}}, "new A();",
         "B.as:1:17: error: class 'A' extends or implements itself"},
        {{{"Named.as", "class Wrong {}"}}, "new Named();",
         "Named.as:1:7: error: the class in \"DIR/Named.as\" must be named 'Named', not 'Wrong'"},
        {{{"I.as", "interface I { function run(); }"}, {"C.as", "class C implements I {\n  function walk() {}\n}"}},
         "new C();", "C.as:1:7: error: class 'C' does not define 'run' of interface 'I'"},
        {{{"I.as", "interface I {}"}, {"C.as", "class C extends I {}"}}, "new C();",
         "C.as:1:17: error: a class cannot extend the interface 'I'"},
        {{{"C.as", "class C implements Object {}"}}, "new C();", "C.as:1:20: error: 'Object' is not an interface"},
        {{{"D.as", "class D {\n  var a;\n  function a() {}\n}"}}, "new D();",
         "D.as:3:12: error: 'a' is declared twice in class 'D'"},
        {{{"S.as", "class S extends Nowhere {}"}}, "new S();", "S.as:1:17: error: unknown class 'Nowhere'"},
        {{{"T.as", "class T {\n  function f() { var x = ; }\n}"}}, "new T();",
         "T.as:2:26: error: expected an expression but found ';'"},
        {{{"a.as", "#include \"b.as\""}, {"b.as", "trace(1);\n#include \"a.as\"\n"}}, "#include \"a.as\"",
         "b.as:2:1: error: #include cycle: \"a.as\" includes itself"},
        {{}, "class M { function main() {} }", "main.as:1:7: error: the main class 'M' needs a static function main"},
        {{{"Old.as", "class Old {}"}}, "new Old();", "Old.as:1:7: error: classes need SWF version 6 or later"},
    };
    for (const ClassCase& item : cases) {
        TempDir dir;
        for (const auto& [path, text] : item.files)
            WriteTextFile(dir / path, text);
        int version = item.message.find("version 6") != std::string::npos ? 5 : 8;
        As2Result result = CompileAs2(item.main, version, {}, (dir / "main.as").string());
        std::string expected = item.message;
        for (size_t at = expected.find("DIR"); at != std::string::npos; at = expected.find("DIR"))
            expected.replace(at, 3, dir.Path().string());
        EXPECT_EQ(result.error, (dir.Path() / expected).string()) << item.main;
    }
}

TEST(As2Error, HugeAndDeepSourcesFailCleanly)
{
    struct HugeCase {
        std::string source;
        std::string message;
    };
    std::string body;
    for (int i = 0; i < 3000; ++i)
        body += "trace(\"a fairly long line of text " + std::to_string(i) + "\");\n";
    std::string sum = "var s = 1";
    for (int i = 0; i < 100000; ++i)
        sum += "+1";
    const HugeCase cases[] = {
        {std::string(100000, '(') + "1" + std::string(100000, ')'), "code nested too deeply"},
        {"x = " + std::string(100000, '-') + "1;", "code nested too deeply"},
        {std::string(100000, '{') + std::string(100000, '}'), "code nested too deeply"},
        {sum + ";", "expression nested too deeply"},
        {"a" + std::string(100000, '.') , "expected a member name"},
        {std::string(17 * 1024 * 1024, ' '), "is larger than 16 MB"},
        {"trace(\"" + std::string(70000, 'x') + "\");", "string too long to push (over 65535 bytes)"},
        {"if (a) {\n" + body + "}", "jump over more than 32767 bytes"},
        {"function f() {\n" + body + body + "}", "function body is larger than 65535 bytes"},
    };
    for (const HugeCase& item : cases) {
        As2Result result = CompileAs2(item.source);
        EXPECT_NE(result.error.find(item.message), std::string::npos)
            << result.error.substr(0, 200) << " for " << item.source.substr(0, 40);
    }
}

TEST(As2Error, ManyStatementsAndLongStringsStillCompile)
{
    // A frame script has no size limit of its own; only jumps and functions do.
    std::string source;
    for (int i = 0; i < 5000; ++i)
        source += "v" + std::to_string(i % 50) + " = " + std::to_string(i) + ";\n";
    // Two long strings do not both fit the constant pool: the second is pushed inline.
    source += "trace(\"" + std::string(40000, 'x') + "\");\n";
    source += "trace(\"" + std::string(40000, 'y') + "\");\n";
    As2Result result = CompileAs2(source);
    EXPECT_EQ(result.error, "");
    EXPECT_GT(result.script.frameActions.size(), 5000u * 10);
}

} // namespace
} // namespace kvtest
