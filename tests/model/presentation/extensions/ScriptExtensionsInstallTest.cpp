// What installing the extensions changes in a player: the allocators of the extended classes, the
// objects scripts make with their constructors, and the two extension classes.
#include <gtest/gtest.h>

#include "presentation/extensions/KVRenderActionArrayEx.h"
#include "presentation/extensions/KVRenderActionColorEx.h"
#include "presentation/extensions/KVRenderActionDateEx.h"
#include "presentation/extensions/KVRenderActionMathEx.h"
#include "presentation/extensions/KVRenderActionSoundEx.h"
#include "presentation/extensions/KVRenderActionStringEx.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/model/presentation/extensions/ExtensionTestPlayer.h"

namespace kvtest {
namespace {

TEST(ScriptExtensionsInstall, ReplacesEachAllocatorAsAHiddenPermanentMember)
{
    ExtensionTestPlayer runner("");
    KVActionRuntime& runtime = runner.player.GetRuntime();
    struct Case {
        const char16_t* className;
        KVActionNative allocator;
        const char16_t* oneNative;
    } cases[] = {
        {u"Array", KVRenderActionArrayEx::Allocate, u"KVSearch"},
        {u"Color", KVRenderActionColorEx::Allocate, u"KVGetBlueOffset"},
        {u"Date", KVRenderActionDateEx::Allocate, u"KVGetYearDay"},
        {u"String", KVRenderActionStringEx::Allocate, u"KVFormatAsDate"},
        {u"Sound", KVRenderActionSoundEx::Allocate, u"KVTweenStop"},
        {u"__KVSound", KVRenderActionSoundEx::Allocate, u"KVTween"},
        {u"__KVMath", KVRenderActionMathEx::Allocate, u"KVEaseInOutBounce"},
    };
    for (const Case& c : cases) {
        KVRenderActionObject* prototype = runtime.GetClassPrototype(KVString(c.className));
        ASSERT_NE(prototype, nullptr) << KVString(c.className).ToUtf8();
        KVRenderActionVariable* allocator = prototype->FindMember(KVString(u"allocator"));
        ASSERT_NE(allocator, nullptr);
        EXPECT_EQ(allocator->GetValue().GetNative(), c.allocator) << KVString(c.className).ToUtf8();
        EXPECT_EQ(allocator->GetMemberFlags(), kMemberHidden | kMemberPermanent);
        KVRenderActionVariable* native = prototype->FindMember(KVString(c.oneNative));
        ASSERT_NE(native, nullptr) << KVString(c.oneNative).ToUtf8();
        EXPECT_EQ(native->GetMemberFlags(), kMemberHidden | kMemberPermanent);
    }
    KVRenderActionObject* math = runtime.GetClass(KVString(u"Math"));
    ASSERT_NE(math, nullptr);
    EXPECT_NE(math->FindMember(KVString(u"KVLinearTween")), nullptr);
    EXPECT_EQ(math->FindMember(KVString(u"allocator"))->GetValue().GetNative(), KVRenderActionMathEx::Allocate);
}

TEST(ScriptExtensionsInstall, ObjectsScriptsMakeAreExtensionObjects)
{
    ExtensionTestPlayer runner("_global.a = new Array(3); _global.d = new Date(2011, 1, 1);"
                               "_global.c = new Color(this); _global.s = new Sound(); _global.t = new String('x');"
                               "_global.k = new __KVSound(); _global.m = new __KVMath();"
                               "trace(_global.a.length + ' ' + _global.d.getFullYear() + ' '"
                               "  + _global.t + ' ' + (_global.s instanceof Sound) + ' '"
                               "  + (_global.k instanceof Sound));");
    EXPECT_EQ(runner.Take(), std::vector<std::string>{"3 2011 x true false"});
    auto object = [&](const char* name) { return runner.Global(name).Dereference(); };
    EXPECT_NE(dynamic_cast<KVRenderActionArrayEx*>(object("a")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionDateEx*>(object("d")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionColorEx*>(object("c")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionSoundEx*>(object("s")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionStringEx*>(object("t")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionSoundEx*>(object("k")), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderActionMathEx*>(object("m")), nullptr);
}

// Every extension native, on an object of another kind and on its own kind, with no arguments and
// with hostile ones (NaN, huge numbers, texts, objects): nothing fails, and on the wrong kind of
// object the natives of the classes leave no result.
TEST(ScriptExtensionsInstall, EveryNativeToleratesAnyThisObjectAndArguments)
{
    ExtensionTestPlayer runner("_global.own = {Array: new Array(1, 2, 1), Color: new Color(this), Date: new Date(0),"
                               "  String: new String('07/04/2011'), Sound: new Sound(), Math: Math};");
    KVActionRuntime& runtime = runner.player.GetRuntime();
    KVRenderActionObject own = runner.Global("own");
    KVActionRef stranger = runtime.NewObject();
    const std::vector<std::vector<KVRenderActionObject>> argumentSets = {
        {},
        {KVRenderActionObject(kActionNaN), KVRenderActionObject(kActionNaN), KVRenderActionObject(kActionNaN)},
        {KVRenderActionObject(1e300), KVRenderActionObject(-1e300), KVRenderActionObject(2147483648.0),
         KVRenderActionObject(-2147483649.0), KVRenderActionObject(INT32_MIN), KVRenderActionObject(-1)},
        {KVRenderActionObject(u"x"), KVRenderActionObject::Null(), own, KVRenderActionObject(true),
         KVRenderActionObject(), KVRenderActionObject(0), KVRenderActionObject(0), KVRenderActionObject(0),
         KVRenderActionObject(0)},
    };
    for (const char16_t* className : {u"Array", u"Color", u"Date", u"String", u"Sound", u"Math"}) {
        KVRenderActionObject held = own.Dereference()->GetMemberValue(KVString(className));
        KVRenderActionObject* self = held.Dereference();
        bool isMath = KVString(className) == u"Math";
        KVRenderActionObject* holder = isMath ? self : runtime.GetClassPrototype(KVString(className));
        ASSERT_NE(holder, nullptr);
        int natives = 0;
        for (KVRenderActionVariable* node = holder->GetFirstMember(); node; node = node->GetNext()) {
            if (!node->GetName().View().starts_with(u"KV") || !node->GetValue().GetNative())
                continue;
            ++natives;
            std::string name = node->GetName().ToUtf8();
            for (const auto& arguments : argumentSets) {
                KVRenderActionObject result;
                runtime.CallFunction(node->GetValue(), stranger.get(), arguments, &result);
                if (!isMath) {
                    EXPECT_TRUE(result.IsUndefined()) << name;
                }
                runtime.CallFunction(node->GetValue(), self, arguments, &result);
            }
            EXPECT_EQ(runtime.GetContext().GetStack().GetCount(), 0) << name;
        }
        EXPECT_GT(natives, 0) << KVString(className).ToUtf8();
    }
    // A tween the hostile calls started runs and ends on the player's clock.
    runner.TickAt(100);
    runner.TickAt(100000);
}

} // namespace
} // namespace kvtest
