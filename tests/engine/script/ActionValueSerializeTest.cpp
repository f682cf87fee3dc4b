// Storing and loading script values: the record layout, round trips and refused records.
#include <gtest/gtest.h>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

KVString Text(const char16_t* text)
{
    return KVString(text);
}

TEST(ActionValueSerialize, PrimitiveRecordLayout)
{
    KVRenderActionObject number(2.5);
    Bytes stored = StoreBytes([&](KVArchive& ar) { number.Serialize(ar); });
    // version 1, tag 8, the double's bytes, no members
    EXPECT_EQ(stored, MakeBytes({1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0x40, 0, 0, 0, 0}));

    KVRenderActionObject loaded;
    LoadBytes(stored, [&](KVArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetType(), kActionNumber);
    EXPECT_EQ(loaded.GetNumberPayload(), 2.5);
}

TEST(ActionValueSerialize, ObjectGraphRoundTrip)
{
    Bytes stored;
    {
        KVActionRuntime runtime;
        KVActionRef object = runtime.NewObject();
        object->SetMember(Text(u"name"), KVRenderActionObject(Text(u"Ostrand")));
        object->SetMember(Text(u"count"), KVRenderActionObject(3.0));
        object->SetMember(Text(u"flag"), KVRenderActionObject(true));
        object->SetMember(Text(u"secret"), KVRenderActionObject(1.0), kMemberHidden);
        object->SetMember(Text(u"fixed"), KVRenderActionObject(2.0), kMemberReadOnly);
        KVActionRef inner = runtime.NewObject();
        inner->SetMember(Text(u"depth"), KVRenderActionObject(2.0));
        object->SetMember(Text(u"inner"), KVRenderActionObject::Reference(inner.get()));
        KVActionRef array = runtime.NewArray();
        auto* elements = static_cast<KVRenderActionArray*>(array.get());
        elements->Append(KVRenderActionObject(Text(u"a")));
        elements->AppendHole();
        elements->Append(KVRenderActionObject(7.0));
        object->SetMember(Text(u"list"), KVRenderActionObject::Reference(array.get()));
        KVRenderActionObject holder = KVRenderActionObject::Reference(object.get());
        stored = StoreBytes([&](KVArchive& ar) { holder.Serialize(ar); });
    }

    KVActionRuntime runtime;
    KVRenderActionObject holder(&runtime);
    LoadBytes(stored, [&](KVArchive& ar) { holder.Serialize(ar); });
    KVRenderActionObject* object = holder.Dereference();
    ASSERT_TRUE(object->IsHeap());
    EXPECT_EQ(object->GetMemberValue(Text(u"name")).GetStringPayload(), Text(u"Ostrand"));
    EXPECT_EQ(object->GetMemberValue(Text(u"count")).AsNumber(8), 3.0);
    EXPECT_TRUE(object->GetMemberValue(Text(u"flag")).GetBooleanPayload());
    // Hidden and read-only members are not stored.
    EXPECT_FALSE(object->HasMember(Text(u"secret")));
    EXPECT_FALSE(object->HasMember(Text(u"fixed")));
    KVRenderActionObject inner = object->GetMemberValue(Text(u"inner"));
    EXPECT_EQ(inner.Dereference()->GetMemberValue(Text(u"depth")).AsNumber(8), 2.0);
    auto* list = dynamic_cast<KVRenderActionArray*>(object->GetMemberValue(Text(u"list")).Dereference());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetAt(0)->GetStringPayload(), Text(u"a"));
    EXPECT_TRUE(list->IsHole(1));
    EXPECT_EQ(list->GetAt(2)->AsNumber(8), 7.0);
}

TEST(ActionValueSerialize, ArrayStoresItsElementsItself)
{
    Bytes stored;
    {
        KVActionRuntime runtime;
        KVActionRef array = runtime.NewArray();
        static_cast<KVRenderActionArray*>(array.get())->Append(KVRenderActionObject(Text(u"x")));
        stored = StoreBytes([&](KVArchive& ar) { array->Serialize(ar); });
    }
    KVActionRuntime runtime;
    KVActionRef array = runtime.NewArray();
    LoadBytes(stored, [&](KVArchive& ar) { array->Serialize(ar); });
    auto* elements = static_cast<KVRenderActionArray*>(array.get());
    ASSERT_EQ(elements->GetCount(), 1);
    EXPECT_EQ(elements->GetAt(0)->GetStringPayload(), Text(u"x"));
}

TEST(ActionValueSerialize, SelfReferenceIsStoredFinitely)
{
    Bytes stored;
    {
        KVActionRuntime runtime;
        KVActionRef object = runtime.NewObject();
        object->SetMember(Text(u"self"), KVRenderActionObject::Reference(object.get()));
        KVRenderActionObject holder = KVRenderActionObject::Reference(object.get());
        stored = StoreBytes([&](KVArchive& ar) { holder.Serialize(ar); });
        object->RemoveAllMembers();
    }
    KVActionRuntime runtime;
    KVRenderActionObject holder(&runtime);
    LoadBytes(stored, [&](KVArchive& ar) { holder.Serialize(ar); });
    EXPECT_TRUE(holder.Dereference()->HasMember(Text(u"self")));
}

TEST(ActionValueSerialize, UnknownVersionIsRefused)
{
    KVRenderActionObject value;
    Bytes record = MakeBytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(ArchiveCause([&] { LoadBytes(record, [&](KVArchive& ar) { value.Serialize(ar); }); }),
              KVArchiveException::badSchema);
    // A record cut short is an error too, never an over-read.
    Bytes truncated = MakeBytes({1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_NE(ArchiveCause([&] { LoadBytes(truncated, [&](KVArchive& ar) { value.Serialize(ar); }); }), -1);
}

} // namespace
} // namespace kvtest
