// A condition record that names transitions and a key at once: both get the actions, on reading
// and again after writing back.
#include <gtest/gtest.h>

#include "swf/tags/KVRenderButtonDef.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;

namespace {

const Bytes kPlay = {0x06, 0x00};
const Bytes kStop = {0x07, 0x00};

Bytes ActionBytes(const KVRenderDoAction* action)
{
    return action && action->HasActions() ? Bytes(action->GetActionBytes(), action->GetActionBytes() + action->GetLength())
                                          : Bytes();
}

// DefineButton2, id 7: one record (all states, character 1, depth 1), then two condition records:
// release + key "a" (0x0008 | 97 << 9) playing, and roll-over stopping.
Bytes ButtonWithKeyAndTransition()
{
    return kvtest::MakeBytes({
        0x99, 0x08,                                     // code 34, 25 bytes
        0x07, 0x00, 0x00, 0x0A, 0x00,                   // id, not a menu, actions 10 bytes on
        0x0F, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, // record, end of records
        0x06, 0x00, 0x08, 0xC2, 0x06, 0x00,             // release + key 97: Play
        0x00, 0x00, 0x01, 0x00, 0x07, 0x00,             // last: roll-over: Stop
    });
}

} // namespace

TEST(ButtonKeyCondition, TransitionsAndKeyOfOneRecordBothGetTheActions)
{
    auto button = kvtest::ReadRecordAs<KVRenderButtonDef>(ButtonWithKeyAndTransition());
    ASSERT_TRUE(button);
    // Written back, each condition has its own record; read again, nothing is lost or doubled.
    auto again = kvtest::ReadRecordAs<KVRenderButtonDef>(kvtest::WriteRecord(*button));
    ASSERT_TRUE(again);
    for (KVRenderButtonDef* def : {button.get(), again.get()}) {
        const char* which = def == button.get() ? "read" : "written back";
        EXPECT_EQ(ActionBytes(&def->GetConditionAction(3)), kPlay) << which;
        EXPECT_EQ(ActionBytes(def->GetKeyPressAction(97)), kPlay) << which;
        EXPECT_EQ(ActionBytes(&def->GetConditionAction(0)), kStop) << which;
        EXPECT_EQ(def->GetKeyPressAction(0), nullptr) << which;
        for (int slot : {1, 2, 4, 5, 6, 7, 8})
            EXPECT_FALSE(def->GetConditionAction(slot).HasActions()) << which << " slot " << slot;
    }
}
