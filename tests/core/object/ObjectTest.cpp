// Runtime-class records, kind tests and the class registry.
#include "core/object/KVObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TestBase : public KVObject {
    KV_DECLARE_SERIAL(TestBase)
};
class TestDerived : public TestBase {
    KV_DECLARE_SERIAL(TestDerived)
};
class TestNeverStored : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(TestNeverStored)
};

KV_IMPLEMENT_SERIAL(TestBase, KVObject, 0x7F000001, 0x80000001)
KV_IMPLEMENT_SERIAL(TestDerived, TestBase, 0x7F000002, 0xC0000001)
KV_IMPLEMENT_RUNTIME_CLASS(TestNeverStored, KVObject)

} // namespace

TEST(RuntimeClass, KindTestsWalkTheBaseLinks)
{
    TestDerived derived;
    EXPECT_TRUE(derived.IsKindOf(KV_RUNTIME_CLASS(TestDerived)));
    EXPECT_TRUE(derived.IsKindOf(KV_RUNTIME_CLASS(TestBase)));
    EXPECT_TRUE(derived.IsKindOf(KV_RUNTIME_CLASS(KVObject)));
    EXPECT_FALSE(derived.IsKindOf(KV_RUNTIME_CLASS(TestNeverStored)));
    EXPECT_FALSE(KV_RUNTIME_CLASS(TestDerived)->IsDerivedFrom(nullptr));
    EXPECT_FALSE(TestBase().IsKindOf(KV_RUNTIME_CLASS(TestDerived)));
}

TEST(RuntimeClass, ClassIdAndShortHeaderComeFromTheRecord)
{
    TestDerived derived;
    EXPECT_EQ(derived.GetClassID(), 0x7F000002u);
    EXPECT_TRUE(derived.UsesShortTagHeader());
    EXPECT_FALSE(TestBase().UsesShortTagHeader());
    EXPECT_EQ(TestNeverStored().GetClassID(), kKVNoClassId);
}

TEST(RuntimeClass, CreateObjectUsesTheFactory)
{
    std::unique_ptr<KVObject> created(KV_RUNTIME_CLASS(TestDerived)->CreateObject());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetRuntimeClass(), KV_RUNTIME_CLASS(TestDerived));
    EXPECT_EQ(KV_RUNTIME_CLASS(TestNeverStored)->CreateObject(), nullptr);
}

TEST(ClassRegistry, LooksUpRegisteredIds)
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(TestBase));
    RegisterRuntimeClassId(KV_RUNTIME_CLASS(TestBase), 0x7F000010);
    EXPECT_EQ(FindRuntimeClassById(0x7F000001), KV_RUNTIME_CLASS(TestBase));
    EXPECT_EQ(FindRuntimeClassById(0x7F000010), KV_RUNTIME_CLASS(TestBase));
    EXPECT_EQ(FindRuntimeClassById(0x7F0000FF), nullptr);

    // Never-stored records carry 0xFFFFFFFF, which is never mapped.
    RegisterRuntimeClass(KV_RUNTIME_CLASS(TestNeverStored));
    RegisterRuntimeClassId(KV_RUNTIME_CLASS(TestNeverStored), kKVNoClassId);
    EXPECT_EQ(FindRuntimeClassById(kKVNoClassId), nullptr);
}

TEST(ClassRegistry, LaterRegistrationReplacesTheEarlierOne)
{
    RegisterRuntimeClassId(KV_RUNTIME_CLASS(TestBase), 0x7F000020);
    RegisterRuntimeClassId(KV_RUNTIME_CLASS(TestDerived), 0x7F000020);
    EXPECT_EQ(FindRuntimeClassById(0x7F000020), KV_RUNTIME_CLASS(TestDerived));
}
