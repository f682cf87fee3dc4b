// The script assembler: exact records, the UTF-8 constant pool, refused oversize blocks, and blocks
// that run in our interpreter with the traces the peer player gave for the same movies.
#include <cstdlib>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "presentation/script/KVPresentationDefinition.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "tests/model/presentation/ScriptRun.h"
#include "tests/model/presentation/StoredBytes.h"
#include "tests/model/presentation/TestTour.h"

namespace kvtest {
namespace {

using D = KVPresentationDefinition;
using V = KVPushValue;

TEST(AssemblerTest, ConstantPoolIsUtf8InInsertionOrder)
{
    const Bytes bytes = Assemble(
        [](D& d) {
            EXPECT_EQ(d.AddConstant(KVString(u"a")), 0u);
            EXPECT_EQ(d.AddConstant(KVString(u"\u00e9\u2713")), 1u);
            EXPECT_EQ(d.AddConstant(KVString(u"a")), 0u);
        },
        [](D& d) { d.PushConstant(KVString(u"\u00e9\u2713")); });
    ByteWriter expected;
    expected.U8(0x88).U16(2 + 2 + 6).U16(2).U8('a').U8(0);
    expected.U8(0xC3).U8(0xA9).U8(0xE2).U8(0x9C).U8(0x93).U8(0);
    expected.U8(0x96).U16(2).U8(8).U8(1);
    expected.U8(0);
    EXPECT_EQ(bytes, expected.Get());
}

TEST(AssemblerTest, ConstantIndexKindSwitchesAt256)
{
    const Bytes bytes = Assemble(
        [](D& d) {
            for (int i = 0; i < 257; ++i) {
                KVString text;
                text.Format(u"c%d", i);
                d.AddConstant(text);
            }
        },
        [](D& d) {
            d.PushValues(true, false, {V::Constant(KVString(u"c255"))});
            d.PushValues(false, true, {V::Constant(KVString(u"c256"))});
        });
    const Bytes tail(bytes.end() - 9, bytes.end());
    EXPECT_EQ(tail, MakeBytes({0x96, 5, 0, 8, 255, 9, 0x00, 0x01, 0}));
}

TEST(AssemblerTest, RecordsHaveTheirFieldsAndPatchedSizes)
{
    struct Case {
        const char* name;
        std::function<void(D&)> write;
        Bytes expected;
    };
    ByteWriter function;
    function.U8(0x8E).U16(8).U8(0).U16(0).U8(4).U16(0x2A).U16(300);
    for (int i = 0; i < 300; ++i)
        function.U8(0x17);
    ByteWriter values;
    values.U8(0x96).U16(5 + 1 + 1 + 2 + 2 + 9 + 5).U8(1).U32(0x3FC00000).U8(2).U8(3).U8(4).U8(7).U8(5).U8(1);
    values.U8(6).Double(1.5).U8(7).U32(0xFFFFFFFE);
    const Case cases[] = {
        {"empty push", [](D& d) { d.PushValues(true, true, {}); }, MakeBytes({0x96, 0, 0})},
        {"function of 300 bytes",
         [](D& d) {
             d.BeginFunction(4, 0x2A);
             for (int i = 0; i < 300; ++i)
                 d.WriteAction(D::kActionPop);
             d.EndFunction();
         },
         function.Get()},
        {"every value kind",
         [](D& d) {
             d.PushValues(true, true,
                          {V::Float(1.5f), V::Null(), V::Undefined(), V::Register(7), V::Boolean(true),
                           V::Double(1.5), V::Integer(-2)});
         },
         values.Get()},
        {"clear register", [](D& d) { d.ClearRegister(3, V::kNull); }, MakeBytes({0x96, 1, 0, 2, 0x87, 1, 0, 3, 0x17})},
        {"branch", [](D& d) {
             d.BeginIf();
             d.WriteAction(D::kActionPop);
             d.WriteAction(D::kActionPop);
             d.EndIf();
         },
         MakeBytes({0x9D, 2, 0, 2, 0, 0x17, 0x17})},
    };
    for (const Case& c : cases) {
        Bytes bytes = Assemble([](D&) {}, c.write);
        // Skip the empty pool record (5 bytes) and the End action.
        ASSERT_GE(bytes.size(), 6u) << c.name;
        EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.end() - 1), c.expected) << c.name;
    }
}

TEST(AssemblerTest, BlocksThatDoNotFitAreRefusedNotWritten)
{
    struct Case {
        const char* name;
        std::function<void(D&)> collect;
        std::function<void(D&)> write;
    };
    const Case cases[] = {
        {"function body of 65536 bytes", [](D&) {},
         [](D& d) {
             d.BeginFunction(4, 0);
             for (int i = 0; i < 65536; ++i)
                 d.WriteAction(D::kActionPop);
             d.EndFunction();
         }},
        {"guarded block of 32768 bytes", [](D&) {},
         [](D& d) {
             d.BeginIf();
             for (int i = 0; i < 32768; ++i)
                 d.WriteAction(D::kActionPop);
             d.EndIf();
         }},
        {"text missing from the pool", [](D& d) { d.AddConstant(KVString(u"known")); },
         [](D& d) { d.PushConstant(KVString(u"unknown")); }},
        {"pool larger than its record", [](D& d) {
             for (int i = 0; i < 7000; ++i) {
                 KVString text;
                 text.Format(u"constant number %d", i);
                 d.AddConstant(text);
             }
         },
         [](D&) {}},
        {"function left open", [](D&) {}, [](D& d) { d.BeginFunction(2, 0); }},
    };
    for (const Case& c : cases) {
        bool ok = true;
        KVString error;
        const Bytes bytes = Assemble(c.collect, c.write, &ok, &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
        EXPECT_FALSE(error.IsEmpty()) << c.name;
    }
    // The largest sizes that fit are written.
    bool ok = false;
    Assemble([](D&) {},
             [](D& d) {
                 d.BeginFunction(4, 0);
                 for (int i = 0; i < 65535; ++i)
                     d.WriteAction(D::kActionPop);
                 d.EndFunction();
             },
             &ok);
    EXPECT_TRUE(ok);
}

struct ScriptCase {
    const char* name;
    std::function<Bytes()> build;
};

Bytes BasicsProgram()
{
    return Assemble(
        [](D& d) {
            for (const char16_t* name : {u"h\u00e9llo \u2713", u"Object", u"n", u"in function", u"skipped", u"after"})
                d.AddConstant(KVString(name));
        },
        [](D& d) {
            d.PushConstant(KVString(u"h\u00e9llo \u2713"));
            d.WriteAction(D::kActionTrace);
            d.PushValues(true, true, {V::Double(0.0), V::Constant(KVString(u"Object"))});
            d.WriteAction(D::kActionNewObject);
            d.StoreRegister(1, true);
            d.SetRegisterMember(1, KVString(u"n"), V::Integer(42));
            TracePath(d, 1, Keys({u"n"}));
            d.BeginFunction(2, 0);
            d.PushConstant(KVString(u"in function"));
            d.WriteAction(D::kActionTrace);
            d.EndFunction();
            d.StoreRegister(2, true);
            d.PushValues(true, true, {V::Integer(0), V::Register(2), V::Undefined()});
            d.WriteAction(D::kActionCallMethod);
            d.WriteAction(D::kActionPop);
            d.PushValues(true, true, {V::Boolean(true)});
            d.BeginIf();
            d.PushConstant(KVString(u"skipped"));
            d.WriteAction(D::kActionTrace);
            d.EndIf();
            d.PushConstant(KVString(u"after"));
            d.WriteAction(D::kActionTrace);
        });
}

// One point action of the tour written as a scene writes it, then some of its members traced.
Bytes TourActionProgram(KVPresentationPointAction* (*pick)(Tour&),
                        std::vector<std::vector<KVPushValue>> (*paths)())
{
    Tour tour = MakeTour();
    KVPresentationPointAction* action = pick(tour);
    return SceneProgram(
        [&](D& d) {
            action->CollectConstants(d);
            for (const auto& path : paths())
                for (const KVPushValue& key : path)
                    if (key.kind == V::kConstant8)
                        d.AddConstant(key.text);
        },
        [&](D& d) {
            EXPECT_EQ(action->WriteScript(d, 0), 1);
            EXPECT_EQ(action->WriteScript(d, 1), 0);
            for (const auto& path : paths()) {
                std::vector<KVPushValue> keys = Keys({u"mActionList"});
                keys.push_back(V::Double(0.0));
                keys.insert(keys.end(), path.begin(), path.end());
                TracePath(d, 5, keys);
            }
        });
}

// An action whose variables hold a date, a text format and a flag, traced back.
Bytes VariablesProgram()
{
    auto* made = new KVPresentationPointAction(3, 1, KVString(u"KVAddActor"), nullptr, nullptr);
    made->EnableUndo();
    KVRef<KVPresentationPointAction> action(made);
    KVRenderActionObject& variables = action->GetVariables();
    KVRenderActionDate date;
    date.GetDateTime().SetFields(2009, 2, 7, 10, 20, 30, 400);
    KVRenderActionTextFormat format;
    format.SetRaw(KVRenderActionTextFormat::kSize, KVRenderActionObject(18.0));
    format.SetRaw(KVRenderActionTextFormat::kAlign, KVRenderActionObject(u"center"));
    format.SetRaw(KVRenderActionTextFormat::kLetterSpacing, KVRenderActionObject(60.0)); // twips
    variables.AddMember(KVString(u"mWhen"), KVRenderActionObject::Reference(&date), 0);
    variables.AddMember(KVString(u"mStyle"), KVRenderActionObject::Reference(&format), 0);
    variables.AddMember(KVString(u"mFlag"), KVRenderActionObject(true), 0);
    variables.AddMember(KVString(u"mRatio"), KVRenderActionObject(0.25), 0);
    const Bytes program = SceneProgram(
        [&](D& d) {
            action->CollectConstants(d);
            for (const char16_t* name : {u"getFullYear", u"getMonth", u"getDate", u"getHours", u"getMinutes",
                                         u"getSeconds", u"getMilliseconds", u"size", u"bold", u"align", u"letterSpacing"})
                d.AddConstant(KVString(name));
        },
        [&](D& d) {
            action->WriteScript(d, 0);
            for (const char16_t* method : {u"getFullYear", u"getMonth", u"getDate", u"getHours", u"getMinutes",
                                           u"getSeconds", u"getMilliseconds"}) {
                d.PushValues(true, true, {V::Integer(0), V::Register(6)});
                d.PushConstant(KVString(u"mWhen"));
                d.WriteAction(D::kActionGetMember);
                d.PushConstant(KVString(method));
                d.WriteAction(D::kActionCallMethod);
                d.WriteAction(D::kActionTrace);
            }
            TracePath(d, 6, Keys({u"mStyle", u"size"}));
            TracePath(d, 6, Keys({u"mStyle", u"align"}));
            TracePath(d, 6, Keys({u"mStyle", u"bold"}));
            TracePath(d, 6, Keys({u"mStyle", u"letterSpacing"}));
            TracePath(d, 6, Keys({u"mFlag"}));
            TracePath(d, 6, Keys({u"mRatio"}));
        });
    variables.RemoveAllMembers();
    return program;
}

const ScriptCase kScripts[] = {
    {"variables-members", VariablesProgram},
    {"assembler-basics", BasicsProgram},
    {"tour-add-actor",
     [] {
         return TourActionProgram([](Tour& t) { return t.add; },
                                  [] {
                                      return std::vector<std::vector<KVPushValue>>{
                                          Keys({u"mSequenceActionName"}), Keys({u"mSequenceActionType"}),
                                          Keys({u"mActorTarget"}),        Keys({u"mActionDuration"}),
                                          Keys({u"mXScale"}),             Keys({u"mAlpha"}),
                                          Keys({u"mActionVariables", u"mPhoto"}),
                                          Keys({u"mActionVariables", u"KVMediaWidth"}),
                                          Keys({u"mActionVariables", u"mCaption", u"mText"}),
                                          Keys({u"mActionVariables", u"mCaption", u"mBackgroundColor"}),
                                          [] {
                                              auto keys = Keys({u"mActionVariables", u"mCaption"});
                                              keys.push_back(V::Double(0.0));
                                              auto rest = Keys({u"letterSpacing"});
                                              keys.insert(keys.end(), rest.begin(), rest.end());
                                              return keys;
                                          }()};
                                  });
     }},
    {"tour-transform",
     [] {
         return TourActionProgram([](Tour& t) { return t.move; },
                                  [] {
                                      return std::vector<std::vector<KVPushValue>>{
                                          Keys({u"mSequenceActionType"}),
                                          Keys({u"mActionVariables", u"KVTransformX"}),
                                          Keys({u"mActionVariables", u"KVTransformEquation"}),
                                          Keys({u"mActionVariables", u"KVTransformScaleX"}),
                                          Keys({u"mActionVariables", u"KVTransformDuration"})};
                                  });
     }},
    {"tour-sound",
     [] {
         return TourActionProgram([](Tour& t) { return t.sound; },
                                  [] {
                                      return std::vector<std::vector<KVPushValue>>{
                                          Keys({u"mActorInstanceID"}), Keys({u"mActionVariables", u"KVSoundName"}),
                                          Keys({u"mActionVariables", u"KVSoundLoops"}),
                                          Keys({u"mActionVariables", u"KVSoundVolume"}),
                                          Keys({u"mActionVariables", u"KVSoundEffectDuration"})};
                                  });
     }},
};

// Each block runs in our interpreter with the trace the peer player printed for the same movie.
// With KV_PEER_MOVIES set to a folder, the movies are written there for the peer player.
TEST(AssemblerTest, BlocksRunAsThePeerPlayerRunsThem)
{
    const char* folder = std::getenv("KV_PEER_MOVIES");
    for (const ScriptCase& c : kScripts) {
        const Bytes actions = c.build();
        ASSERT_FALSE(actions.empty()) << c.name;
        if (!folder)
            continue;
        const Bytes movie = MovieWithActions(actions);
        std::ofstream(std::string(folder) + "/" + c.name + ".swf", std::ios::binary)
            .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    }
    for (const ScriptCase& c : kScripts) {
        const Bytes actions = c.build();
        const std::vector<std::string> expected = ReadTraceFixture(c.name);
        ASSERT_FALSE(expected.empty()) << "no recorded trace for " << c.name;
        EXPECT_EQ(RunActions(actions), expected) << c.name;
    }
}

} // namespace
} // namespace kvtest
