// Dates stored as script values come back as Dates holding their time value.
#include <gtest/gtest.h>

#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionDate.h"
#include "tests/support/ArchiveBytes.h"

namespace kvtest {
namespace {

// Stores an object member holding a Date of the given time value and loads it into a fresh runtime.
int64_t RoundTrip(int64_t timeValue, KVRenderActionObject& loadedMember, KVActionRuntime& into)
{
    Bytes stored;
    {
        KVActionRuntime runtime;
        KVActionRef object = runtime.NewObject();
        KVActionRef date = runtime.Create<KVRenderActionDate>();
        static_cast<KVRenderActionDate*>(date.get())->GetDateTime() = KVRenderDateTime(timeValue);
        date->SetMember(KVString(u"note"), KVRenderActionObject(KVString(u"kept")));
        object->SetMember(KVString(u"when"), KVRenderActionObject::Reference(date.get()));
        KVRenderActionObject holder = KVRenderActionObject::Reference(object.get());
        stored = StoreBytes([&](KVArchive& ar) { holder.Serialize(ar); });
    }
    KVRenderActionObject holder(&into);
    LoadBytes(stored, [&](KVArchive& ar) { holder.Serialize(ar); });
    loadedMember = holder.Dereference()->GetMemberValue(KVString(u"when"));
    auto* date = dynamic_cast<KVRenderActionDate*>(loadedMember.Dereference());
    return date ? date->GetDateTime().GetValue() : INT64_MIN;
}

TEST(ActionValueDateArchive, TimeValueSurvives)
{
    // Day 0 of the calendar, the Unix epoch, a time before it and one far ahead (all 64 bits used).
    for (int64_t value : {int64_t{0}, kDateTimeUnixEpoch, kDateTimeUnixEpoch - 86'400'000, int64_t{1} << 52}) {
        KVActionRuntime runtime;
        KVRenderActionObject member;
        EXPECT_EQ(RoundTrip(value, member, runtime), value);
        KVRenderActionObject* date = member.Dereference();
        EXPECT_EQ(date->GetType(), kActionDate);
        EXPECT_EQ(date->GetMemberValue(KVString(u"note")).GetStringPayload(), KVString(u"kept"));
    }
}

TEST(ActionValueDateArchive, DateNumberIsMillisecondsSince1970)
{
    KVActionRuntime runtime;
    KVRenderActionObject member;
    RoundTrip(kDateTimeUnixEpoch + 1234, member, runtime);
    EXPECT_EQ(member.Dereference()->ToNumber(8), 1234.0);
}

} // namespace
} // namespace kvtest
