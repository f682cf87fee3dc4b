// Classes: init-action bytes, the order of init actions, member resolution, casts and main classes.
#include "tests/tools/as2c/As2TestSupport.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kvtest {
namespace {

// Compiles `main` saved in a temporary folder beside the given class files.
As2Result CompileWithClasses(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files,
                             const std::string& main, int swfVersion = 8)
{
    for (const auto& [path, text] : files)
        WriteTextFile(dir / path, text);
    return CompileAs2(main, swfVersion, {}, (dir / "main.as").string());
}

std::vector<std::string> ClassNames(const As2Result& result)
{
    std::vector<std::string> names;
    for (const kvtools::As2ClassBlock& block : result.script.classes)
        names.push_back(block.fullName);
    return names;
}

TEST(As2Class, InitActionsGiveTheExpectedBytes)
{
    TempDir dir;
    As2Result result = CompileWithClasses(
        dir,
        {{"Point.as", "class Point {\n    var x = 0;\n    function Point(x) { this.x = x; }\n"
                      "    function len() { return x; }\n}\n"},
         {"Point3.as", "class Point3 extends Point {\n    static var made = 0;\n"
                       "    function get size() { return made; }\n}\n"}},
        "new Point3();");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.script.classes.size(), 2u);
    EXPECT_EQ(result.script.classes[0].fullName, "Point");
    EXPECT_EQ(CompactHex(HexBytes(result.script.classes[0].actions)), CompactHex(
     "88 2f 00 06 00 78 00 5f 67 6c 6f 62 61 6c 00 50 6f 69 6e 74 00 70 72 6f 74 6f 74 79 70 65 00 6c 65 6e 00 41 53 53 65 74 50 72 6f 70 46 6c 61 67 73 00" // ConstantPool ['x', '_global', 'Point', 'prototype', 'len', 'ASSetPropFlags']
     "96 02 00 08 01"                             // Push c1:'_global'
     "1c"                                         // GetVariable
     "96 02 00 08 02"                             // Push c2:'Point'
     "4e"                                         // GetMember
     "9d 02 00 72 00"                             // If +114 -> 00b5
     "96 02 00 08 01"                             // Push c1:'_global'
     "1c"                                         // GetVariable
     "96 02 00 08 02"                             // Push c2:'Point'
     "8e 0b 00 00 01 00 03 29 00 02 78 00 0a 00"  // DefineFunction2 '' (r2=x) regs=3 flags=0x29 size=10
     "96 06 00 04 01 08 00 04 02"                 // Push r:1, c0:'x', r:2
     "4f"                                         // SetMember
     "87 01 00 01"                                // StoreRegister r1
     "4f"                                         // SetMember
     "96 04 00 04 01 08 03"                       // Push r:1, c3:'prototype'
     "4e"                                         // GetMember
     "87 01 00 02"                                // StoreRegister r2
     "17"                                         // Pop
     "96 04 00 04 02 08 04"                       // Push r:2, c4:'len'
     "8e 08 00 00 00 00 02 29 00 09 00"           // DefineFunction2 '' () regs=2 flags=0x29 size=9
     "96 04 00 04 01 08 00"                       // Push r:1, c0:'x'
     "4e"                                         // GetMember
     "3e"                                         // Return
     "4f"                                         // SetMember
     "96 09 00 04 02 08 00 07 00 00 00 00"        // Push r:2, c0:'x', i0
     "4f"                                         // SetMember
     "96 0f 00 07 01 00 00 00 02 04 02 07 03 00 00 00 08 05" // Push i1, null, r:2, i3, c5:'ASSetPropFlags'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "00"                                         // End
    ));
    EXPECT_EQ(result.script.classes[1].fullName, "Point3");
    EXPECT_EQ(CompactHex(HexBytes(result.script.classes[1].actions)), CompactHex(
     "88 52 00 09 00 50 6f 69 6e 74 33 00 5f 67 6c 6f 62 61 6c 00 5f 5f 67 65 74 5f 5f 73 69 7a 65 00 6d 61 64 65 00 50 6f 69 6e 74 00 70 72 6f 74 6f 74 79 70 65 00 73 69 7a 65 00 61 64 64 50 72 6f 70 65 72 74 79 00 41 53 53 65 74 50 72 6f 70 46 6c 61 67 73 00" // ConstantPool ['Point3', '_global', '__get__size', 'made', 'Point', 'prototype', 'size', 'addProperty', 'ASSetPropFlags']
     "96 02 00 08 01"                             // Push c1:'_global'
     "1c"                                         // GetVariable
     "96 02 00 08 00"                             // Push c0:'Point3'
     "4e"                                         // GetMember
     "9d 02 00 a2 00"                             // If +162 -> 0108
     "96 02 00 08 01"                             // Push c1:'_global'
     "1c"                                         // GetVariable
     "96 02 00 08 00"                             // Push c0:'Point3'
     "8e 08 00 00 00 00 03 19 00 0d 00"           // DefineFunction2 '' () regs=3 flags=0x19 size=13
     "96 08 00 07 00 00 00 00 04 02 03"           // Push i0, r:2, undef
     "52"                                         // CallMethod
     "17"                                         // Pop
     "87 01 00 01"                                // StoreRegister r1
     "4f"                                         // SetMember
     "96 04 00 04 01 08 04"                       // Push r:1, c4:'Point'
     "1c"                                         // GetVariable
     "69"                                         // Extends
     "96 04 00 04 01 08 05"                       // Push r:1, c5:'prototype'
     "4e"                                         // GetMember
     "87 01 00 02"                                // StoreRegister r2
     "17"                                         // Pop
     "96 04 00 04 02 08 02"                       // Push r:2, c2:'__get__size'
     "8e 08 00 00 00 00 02 29 00 0d 00"           // DefineFunction2 '' () regs=2 flags=0x29 size=13
     "96 02 00 08 00"                             // Push c0:'Point3'
     "1c"                                         // GetVariable
     "96 02 00 08 03"                             // Push c3:'made'
     "4e"                                         // GetMember
     "3e"                                         // Return
     "4f"                                         // SetMember
     "8e 08 00 00 00 00 01 2a 00 00 00"           // DefineFunction2 '' () regs=1 flags=0x2a size=0
     "96 04 00 04 02 08 02"                       // Push r:2, c2:'__get__size'
     "4e"                                         // GetMember
     "96 0b 00 08 06 07 03 00 00 00 04 02 08 07"  // Push c6:'size', i3, r:2, c7:'addProperty'
     "52"                                         // CallMethod
     "17"                                         // Pop
     "96 09 00 04 01 08 03 07 00 00 00 00"        // Push r:1, c3:'made', i0
     "4f"                                         // SetMember
     "96 0f 00 07 01 00 00 00 02 04 02 07 03 00 00 00 08 08" // Push i1, null, r:2, i3, c8:'ASSetPropFlags'
     "3d"                                         // CallFunction
     "17"                                         // Pop
     "00"                                         // End
    ));
}

TEST(As2Class, SuperclassesAndInterfacesComeFirst)
{
    TempDir dir;
    As2Result result = CompileWithClasses(
        dir,
        {{"a/Leaf.as", "import a.*;\nclass a.Leaf extends Mid implements Shown { function show() {} }"},
         {"a/Mid.as", "class a.Mid extends a.Root {}"},
         {"a/Root.as", "class a.Root {}"},
         {"a/Shown.as", "interface a.Shown { function show(); }"},
         {"Unused.as", "class Unused {}"}},
        "var leaf = new a.Leaf();");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(ClassNames(result), (std::vector<std::string>{"a.Root", "a.Mid", "a.Shown", "a.Leaf"}));
}

TEST(As2Class, ClassesThatUseEachOtherCompile)
{
    TempDir dir;
    As2Result result = CompileWithClasses(
        dir,
        {{"Ping.as", "class Ping { function other() { return new Pong(); } }"},
         {"Pong.as", "import Ping;\nclass Pong { function other() { return new Ping(); } }"}},
        "import Ping;\nvar p = new Ping();");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(ClassNames(result), (std::vector<std::string>{"Ping", "Pong"}));
}

TEST(As2Class, NamesInMethodsResolveToMembersStaticsAndLocals)
{
    TempDir dir;
    As2Result result = CompileWithClasses(
        dir,
        {{"Clip.as", "class Clip extends MovieClip {\n"
                     "    static var all = 0;\n"
                     "    var speed = 2;\n"
                     "    function step(n) { var local = n; _x += speed * local; all++; gotoAndStop(2); }\n"
                     "}"}},
        "Clip;");
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.script.classes.size(), 1u);
    std::string hex = CompactHex(HexBytes(result.script.classes[0].actions));
    // _x and speed are members of this (register 1); all is a static of Clip; gotoAndStop is
    // the inherited method, not the frame action.
    auto poolIndex = [&](const std::string& name) {
        const std::vector<uint8_t>& bytes = result.script.classes[0].actions;
        size_t count = bytes[3] | (bytes[4] << 8);
        size_t at = 5;
        for (size_t i = 0; i < count; ++i) {
            std::string text(reinterpret_cast<const char*>(&bytes[at]));
            if (text == name)
                return static_cast<int>(i);
            at += text.size() + 1;
        }
        return -1;
    };
    char expected[64];
    std::snprintf(expected, sizeof expected, "96020004014c96020008%02x4e", poolIndex("_x"));
    EXPECT_NE(hex.find(expected), std::string::npos) << "this._x += ...";
    std::snprintf(expected, sizeof expected, "960400040108%02x4e", poolIndex("speed"));
    EXPECT_NE(hex.find(expected), std::string::npos) << "this.speed";
    std::snprintf(expected, sizeof expected, "08%02x1c", poolIndex("Clip"));
    EXPECT_NE(hex.find(expected), std::string::npos) << "Clip.all";
    EXPECT_EQ(hex.find("8103"), std::string::npos) << "no GotoFrame action";
}

TEST(As2Class, MainFileHoldingAClassCallsItsMain)
{
    TempDir dir;
    WriteTextFile(dir / "Face.as", "interface Face { function look(); }");
    As2Result result = CompileAs2("class Main2 { static function main(root) { trace(Face(root)); } }", 8, {},
                                  (dir / "app.as").string());
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(CompactHex(HexBytes(result.script.frameActions)),
              CompactHex("88 12 00 03 00 74 68 69 73 00 4d 61 69 6e 32 00 6d 61 69 6e 00" // pool this, Main2, main
                         "96 02 00 08 00 1c"                                                // this
                         "96 07 00 07 01 00 00 00 08 01 1c"                                  // 1, Main2
                         "96 02 00 08 02 52 17 00"));                                        // "main" CallMethod Pop
    // Face is used by a cast only, so it need not be defined before Main2.
    EXPECT_EQ(ClassNames(result), (std::vector<std::string>{"Main2", "Face"}));
    // Face(root) is a cast to the interface.
    std::vector<uint8_t> codes = ActionCodes(result.script.classes[0].actions);
    auto cast = std::find(codes.begin(), codes.end(), 0x2B);
    ASSERT_NE(cast, codes.end());
    EXPECT_EQ(*(cast + 1), 0x26) << "CastOp, then Trace";
}

TEST(As2Class, Version6UsesAnInstanceAsPrototype)
{
    TempDir dir;
    As2Result result = CompileWithClasses(dir, {{"B.as", "class B {}"}, {"C.as", "class C extends B {}"}},
                                          "new C();", 6);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.script.classes.size(), 2u);
    const std::vector<uint8_t>& actions = result.script.classes[1].actions;
    EXPECT_FALSE(HasAction(actions, 0x69)) << "no Extends before version 7";
    EXPECT_TRUE(HasAction(actions, 0x40)) << "prototype = new B()";
    EXPECT_TRUE(HasAction(actions, 0x9B)) << "DefineFunction";
    EXPECT_FALSE(HasAction(actions, 0x8E)) << "no DefineFunction2 before version 7";
}

} // namespace
} // namespace kvtest
