// Content containers of an actor on the stage: selecting one fills its tools, its link is set in
// one named step, the clear commands follow what the container holds, and a click brings a
// container's tools only on the container itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "core/undo/KVUndoManager.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationPoint.h"
#include "tests/editor/StageTestSupport.h"

namespace kvtest {
namespace {

class StageContainerTest : public StageTest {
protected:
    // A container data of the title's action, of the given kind flags.
    KVActionData* AddContainer(const char16_t* name, uint32_t flags)
    {
        KVUndoSuppressor quiet;
        KVPresentationPointAction* action =
            Tour().GetCurrentPoint()->FindActionBySequence(m_title, KVString(u"KVAddActor"));
        EXPECT_NE(action, nullptr);
        auto* data = new KVActionData;
        data->EnableUndo();
        data->KVNamedUndoObject::SetName(name);
        data->SetFlags(flags);
        action->AddActionData(data);
        m_action = action;
        return data;
    }
    KVPresentationPointAction* m_action = nullptr;
};

TEST_F(StageContainerTest, LinkContainerTakesItsLinkAndClears)
{
    KVActionData* link = AddContainer(u"mLink", KVActionData::kLinkOption);
    View().SelectContainer(m_action, u"mLink", link, true);
    EXPECT_EQ(View().GetSelectedContainerData(), link);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kContainerTools);
    EXPECT_FALSE(View().OnUpdateClearContainerLink()) << "contents from the design cannot be cleared";

    View().OnContainerURL(KVString(u"https://example.org/tour"));
    EXPECT_EQ(link->GetContainerURL().ToUtf8(), "https://example.org/tour");
    EXPECT_EQ(UndoNames().front(), "Change container URL.");
    EXPECT_TRUE(View().OnUpdateClearContainerLink());
    EXPECT_FALSE(View().OnUpdateClearContainerSound()) << "not a sound container";

    View().OnClearContainerLink();
    EXPECT_TRUE(link->GetContainerURL().IsEmpty());
    EXPECT_EQ(UndoNames().front(), "Clear Container Link Contents");
    EXPECT_EQ(View().GetSelectedContainerData(), nullptr) << "clearing leaves no container selected";
    m_document->OnEditUndo();
    EXPECT_EQ(link->GetContainerURL().ToUtf8(), "https://example.org/tour");
}

TEST_F(StageContainerTest, SoundContainerIgnoresLinksAndShowsSoundTools)
{
    KVActionData* sound = AddContainer(u"mSound", KVActionData::kSoundOption);
    View().SelectContainer(m_action, u"mSound", sound, true);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kSoundTools);
    KVActionData* selected = nullptr;
    ASSERT_TRUE(View().GetSelectedSoundData(selected));
    EXPECT_EQ(selected, sound);
    View().OnContainerURL(KVString(u"https://example.org/"));
    EXPECT_TRUE(sound->GetContainerURL().IsEmpty());
    EXPECT_TRUE(UndoNames().empty());

    View().OnInitialSoundVolume(30, false);
    EXPECT_EQ(sound->GetSoundVolume(), 30);
    ASSERT_TRUE(View().OnUpdateClearContainerSound());
    View().OnClearContainerSound();
    EXPECT_EQ(sound->GetSoundVolume(), 100);
    EXPECT_EQ(UndoNames().front(), "Clear Container Sound Contents");
    EXPECT_EQ(View().GetSelectedContainerData(), nullptr);
}

TEST_F(StageContainerTest, AClickBringsASoundContainersToolsOnlyOnTheContainer)
{
    // The sample picture card takes a sound on its picture, its content container; dropped from
    // the gallery, as a person places it.
    const KVPoint origin = View().GetStageOrigin();
    const int32_t placed = DropFromGallery(u"SamplePicture", QPoint(origin.x + 560, origin.y + 120));
    ASSERT_NE(placed, -1);
    KVRenderActionDisplayObject* card = ActorClip(placed);
    ASSERT_TRUE(card && card->AsMovieClip());
    KVRenderActionDisplayObject* picture = card->AsMovieClip()->FindChildByName(KVString(u"mPicture"));
    ASSERT_NE(picture, nullptr);
    auto box = [&](KVRenderActionDisplayObject* clip) {
        const KVRect r = m_document->GetRenderer()->StageRectToWindow(clip->GetWorldBounds());
        return QRect(QPoint(r.left + origin.x, r.top + origin.y), QPoint(r.right + origin.x - 1, r.bottom + origin.y - 1));
    };
    const QRect cardBox = box(card);
    const QRect pictureBox = box(picture);
    // The caption strip of the card, below its picture.
    const QPoint onFrame(cardBox.center().x(), (pictureBox.bottom() + cardBox.bottom()) / 2);
    ASSERT_FALSE(pictureBox.contains(onFrame));
    auto soundTools = [&] {
        return std::count(m_frame.shown.begin(), m_frame.shown.end(), KVStageFrame::kSoundTools);
    };

    // Each click on the card while it is not selected (a press on the selected card moves it).
    View().SelectActor(nullptr, false, true, true);
    m_frame.shown.clear();
    Click(onFrame);
    EXPECT_EQ(SelectedActorId(), placed);
    EXPECT_EQ(soundTools(), 0) << "the card's frame is no container";
    View().SelectActor(nullptr, false, true, true);
    Click(pictureBox.center());
    EXPECT_EQ(SelectedActorId(), placed);
    ASSERT_FALSE(m_frame.shown.empty());
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kSoundTools);

    // The card was added on this stop: Delete (Remove Actor) only says so and leaves the tools be.
    const size_t shown = m_frame.shown.size();
    m_frame.warnings.clear();
    Key(Qt::Key_Delete);
    EXPECT_EQ(m_frame.warnings, std::vector<uint32_t>{22021});
    EXPECT_EQ(m_frame.shown.size(), shown);
    EXPECT_NE(ActorClip(placed), nullptr);
}

} // namespace
} // namespace kvtest
