// Golden action bytes of small frame scripts: one table drives every case.
#include "tests/tools/as2c/As2TestSupport.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

struct CodeCase {
    const char* name;
    int swfVersion;
    const char* source;
    const char* bytes; // hex, one action a line
};

// Each expected block was checked against its disassembly, shown beside the bytes.
const CodeCase kCodeCases[] = {
    {"TraceString", 8, "trace(\"hi\");",
     "88 05 00 01 00 68 69 00"                    // ConstantPool ['hi']
     "96 02 00 08 00"                             // Push c0:'hi'
     "26"                                         // Trace
     "00"                                         // End
    },
    {"PrecedenceAndVar", 8, "var x = 1 + 2 * 3;",
     "88 04 00 01 00 78 00"                       // ConstantPool ['x']
     "96 11 00 08 00 07 01 00 00 00 07 02 00 00 00 07 03 00 00 00" // Push c0:'x', i1, i2, i3
     "0c"                                         // Multiply
     "47"                                         // Add2
     "3c"                                         // DefineLocal
     "00"                                         // End
    },
    {"IfElse", 8, "if (a) b(); else c();",
     "88 08 00 03 00 61 00 62 00 63 00"           // ConstantPool ['a', 'b', 'c']
     "96 02 00 08 00"                             // Push c0:'a'
     "1c"                                         // GetVariable
     "12"                                         // Not
     "9d 02 00 11 00"                             // If +17 -> 0028
     "96 07 00 07 00 00 00 00 08 01"              // Push i0, c1:'b'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "99 02 00 0c 00"                             // Jump +12 -> 0034
     "96 07 00 07 00 00 00 00 08 02"              // Push i0, c2:'c'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "00"                                         // End
    },
    {"WhileBreakContinue", 8, "while (i < 3) { if (i == 1) break; i++; continue; }",
     "88 04 00 01 00 69 00"                       // ConstantPool ['i']
     "96 02 00 08 00"                             // Push c0:'i'
     "1c"                                         // GetVariable
     "96 05 00 07 03 00 00 00"                    // Push i3
     "48"                                         // Less2
     "12"                                         // Not
     "9d 02 00 29 00"                             // If +41 -> 0045
     "96 02 00 08 00"                             // Push c0:'i'
     "1c"                                         // GetVariable
     "96 05 00 07 01 00 00 00"                    // Push i1
     "49"                                         // Equals2
     "12"                                         // Not
     "9d 02 00 05 00"                             // If +5 -> 0036
     "99 02 00 0f 00"                             // Jump +15 -> 0045
     "96 04 00 08 00 08 00"                       // Push c0:'i', c0:'i'
     "1c"                                         // GetVariable
     "50"                                         // Increment
     "1d"                                         // SetVariable
     "99 02 00 c2 ff"                             // Jump -62 -> 0007
     "00"                                         // End
    },
    {"FunctionRegisters", 8, "function f(a, b) { var c = a + b; return c; }",
     "8e 0f 00 66 00 02 00 04 2a 00 01 61 00 02 62 00 13 00" // DefineFunction2 'f' (r1=a, r2=b) regs=4 flags=0x2a size=19
     "96 04 00 04 01 04 02"                       // Push r:1, r:2
     "47"                                         // Add2
     "87 01 00 03"                                // StoreRegister r3
     "17"                                         // Pop
     "96 02 00 04 03"                             // Push r:3
     "3e"                                         // Return
     "00"                                         // End
    },
    {"ClosureKeepsCapturedNamed", 8, "function g(n) { var k = n; return function() { return k; }; }",
     "88 04 00 01 00 6b 00"                       // ConstantPool ['k']
     "8e 0c 00 67 00 01 00 02 2a 00 01 6e 00 1b 00" // DefineFunction2 'g' (r1=n) regs=2 flags=0x2a size=27
     "96 04 00 08 00 04 01"                       // Push c0:'k', r:1
     "3c"                                         // DefineLocal
     "8e 08 00 00 00 00 01 2a 00 07 00"           // DefineFunction2 '' () regs=1 flags=0x2a size=7
     "96 02 00 08 00"                             // Push c0:'k'
     "1c"                                         // GetVariable
     "3e"                                         // Return
     "3e"                                         // Return
     "00"                                         // End
    },
    {"ThisPreloaded", 8, "function m() { return this; }",
     "8e 09 00 6d 00 00 00 02 29 00 06 00"        // DefineFunction2 'm' () regs=2 flags=0x29 size=6
     "96 02 00 04 01"                             // Push r:1
     "3e"                                         // Return
     "00"                                         // End
    },
    {"Version6DefineFunction", 6, "function f(a) { return this.x + a; }",
     "88 0b 00 03 00 74 68 69 73 00 78 00 61 00"  // ConstantPool ['this', 'x', 'a']
     "9b 08 00 66 00 01 00 61 00 14 00"           // DefineFunction 'f' (a) size=20
     "96 02 00 08 00"                             // Push c0:'this'
     "1c"                                         // GetVariable
     "96 02 00 08 01"                             // Push c1:'x'
     "4e"                                         // GetMember
     "96 02 00 08 02"                             // Push c2:'a'
     "1c"                                         // GetVariable
     "47"                                         // Add2
     "3e"                                         // Return
     "00"                                         // End
    },
    {"ForInBreakDrains", 8, "for (var k in o) { if (k) break; }",
     "88 06 00 02 00 6b 00 6f 00"                 // ConstantPool ['k', 'o']
     "96 02 00 08 01"                             // Push c1:'o'
     "1c"                                         // GetVariable
     "55"                                         // Enumerate2
     "4c"                                         // PushDuplicate
     "96 01 00 02"                                // Push null
     "49"                                         // Equals2
     "9d 02 00 1d 00"                             // If +29 -> 0038
     "96 02 00 08 00"                             // Push c0:'k'
     "4d"                                         // StackSwap
     "3c"                                         // DefineLocal
     "96 02 00 08 00"                             // Push c0:'k'
     "1c"                                         // GetVariable
     "12"                                         // Not
     "9d 02 00 05 00"                             // If +5 -> 0033
     "99 02 00 0b 00"                             // Jump +11 -> 003e
     "99 02 00 d8 ff"                             // Jump -40 -> 0010
     "17"                                         // Pop
     "99 02 00 0b 00"                             // Jump +11 -> 0049
     "96 01 00 02"                                // Push null
     "49"                                         // Equals2
     "12"                                         // Not
     "9d 02 00 f5 ff"                             // If -11 -> 003e
     "00"                                         // End
    },
    {"SwitchDropsValue", 8, "switch (x) { case 1: trace(\"a\"); break; default: trace(\"b\"); }",
     "88 08 00 03 00 78 00 61 00 62 00"           // ConstantPool ['x', 'a', 'b']
     "96 02 00 08 00"                             // Push c0:'x'
     "1c"                                         // GetVariable
     "4c"                                         // PushDuplicate
     "96 05 00 07 01 00 00 00"                    // Push i1
     "66"                                         // StrictEquals
     "9d 02 00 06 00"                             // If +6 -> 0026
     "17"                                         // Pop
     "99 02 00 0c 00"                             // Jump +12 -> 0032
     "17"                                         // Pop
     "96 02 00 08 01"                             // Push c1:'a'
     "26"                                         // Trace
     "99 02 00 06 00"                             // Jump +6 -> 0038
     "96 02 00 08 02"                             // Push c2:'b'
     "26"                                         // Trace
     "00"                                         // End
    },
    {"CompoundMember", 8, "o.p += 2;",
     "88 06 00 02 00 70 00 6f 00"                 // ConstantPool ['p', 'o']
     "96 02 00 08 01"                             // Push c1:'o'
     "1c"                                         // GetVariable
     "4c"                                         // PushDuplicate
     "96 02 00 08 00"                             // Push c0:'p'
     "4e"                                         // GetMember
     "96 05 00 07 02 00 00 00"                    // Push i2
     "47"                                         // Add2
     "96 02 00 08 00"                             // Push c0:'p'
     "4d"                                         // StackSwap
     "4f"                                         // SetMember
     "00"                                         // End
    },
    {"AndKeepsLeftValue", 8, "var v = a && b;",
     "88 08 00 03 00 76 00 61 00 62 00"           // ConstantPool ['v', 'a', 'b']
     "96 04 00 08 00 08 01"                       // Push c0:'v', c1:'a'
     "1c"                                         // GetVariable
     "4c"                                         // PushDuplicate
     "12"                                         // Not
     "9d 02 00 07 00"                             // If +7 -> 0021
     "17"                                         // Pop
     "96 02 00 08 02"                             // Push c2:'b'
     "1c"                                         // GetVariable
     "3c"                                         // DefineLocal
     "00"                                         // End
    },
    {"FrameActions", 8, "gotoAndPlay(5); gotoAndStop(\"end\"); fscommand(\"quit\"); getURL(u, \"_blank\");",
     "88 0b 00 02 00 75 00 5f 62 6c 61 6e 6b 00"  // ConstantPool ['u', '_blank']
     "81 02 00 04 00"                             // GotoFrame 0400
     "06"                                         // Play
     "8c 04 00 65 6e 64 00"                       // GoToLabel 656e6400
     "83 10 00 46 53 43 6f 6d 6d 61 6e 64 3a 71 75 69 74 00 00" // GetURL 4653436f6d6d616e643a717569740000
     "96 02 00 08 00"                             // Push c0:'u'
     "1c"                                         // GetVariable
     "96 02 00 08 01"                             // Push c1:'_blank'
     "9a 01 00 00"                                // GetURL2 00
     "00"                                         // End
    },
    {"ClipProperties", 8, "_x = _y + 1; _alpha++;",
     "88 03 00 01 00 00"                          // ConstantPool ['']
     "96 0e 00 08 00 07 00 00 00 00 08 00 07 01 00 00 00" // Push c0:'', i0, c0:'', i1
     "22"                                         // GetProperty
     "96 05 00 07 01 00 00 00"                    // Push i1
     "47"                                         // Add2
     "23"                                         // SetProperty
     "96 0e 00 08 00 07 06 00 00 00 08 00 07 06 00 00 00" // Push c0:'', i6, c0:'', i6
     "22"                                         // GetProperty
     "50"                                         // Increment
     "23"                                         // SetProperty
     "00"                                         // End
    },
    {"PostfixValue", 8, "trace(i++);",
     "88 04 00 01 00 69 00"                       // ConstantPool ['i']
     "96 02 00 08 00"                             // Push c0:'i'
     "1c"                                         // GetVariable
     "4c"                                         // PushDuplicate
     "50"                                         // Increment
     "96 02 00 08 00"                             // Push c0:'i'
     "4d"                                         // StackSwap
     "1d"                                         // SetVariable
     "26"                                         // Trace
     "00"                                         // End
    },
    {"NewWithLiterals", 8, "var a = new Foo(1, [2, 3], {k: 4});",
     "88 0a 00 03 00 61 00 6b 00 46 6f 6f 00"     // ConstantPool ['a', 'k', 'Foo']
     "96 0e 00 08 00 08 01 07 04 00 00 00 07 01 00 00 00" // Push c0:'a', c1:'k', i4, i1
     "43"                                         // InitObject
     "96 0f 00 07 03 00 00 00 07 02 00 00 00 07 02 00 00 00" // Push i3, i2, i2
     "42"                                         // InitArray
     "96 0c 00 07 01 00 00 00 07 03 00 00 00 08 02" // Push i1, i3, c2:'Foo'
     "40"                                         // NewObject
     "3c"                                         // DefineLocal
     "00"                                         // End
    },
    {"TryCatchFinally", 8, "try { f(); } catch (e) { trace(e); } finally { g(); }",
     "88 08 00 03 00 66 00 65 00 67 00"           // ConstantPool ['f', 'e', 'g']
     "8f 09 00 03 0c 00 07 00 0c 00 65 00"        // Try flags=3 try=12 catch=7 finally=12 'e'
     "96 07 00 07 00 00 00 00 08 00"              // Push i0, c0:'f'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "96 02 00 08 01"                             // Push c1:'e'
     "1c"                                         // GetVariable
     "26"                                         // Trace
     "96 07 00 07 00 00 00 00 08 02"              // Push i0, c2:'g'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "00"                                         // End
    },
    {"TellTarget", 8, "tellTarget(\"clip\") { stop(); }",
     "8b 05 00 63 6c 69 70 00"                    // SetTarget 636c697000
     "07"                                         // Stop
     "8b 01 00 00"                                // SetTarget 00
     "00"                                         // End
    },
    {"Conditional", 8, "var y = c ? 1 : 2;",
     "88 06 00 02 00 79 00 63 00"                 // ConstantPool ['y', 'c']
     "96 04 00 08 00 08 01"                       // Push c0:'y', c1:'c'
     "1c"                                         // GetVariable
     "12"                                         // Not
     "9d 02 00 0d 00"                             // If +13 -> 0024
     "96 05 00 07 01 00 00 00"                    // Push i1
     "99 02 00 08 00"                             // Jump +8 -> 002c
     "96 05 00 07 02 00 00 00"                    // Push i2
     "3c"                                         // DefineLocal
     "00"                                         // End
    },
    {"UnicodeAndHexEscapes", 8, "trace(\"\\u0041\\x42c\");",
     "88 06 00 01 00 41 42 63 00"                 // ConstantPool ['ABc']
     "96 02 00 08 00"                             // Push c0:'ABc'
     "26"                                         // Trace
     "00"                                         // End
    },
    {"CallCarriesItsEmptyLength", 8, "call(\"f\");",
     "88 04 00 01 00 66 00"                       // ConstantPool ['f']
     "96 02 00 08 00"                             // Push c0:'f'
     "9e 00 00"                                   // Call
     "00"                                         // End
    },
    {"InlineActions", 8, "@PCode {\n Push \"a\", 300, 1.5\n Add\n SetVariable\n}",
     "88 04 00 01 00 61 00"                       // ConstantPool ['a']
     "96 10 00 08 00 07 2c 01 00 00 06 00 00 f8 3f 00 00 00 00" // Push c0:'a', i300, d1.5
     "0a"                                         // Add
     "1d"                                         // SetVariable
     "00"                                         // End
    },
};

// Shown in test listings and failures by its name.
void PrintTo(const CodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class As2CodeGeneration : public ::testing::TestWithParam<CodeCase> {};

TEST_P(As2CodeGeneration, GivesTheExpectedActionBytes)
{
    const CodeCase& item = GetParam();
    As2Result result = CompileAs2(item.source, item.swfVersion);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(CompactHex(HexBytes(result.script.frameActions)), CompactHex(item.bytes)) << item.source;
    EXPECT_TRUE(result.script.classes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, As2CodeGeneration, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST(As2CodeGenerationShape, MostUsedStringsTakeTheShortPoolIndexes)
{
    // 300 distinct strings used once, one string used twice: the repeated one gets index 0, and
    // strings past index 255 are pushed with 16-bit indexes.
    std::string source = "trace(\"again\");\n";
    for (int i = 0; i < 300; ++i)
        source += "trace(\"s" + std::to_string(i) + "\");\n";
    source += "trace(\"again\");\n";
    As2Result result = CompileAs2(source);
    ASSERT_EQ(result.error, "");
    const std::vector<uint8_t>& bytes = result.script.frameActions;
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 0x88);
    EXPECT_EQ(bytes[3] | (bytes[4] << 8), 301); // pool count
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[5])), "again");
    std::string hex = CompactHex(HexBytes(bytes));
    EXPECT_NE(hex.find("960300092c01"), std::string::npos) << "index 300 as a 16-bit push";
}

TEST(As2CodeGenerationShape, LongFunctionsStillGetRegisters)
{
    // More locals than fit in registers: the rest are kept by name, and the count stays below 256.
    std::string source = "function f() {\n";
    for (int i = 0; i < 300; ++i)
        source += "var v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    source += "return v299; }";
    As2Result result = CompileAs2(source);
    ASSERT_EQ(result.error, "");
    const std::vector<uint8_t>& bytes = result.script.frameActions;
    ASSERT_GT(bytes.size(), 8u);
    // DefineFunction2 'f' with no parameters: the register count follows name and count.
    size_t record = bytes[0] == 0x88 ? 3u + (bytes[1] | (bytes[2] << 8)) : 0u;
    ASSERT_EQ(bytes[record], 0x8E);
    EXPECT_EQ(bytes[record + 3 + 2 + 2], 255); // registers 1..254 hold variables
    EXPECT_NE(CompactHex(HexBytes(bytes)).find("3c"), std::string::npos) << "later variables by name";
}

} // namespace
} // namespace kvtest
