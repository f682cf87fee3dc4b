// Pointer paths over two objects and nothing, with the button up and held: which object hears
// which transition, in which order.
#include <gtest/gtest.h>

#include "player/core/KVPointerTracker.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {
namespace {

using Lines = std::vector<std::string>;

std::string ConditionName(uint16_t condition)
{
    switch (condition) {
    case 0x01: return "RollOver";
    case 0x02: return "RollOut";
    case 0x04: return "Press";
    case 0x08: return "Release";
    case 0x10: return "DragOut";
    case 0x20: return "DragOver";
    case 0x40: return "ReleaseOutside";
    default: return "condition " + std::to_string(condition);
    }
}

// A plain display object that writes the transitions it hears to a shared log.
class ConditionProbe : public KVRenderActionDisplayObject {
public:
    ConditionProbe(KVRenderer* player, const KVRenderPlaceObject* placement, std::string name, Lines& log)
        : KVRenderActionDisplayObject(player, nullptr, placement, nullptr), m_name(std::move(name)), m_log(log)
    {
    }
    void FireButtonCondition(uint16_t condition) override { m_log.push_back(m_name + " " + ConditionName(condition)); }
    void Hide() { m_visible = false; }

private:
    std::string m_name;
    Lines& m_log;
};

// One pointer event: the object under the pointer ('A', 'B' or '-' for none) and what the event
// does ('m' move, 'd' press, 'u' release, 'h' A hides itself, 'x' A leaves the stage).
struct Step {
    char over;
    char kind;
    Lines heard;
};

struct Path {
    const char* name;
    bool scriptDrag; // a script drag starts with the press
    std::vector<Step> steps;
};

TEST(PlayerPointerTrackerTest, PathsWithTheButtonUpAndHeld)
{
    const Path paths[] = {
        {"rolling over and out",
         false,
         {{'A', 'm', {"A RollOver"}}, {'B', 'm', {"A RollOut", "B RollOver"}}, {'-', 'm', {"B RollOut"}},
          {'-', 'm', {}}}},
        {"pressed, dragged to another object and back, released inside",
         false,
         {{'A', 'm', {"A RollOver"}},
          {'A', 'd', {"A Press"}},
          {'B', 'm', {"A DragOut", "B DragOver"}},
          {'A', 'm', {"A DragOver", "B DragOut"}},
          {'A', 'u', {"A Release"}}}},
        {"released over another object",
         false,
         {{'A', 'm', {"A RollOver"}},
          {'A', 'd', {"A Press"}},
          {'-', 'm', {"A DragOut"}},
          {'B', 'm', {"B DragOver"}},
          {'B', 'u', {"A ReleaseOutside", "B RollOver"}},
          {'-', 'm', {"B RollOut"}}}},
        {"released over nothing",
         false,
         {{'A', 'm', {"A RollOver"}}, {'A', 'd', {"A Press"}}, {'-', 'm', {"A DragOut"}}, {'-', 'u', {"A ReleaseOutside"}}}},
        {"pressed over nothing",
         false,
         {{'-', 'd', {}},
          {'A', 'm', {"A DragOver"}},
          {'B', 'm', {"A DragOut", "B DragOver"}},
          {'B', 'u', {"B RollOver"}},
          {'-', 'd', {"B DragOut"}},
          {'-', 'u', {}}}},
        {"a press away from the last move",
         false,
         {{'A', 'm', {"A RollOver"}}, {'B', 'd', {"A DragOut", "B DragOver", "B Press"}}, {'-', 'u', {"B RollOut", "B ReleaseOutside"}}}},
        {"a script drag keeps the objects passed over out",
         true,
         {{'A', 'm', {"A RollOver"}},
          {'A', 'd', {"A Press"}},
          {'B', 'm', {"A DragOut"}},
          {'A', 'm', {"A DragOver"}},
          {'B', 'm', {"A DragOut"}},
          {'B', 'u', {"A ReleaseOutside", "B RollOver"}}}},
        {"a hidden object hears only its release outside",
         false,
         {{'A', 'm', {"A RollOver"}},
          {'A', 'd', {"A Press"}},
          {'A', 'h', {}},
          {'B', 'm', {"B DragOver"}},
          {'B', 'u', {"A ReleaseOutside", "B RollOver"}}}},
        {"a pressed object that left the stage",
         false,
         {{'A', 'm', {"A RollOver"}}, {'A', 'd', {"A Press"}}, {'A', 'x', {}}, {'B', 'm', {"B DragOver"}}, {'B', 'u', {"B RollOver"}}}},
    };
    KVRenderer player(0);
    KVRenderPlaceObject placement(1, 1, KVRenderMatrix());
    for (const Path& path : paths) {
        Lines log;
        KVRef<ConditionProbe> a = player.GetRuntime().Create<ConditionProbe>(&player, &placement, "A", log);
        KVRef<ConditionProbe> b = player.GetRuntime().Create<ConditionProbe>(&player, &placement, "B", log);
        KVPointerTracker tracker;
        bool down = false, dragging = false;
        for (const Step& step : path.steps) {
            SCOPED_TRACE(testing::Message() << path.name << ": over " << step.over << " kind " << step.kind);
            if (step.kind == 'h')
                a->Hide();
            if (step.kind == 'x')
                a->SetDisplayFlag(KVRenderActionDisplayObject::kRemoved, true);
            KVRenderActionDisplayObject* over = step.over == 'A' ? a.get() : step.over == 'B' ? b.get() : nullptr;
            const bool changed = step.kind == 'd' || step.kind == 'u';
            if (changed)
                down = step.kind == 'd';
            tracker.Update(over, down, changed, dragging);
            dragging = down && path.scriptDrag;
            EXPECT_EQ(log, step.heard);
            log.clear();
        }
        EXPECT_EQ(tracker.GetPressed(), nullptr) << path.name;
    }
}

} // namespace
} // namespace kvtest
