// The stage shows the tour as it is after edits that change the stop under it: what is drawn equals
// what a fresh drawing of the same stop gives.
#include <gtest/gtest.h>

#include "assets/product/KVOPresentation.h"
#include "editor/KVStageCommandIds.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageRedrawTest : public StageTest {
protected:
    // True when the picture has more than one colour.
    static bool ShowsSomething(const QImage& picture)
    {
        const QRgb first = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                if (picture.pixel(x, y) != first)
                    return true;
        return false;
    }
};

TEST_F(StageRedrawTest, DeletingAStopDrawsTheStopThatTakesItsPlace)
{
    View().RouteCommand(kvstage::kGoToNextScene);
    KVPresentationPoint* doomed = Tour().GetCurrentPoint();
    ASSERT_NE(doomed, nullptr);
    View().OnDeleteScene(doomed);
    ASSERT_NE(Tour().GetCurrentPoint(), doomed);
    const QImage shown = StagePixels();
    EXPECT_TRUE(ShowsSomething(shown)) << "the stage is not left blank";
    View().RefreshStage(true);
    EXPECT_EQ(StagePixels(), shown) << "the stage shows the stop now current";
}

} // namespace
} // namespace kvtest
