// Edit-and-play cycles on the stage: the actors and text fields the stage removes are freed, so
// the stage's script objects do not pile up while a person works.
#include <gtest/gtest.h>

#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageMemoryTest : public StageTest {
protected:
    // A drop from the gallery, a move, both undone, a few seconds of play and a stop.
    void Cycle()
    {
        const KVPoint origin = View().GetStageOrigin();
        const int32_t id = DropFromGallery(u"SampleTitle", QPoint(origin.x + 200, origin.y + 420));
        ASSERT_NE(id, -1);
        const QPoint at = ActorCentre(id);
        Drag(at, at + QPoint(40, 30));
        m_document->OnEditUndo();
        m_document->OnEditUndo();
        View().OnPlayFromBeginning();
        KVPresentationRenderer* renderer = m_document->GetRenderer();
        for (int tick = 0; tick < 40; ++tick)
            View().OnFrameTimer(renderer->GetStartTime() + renderer->GetElapsed() + 80);
        View().OnStopPlayback();
    }
    struct Removed {
        int clips = 0;
        int fields = 0;
    };
    // The removed display objects still alive after a collection of the stage's script objects.
    Removed CountRemoved()
    {
        KVActionRuntime& runtime = m_document->GetRenderer()->GetRuntime();
        runtime.CollectCycles();
        Removed removed;
        runtime.ForEachObject([&](KVDynamicObject* object) {
            auto* shown = dynamic_cast<KVRenderActionDisplayObject*>(object);
            if (!shown || !shown->IsRemoved())
                return;
            if (dynamic_cast<KVRenderActionTextField*>(shown))
                ++removed.fields;
            else
                ++removed.clips;
        });
        return removed;
    }
};

TEST_F(StageMemoryTest, RemovedActorsAndTheirTextFieldsAreFreed)
{
    ASSERT_NO_FATAL_FAILURE(Cycle());
    const Removed first = CountRemoved();
    EXPECT_EQ(first.fields, 0) << "a text field of a removed actor outlives it";
    ASSERT_NO_FATAL_FAILURE(Cycle());
    const Removed second = CountRemoved();
    EXPECT_EQ(second.fields, 0);
    EXPECT_LE(second.clips, first.clips) << "removed actor clips pile up from cycle to cycle";
}

TEST_F(StageMemoryTest, LiveScriptObjectsStayFlatAfterWarmUp)
{
    KVActionRuntime& runtime = m_document->GetRenderer()->GetRuntime();
    auto live = [&] {
        runtime.CollectCycles();
        return runtime.GetObjectCount();
    };
    ASSERT_NO_FATAL_FAILURE(Cycle());
    const size_t warm = live();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
        EXPECT_EQ(live(), warm) << "script objects grow with cycle " << cycle + 2;
    }
}

} // namespace
} // namespace kvtest
