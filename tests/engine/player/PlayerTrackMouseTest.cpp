// The pointer's state machine of one object: each state, pointer position and button fire the
// transition of the SWF button conditions, and tracking passes on or stays.
#include <gtest/gtest.h>

#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

// A plain display object that records the button conditions it receives.
class ConditionProbe : public KVRenderActionDisplayObject {
public:
    ConditionProbe(KVRenderer* player, const KVRenderPlaceObject* placement, bool menu)
        : KVRenderActionDisplayObject(player, nullptr, placement, nullptr), m_menu(menu)
    {
    }
    void FireButtonCondition(uint16_t condition) override { fired.push_back(condition); }
    bool TracksAsMenu() override { return m_menu; }
    // Walks the machine into a state through its own transitions.
    void Enter(uint8_t state)
    {
        bool handled = false;
        if (state == kMouseOver || state == kMouseDown || state == kMouseDownOutside)
            TrackMouse(this, false, handled);
        if (state == kMouseDown || state == kMouseDownOutside)
            TrackMouse(this, true, handled);
        if (state == kMouseDownOutside)
            TrackMouse(nullptr, true, handled);
        fired.clear();
    }

    std::vector<uint16_t> fired;

private:
    bool m_menu;
};

enum class Under { none, self, other };

struct Case {
    uint8_t state;
    Under under;
    bool down;
    bool menu;
    uint16_t onSelf;  // condition fired on the object, 0 none
    uint16_t onOther; // condition fired on the other object, 0 none
    bool passes;
    uint8_t after;
};

TEST(PlayerTrackMouseTest, EveryStateFiresItsTransition)
{
    using D = KVRenderActionDisplayObject;
    const Case cases[] = {
        {D::kMouseIdle, Under::none, false, false, 0, 0, false, D::kMouseIdle},
        {D::kMouseIdle, Under::self, false, false, 0x01, 0, true, D::kMouseOver},
        {D::kMouseIdle, Under::other, false, false, 0, 0x01, true, D::kMouseIdle},
        {D::kMouseIdle, Under::self, true, false, 0, 0, false, D::kMouseIdle},
        {D::kMouseIdle, Under::self, true, true, 0x80, 0, true, D::kMouseDown},
        {D::kMouseOver, Under::self, false, false, 0, 0, false, D::kMouseOver},
        {D::kMouseOver, Under::self, true, false, 0x04, 0, false, D::kMouseDown},
        {D::kMouseOver, Under::none, false, false, 0x02, 0, true, D::kMouseIdle},
        {D::kMouseOver, Under::other, false, false, 0x02, 0x01, true, D::kMouseIdle},
        {D::kMouseDown, Under::self, true, false, 0, 0, false, D::kMouseDown},
        {D::kMouseDown, Under::self, false, false, 0x08, 0, false, D::kMouseOver},
        {D::kMouseDown, Under::none, true, false, 0x10, 0, false, D::kMouseDownOutside},
        {D::kMouseDown, Under::none, true, true, 0x100, 0, true, D::kMouseIdle},
        {D::kMouseDownOutside, Under::self, true, false, 0x20, 0, false, D::kMouseDown},
        {D::kMouseDownOutside, Under::self, false, false, 0x20, 0, false, D::kMouseDown},
        {D::kMouseDownOutside, Under::other, true, false, 0, 0, false, D::kMouseDownOutside},
        {D::kMouseDownOutside, Under::other, false, false, 0x40, 0x01, true, D::kMouseIdle},
    };
    KVRenderer player(0);
    KVRenderPlaceObject placement(1, 1, KVRenderMatrix());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " under " << int(c.under) << " down "
                                        << c.down << " menu " << c.menu);
        KVRef<ConditionProbe> self = player.GetRuntime().Create<ConditionProbe>(&player, &placement, c.menu);
        KVRef<ConditionProbe> other = player.GetRuntime().Create<ConditionProbe>(&player, &placement, false);
        self->Enter(c.state);
        ASSERT_EQ(self->GetMouseState(), c.state);
        ConditionProbe* under = c.under == Under::self ? self.get() : (c.under == Under::other ? other.get() : nullptr);
        bool handled = false;
        EXPECT_EQ(self->TrackMouse(under, c.down, handled), c.passes);
        EXPECT_EQ(self->fired, c.onSelf ? std::vector<uint16_t>{c.onSelf} : std::vector<uint16_t>{});
        EXPECT_EQ(other->fired, c.onOther ? std::vector<uint16_t>{c.onOther} : std::vector<uint16_t>{});
        EXPECT_EQ(handled, c.onSelf != 0 || c.onOther != 0);
        EXPECT_EQ(self->GetMouseState(), c.after);
    }
}

} // namespace
} // namespace kvtest
