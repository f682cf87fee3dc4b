// DoAction: bytes kept as read, joined blocks and the constant-pool tools.
#include <gtest/gtest.h>

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;

namespace {

Bytes ActionBytes(const KVRenderDoAction& action)
{
    return Bytes(action.GetActionBytes(), action.GetActionBytes() + action.GetLength());
}

KVRenderDoAction Block(const Bytes& bytes)
{
    KVRenderDoAction action;
    action.SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return action;
}

} // namespace

TEST(DoAction, RecordsWriteBackByteForByte)
{
    for (const Bytes& record : FixtureRecords("action_records")) {
        auto action = ReadRecordAs<KVRenderDoAction>(record);
        ASSERT_TRUE(action);
        EXPECT_EQ(kvtest::WriteRecord(*action), record);
    }
}

TEST(DoAction, AppendDropsTheFinalEnd)
{
    KVRenderDoAction a = Block({0x06, 0x00});
    a.SetFlags(1);
    KVRenderDoAction b = Block({0x07, 0x00});
    b.SetFlags(4);
    a += b;
    EXPECT_EQ(ActionBytes(a), Bytes({0x06, 0x07, 0x00}));
    EXPECT_EQ(a.GetFlags(), 5u);
    a += a;
    EXPECT_EQ(ActionBytes(a), Bytes({0x06, 0x07, 0x00}));
    KVRenderDoAction empty;
    empty += b;
    EXPECT_EQ(ActionBytes(empty), Bytes({0x07, 0x00}));
}

TEST(DoAction, RenamingOnlyTakesReplacementsOfTheSameLength)
{
    auto action = ReadRecordAs<KVRenderDoAction>(FixtureRecords("action_records")[0]);
    const Bytes before = ActionBytes(*action);
    action->ReplaceNamePrefix(KVString(), KVString(u"__XYZ"));
    EXPECT_EQ(ActionBytes(*action), before);
    action->ReplaceNamePrefix(KVString(), KVString(u"__AB"));
    Bytes expected = before;
    const std::string text(before.begin(), before.end());
    for (size_t at = text.find("__KV"); at != std::string::npos; at = text.find("__KV", at + 1)) {
        expected[at + 2] = 'A';
        expected[at + 3] = 'B';
    }
    EXPECT_EQ(ActionBytes(*action), expected);
    EXPECT_EQ(action->GetLength(), before.size());
}

TEST(DoAction, ToolsNeedThePoolFirst)
{
    // Play, then a ConstantPool: not the first action, so nothing is renamed.
    const Bytes bytes = {0x06, 0x88, 0x07, 0x00, 0x01, 0x00, '_', '_', 'K', 'V', 0x00, 0x00};
    KVRenderDoAction action = Block(bytes);
    action.ReplaceNamePrefix(KVString(), KVString(u"__AB"));
    EXPECT_EQ(ActionBytes(action), bytes);
    KVRenderIdList ids;
    action.CollectDependencies(nullptr, ids);
    EXPECT_TRUE(ids.IsEmpty());

    // A pool whose strings run past its record is not decoded.
    KVRenderConstantPool pool;
    KVRenderDoAction broken = Block({0x88, 0x04, 0x00, 0x02, 0x00, 'a', 0x00});
    EXPECT_FALSE(broken.DecodeConstantPool(0, pool));
    EXPECT_TRUE(pool.IsEmpty());
}

TEST(DoAction, CollectsTheDefinitionsItsPoolNames)
{
    auto* dictionary = new KVRenderDictionary;
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    for (int32_t id : {7, 8}) {
        auto* sound = new KVRenderSoundDef(id, dictionary, 0, 0, 0);
        sound->EnableUndo();
        dictionary->SetAt(id, sound);
    }
    dictionary->SetName(KVString(u"plain"), 7);
    dictionary->SetName(KVString(u"__Packages.__KVActor"), 8);

    auto action = ReadRecordAs<KVRenderDoAction>(FixtureRecords("action_records")[0]);
    KVRenderIdList ids;
    action->CollectDependencies(dictionary, ids);
    std::vector<int32_t> found;
    while (!ids.IsEmpty())
        found.push_back(ids.Pop());
    EXPECT_EQ(found, std::vector<int32_t>({7, 8}));
}

TEST(DoAction, CollectsPackagedClassesWhosePathItsPoolNames)
{
    auto* dictionary = new KVRenderDictionary;
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    for (int32_t id : {9, 10, 11}) {
        auto* sound = new KVRenderSoundDef(id, dictionary, 0, 0, 0);
        sound->EnableUndo();
        dictionary->SetAt(id, sound);
    }
    dictionary->SetName(KVString(u"__Packages.com.ostrand.Door"), 9);
    dictionary->SetName(KVString(u"__Packages.com.other.Door"), 10);  // "other" is not in the pool
    dictionary->SetName(KVString(u"__Packages.com.ostrand.Window"), 11);

    // The pool of `new com.ostrand.Door()`: its path as separate member names.
    const std::string strings = std::string("com") + '\0' + "ostrand" + '\0' + "Door" + '\0';
    Bytes bytes = {0x88, static_cast<uint8_t>(strings.size() + 2), 0x00, 0x03, 0x00};
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    bytes.push_back(0x00);
    KVRenderDoAction action = Block(bytes);
    KVRenderIdList ids;
    action.CollectDependencies(dictionary, ids);
    std::vector<int32_t> found;
    while (!ids.IsEmpty())
        found.push_back(ids.Pop());
    EXPECT_EQ(found, std::vector<int32_t>({9}));
}
