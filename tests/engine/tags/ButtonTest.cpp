// Buttons: both layouts, condition actions, the button sound and the dictionary hooks.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;
using kvtest::WriteRecord;

namespace {

const Bytes kStop = {0x07, 0x00};
const Bytes kPlay = {0x06, 0x00};

Bytes ActionBytes(const KVRenderDoAction* action)
{
    return action ? Bytes(action->GetActionBytes(), action->GetActionBytes() + action->GetLength()) : Bytes();
}

KVRenderDoAction Block(const Bytes& bytes)
{
    KVRenderDoAction action;
    action.SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return action;
}

} // namespace

TEST(Button, FixtureRecordsWriteBackInTheButton2Layout)
{
    const auto records = FixtureRecords("buttons");
    const auto written = FixtureRecords("buttons_written");
    ASSERT_EQ(records.size(), 4u);
    ASSERT_EQ(written.size(), 4u);
    for (size_t i = 0; i < records.size(); ++i) {
        std::unique_ptr<KVObject> object = kvtest::ReadRecord(records[i]);
        ASSERT_TRUE(object) << i;
        EXPECT_EQ(WriteRecord(*object), written[i]) << "record " << i;
    }
}

TEST(Button, ReadsRecordsConditionsAndKeys)
{
    const auto records = FixtureRecords("buttons");
    auto button = ReadRecordAs<KVRenderButtonDef>(records[0]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetCharacterId(), 5);
    ASSERT_EQ(button->GetRecords().size(), 2u);
    EXPECT_EQ(button->CountHitTestRecords(), 1);
    EXPECT_EQ(button->GetRecords()[1]->m_placement.m_matrix.tx, 40);
    // One record naming two transitions fills both slots.
    EXPECT_EQ(ActionBytes(&button->GetConditionAction(0)), kPlay);
    EXPECT_EQ(ActionBytes(&button->GetConditionAction(8)), kPlay);
    EXPECT_FALSE(button->GetConditionAction(1).HasActions());
    EXPECT_EQ(ActionBytes(button->GetKeyPressAction(13)), kStop);

    auto menu = ReadRecordAs<KVRenderButtonDef>(records[1]);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->m_trackAsMenu);

    auto original = ReadRecordAs<KVRenderButtonDef>(records[2]);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->GetKind(), kTagDefineButton2);
    EXPECT_EQ(original->GetRecords().size(), 2u);
    EXPECT_EQ(ActionBytes(&original->GetConditionAction(3)), kStop) << "DefineButton actions run on release";

    auto sound = ReadRecordAs<KVRenderButtonSoundDef>(records[3]);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(KVRenderButtonSoundDef::HasSound(sound->GetSound(0)));
    EXPECT_EQ(sound->GetSound(1).GetSoundId(), 3);
    EXPECT_EQ(sound->GetSound(1).GetLoopCount(), 2u);
    EXPECT_EQ(sound->GetSound(3).GetFlags(), KVRenderStartSound::kSyncStop);
}

TEST(Button, TwoBlocksForOneTransitionAreJoined)
{
    KVRenderButtonDef button;
    button.AddConditionAction(Block({0x06, 0x00}), 0x0001);
    button.AddConditionAction(Block({0x07, 0x00}), 0x0001);
    EXPECT_EQ(ActionBytes(&button.GetConditionAction(0)), Bytes({0x06, 0x07, 0x00}));
    button.AddConditionAction(Block({0x06, 0x00}), static_cast<uint16_t>(32 << 9));
    button.AddConditionAction(Block({0x07, 0x00}), static_cast<uint16_t>(32 << 9));
    EXPECT_EQ(ActionBytes(button.GetKeyPressAction(32)), Bytes({0x06, 0x07, 0x00}));
}

TEST(Button, BrokenConditionOffsetIsAnArchiveError)
{
    EXPECT_EQ(kvtest::ReadRecordError(FixtureRecords("button_bad_offset")[0]), KVArchiveException::endOfFile);
}

TEST(Button, RemapMovesTheButtonSoundWithTheButton)
{
    auto button = ReadRecordAs<KVRenderButtonDef>(FixtureRecords("buttons")[0]);
    button->AttachButtonSound(ReadRecordAs<KVRenderButtonSoundDef>(FixtureRecords("buttons")[3]).release());
    KVRenderIdMap map;
    map.SetAt(1, 11);
    map.SetAt(3, 33);
    button->SetRemapId(50);
    button->ModifyDefinitionFlags(0, KVRenderDefinition::kRenumbered);
    button->ApplyIdRemap(map);
    EXPECT_EQ(button->GetCharacterId(), 50);
    EXPECT_EQ(button->GetRecords()[0]->m_placement.m_characterId, 11);
    EXPECT_EQ(button->GetRecords()[1]->m_placement.m_characterId, 2);
    ASSERT_TRUE(button->GetButtonSound());
    EXPECT_EQ(button->GetButtonSound()->GetCharacterId(), 50);
    EXPECT_EQ(button->GetButtonSound()->GetSound(1).GetSoundId(), 33);
    EXPECT_EQ(button->GetButtonSound()->GetSound(3).GetSoundId(), 4);
}

TEST(Button, OwnFormatKeepsTheButtonSound)
{
    auto button = ReadRecordAs<KVRenderButtonDef>(FixtureRecords("buttons")[0]);
    button->AttachButtonSound(ReadRecordAs<KVRenderButtonSoundDef>(FixtureRecords("buttons")[3]).release());
    const Bytes stored = kvtest::StoreObject(*button);
    std::unique_ptr<KVObject> loaded = kvtest::LoadObject(stored);
    auto* copy = dynamic_cast<KVRenderButtonDef*>(loaded.get());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetButtonSound());
    EXPECT_EQ(copy->GetButtonSound()->GetSound(1).GetSoundId(), 3);
    EXPECT_EQ(ActionBytes(copy->GetKeyPressAction(13)), kStop);
    EXPECT_EQ(kvtest::StoreObject(*copy), stored);

    // Without a sound the record is the plain one: u32 id first.
    auto plain = ReadRecordAs<KVRenderButtonDef>(FixtureRecords("buttons")[1]);
    const Bytes plainBytes = kvtest::StoreObject(*plain);
    ASSERT_GT(plainBytes.size(), 12u);
    EXPECT_EQ(Bytes(plainBytes.begin() + 8, plainBytes.begin() + 12), Bytes({6, 0, 0, 0}));
}

TEST(Button, CollectsCharactersBeforeTheButtonAndItsSoundAfter)
{
    auto* dictionary = new KVRenderDictionary;
    dictionary->EnableUndo();
    KVRef<KVRenderDictionary> held(dictionary);
    auto add = [&](KVRenderDefinition* definition) {
        definition->EnableUndo();
        definition->SetDictionary(dictionary);
        dictionary->SetAt(definition->GetCharacterId(), definition);
        return definition;
    };
    KVRenderDefinition* first = add(new KVRenderSoundDef(1, nullptr, 0, 0, 0));
    KVRenderDefinition* second = add(new KVRenderSoundDef(2, nullptr, 0, 0, 0));
    KVRenderDefinition* effect = add(new KVRenderSoundDef(3, nullptr, 0, 0, 0));
    auto* button = static_cast<KVRenderButtonDef*>(add(ReadRecordAs<KVRenderButtonDef>(FixtureRecords("buttons")[0]).release()));
    button->AttachButtonSound(ReadRecordAs<KVRenderButtonSoundDef>(FixtureRecords("buttons")[3]).release());

    KVRenderDefinitionList list;
    button->CollectDependencies(list, nullptr);
    // Popped in writing order.
    std::vector<KVRenderDefinition*> order;
    while (!list.IsEmpty())
        order.push_back(list.Pop());
    const std::vector<KVRenderDefinition*> expected = {second, first, button, effect, button->GetButtonSound()};
    EXPECT_EQ(order, expected);
    dictionary->ClearMarks(false);
}
