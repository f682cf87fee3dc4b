// The picture card's media container on the stage: a click on it brings up its sound tools, a
// sound dragged onto it becomes its sound, and an actor dropped onto it lives inside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>

#include <functional>

#include "assets/base/KVAssetCodes.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "editor/KVStageCommandIds.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "player/core/KVRenderer.h"
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionVariable.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/support/PlaceholderShapes.h"

namespace kvtest {
namespace {

const KVString kContainer(u"mPicture.mContent");

class StageContainerDropTest : public StageTest {
protected:
    void SetUp() override
    {
        // The program's placeholder shapes mark where media can be dropped.
        ASSERT_EQ(kvtest::LoadProgramPlaceholderShapes(), 2);
        StageTest::SetUp();
        // The picture's containers, as a drop of the card registers them.
        m_adding = Tour().GetCurrentPoint()->FindActionBySequence(m_picture, KVString(u"KVAddActor"));
        ASSERT_NE(m_adding, nullptr);
        auto* element = dynamic_cast<KVOAssetDesignElement*>(Element(u"SamplePicture"));
        ASSERT_NE(element, nullptr);
        {
            KVUndoSuppressor quiet;
            element->CollectContainers(ActorClip(m_picture)->AsMovieClip(), m_picture, m_adding->GetActionDataList(),
                                       &Tour(), true);
        }
        m_data = m_adding->FindActionData(kContainer);
        ASSERT_NE(m_data, nullptr);
        ASSERT_TRUE(m_data->HasSoundOption());
    }
    void TearDown() override
    {
        StageTest::TearDown();
        KVRenderer::ReleasePlaceholderShapes();
    }
    KVPoint Window(QPoint at) const { return KVPoint(at.x(), at.y()); }
    // A window point on the placeholder the stage shows for the picture's content clip.
    KVPoint OnPlaceholder()
    {
        KVPresentationRenderer* renderer = m_document->GetRenderer();
        const bool shown = renderer->GetFlags() & KVRenderer::kPlaceholderPass;
        renderer->SetFlag(KVRenderer::kPlaceholderPass, true);
        const KVRect card = renderer->StageRectToWindow(ActorClip(m_picture)->GetWorldBounds());
        KVPoint found;
        for (int32_t y = card.top; y < card.bottom && found.x == 0; y += 2)
            for (int32_t x = card.left; x < card.right && found.x == 0; x += 2) {
                KVRect bounds;
                KVRenderActionDisplayObject* hit = renderer->HitTestWithBounds(x + 6, y + 6, bounds);
                if (hit && KVAppThemeSampleView::ContainerPathOf(hit) == kContainer)
                    found = KVPoint(x + 6 + View().GetStageOrigin().x, y + 6 + View().GetStageOrigin().y);
            }
        renderer->SetFlag(KVRenderer::kPlaceholderPass, shown);
        EXPECT_NE(found.x, 0) << "the container shows its placeholder";
        return found;
    }

    // The middle of the card's picture in window pixels, away from the placeholder at its corner.
    QPoint PictureMiddle()
    {
        KVRenderActionMovieClip* card = ActorClip(m_picture)->AsMovieClip();
        KVRenderActionDisplayObject* picture = card ? card->FindChildByName(KVString(u"mPicture")) : nullptr;
        EXPECT_NE(picture, nullptr);
        if (!picture)
            return {};
        const KVRect r = m_document->GetRenderer()->StageRectToWindow(picture->GetWorldBounds());
        return QPoint((r.left + r.right) / 2 + View().GetStageOrigin().x, (r.top + r.bottom) / 2 + View().GetStageOrigin().y);
    }
    // A drag as the toolkit delivers it from a gallery cell: it enters at the stage's left edge,
    // moves over in steps and is dropped where it ends; a move left unanswered ends it as the
    // toolkit does, with a leave. Whether the drop was taken.
    bool ToolkitDrag(const QMimeData& data, QPoint to)
    {
        const QPoint from(View().GetStageOrigin().x + 1, to.y());
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(from, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&View(), &enter);
        if (!enter.isAccepted())
            return false;
        Qt::DropAction action = enter.dropAction();
        for (int step = 1; step <= 8; ++step) {
            QDragMoveEvent move(from + (to - from) * step / 8, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&View(), &move);
            if (!move.isAccepted() && step == 8) {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(&View(), &leave);
                return false;
            }
            action = move.dropAction();
        }
        QDropEvent drop(QPointF(to), offered, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(action);
        QCoreApplication::sendEvent(&View(), &drop);
        return drop.isAccepted();
    }

    KVPresentationPointAction* m_adding = nullptr;
    KVActionData* m_data = nullptr;
};

TEST_F(StageContainerDropTest, AClickOnTheFrameAroundTheContainerSelectsIt)
{
    Click(ActorCentre(m_picture));
    EXPECT_EQ(SelectedActorId(), m_picture);
    EXPECT_EQ(View().GetSelectedContainerName(), kContainer);
    EXPECT_EQ(View().GetSelectedContainerData(), m_data);
    EXPECT_EQ(m_frame.shown.back(), KVStageFrame::kSoundTools) << "a sound container shows the sound tools";
    // The title has no settings container: clicking it leaves the container.
    Click(TitleOnlyPoint());
    EXPECT_EQ(SelectedActorId(), m_title);
    EXPECT_TRUE(View().GetSelectedContainerName().IsEmpty());
}

TEST_F(StageContainerDropTest, ASoundDroppedOnTheContainerBecomesItsSound)
{
    KVRef<KVOAssetSound> sound(new KVOAssetSound);
    sound->EnableUndo();
    sound->SetName(u"Chime");
    sound->SetLinkageName(KVString(u"ChimeSound"));
    QMimeData payload;
    Payload(sound.get(), payload);
    const KVPoint at = OnPlaceholder();
    KVPresentationRenderer* renderer = m_document->GetRenderer();
    ASSERT_NE(View().OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropNone);
    EXPECT_TRUE(renderer->GetFlags() & KVRenderer::kPlaceholderPass) << "the stage marks the drop targets";
    EXPECT_TRUE(renderer->GetFlags() & KVRenderer::kPlaceholderSound) << "only sound containers";
    const QImage before = Painted();
    EXPECT_NE(View().OnDragOver(payload, 0, at), KVAppThemeSampleView::kDropNone);
    ASSERT_NE(View().GetDropTarget(), nullptr);
    // The container under the pointer is outlined.
    const KVRect outline = View().GetDropHighlight();
    ASSERT_FALSE(outline.IsEmpty());
    const QImage during = Painted();
    int changed = 0;
    const int x = outline.left + View().GetStageOrigin().x;
    for (int y = outline.top + 2; y < outline.top + 10; ++y)
        changed += before.pixel(x, y + View().GetStageOrigin().y) != during.pixel(x, y + View().GetStageOrigin().y);
    EXPECT_GT(changed, 0) << "its left edge is drawn";
    const size_t points = Tour().GetCurrentPoint()->GetActionList()->GetCount();
    EXPECT_TRUE(View().OnDrop(payload, KVAppThemeSampleView::kDropCopy, at));
    EXPECT_FALSE(renderer->GetFlags() & (KVRenderer::kPlaceholderPass | KVRenderer::kPlaceholderSound));
    EXPECT_EQ(m_data->GetSoundName().ToUtf8(), "ChimeSound");
    EXPECT_EQ(Tour().GetCurrentPoint()->GetActionList()->GetCount(), points) << "no sound actor of its own";
    ASSERT_EQ(UndoNames(), std::vector<std::string>{"Add Sound: mPicture.mContent"});
    m_document->OnEditUndo();
    EXPECT_TRUE(m_data->GetSoundName().IsEmpty());
}

TEST_F(StageContainerDropTest, AnImportedPictureDroppedOnTheContainerBecomesItsContent)
{
    // The sample theme has no image actor of its own: the picture can only go into a container.
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    const std::string path = (m_folder / "green.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    ASSERT_TRUE(m_document->ImportAssetFile(KVString::FromUtf8(path), 1, false));
    KVOAsset* image = Element(u"green.png");
    ASSERT_NE(dynamic_cast<KVOAssetImage*>(image), nullptr);
    m_stageHost.undoNames.clear();
    QMimeData payload;
    Payload(image, payload);
    const KVPoint at = OnPlaceholder();
    const QImage before = StagePixels();
    ASSERT_NE(View().OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropNone) << "the picture follows the pointer";
    EXPECT_NE(View().OnDragOver(payload, 0, at), KVAppThemeSampleView::kDropNone);
    ASSERT_NE(View().GetDropTarget(), nullptr);
    const size_t actions = Tour().GetCurrentPoint()->GetActionList()->GetCount();
    EXPECT_TRUE(View().OnDrop(payload, KVAppThemeSampleView::kDropMove, at));
    EXPECT_EQ(Tour().GetCurrentPoint()->GetActionList()->GetCount(), actions) << "no actor of its own";
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Replace Content: mPicture.mContent");
    EXPECT_NE(StagePixels(), before) << "the card shows the picture";
    m_document->OnEditUndo();
    EXPECT_EQ(StagePixels(), before);
}

// The placeholder marks only the container's corner: media let go anywhere over the picture go in
// all the same, through the toolkit's drag events as the running program gets them.
TEST_F(StageContainerDropTest, MediaLetGoOverTheCardsPictureGoIntoItsContainer)
{
    QImage green(80, 60, QImage::Format_RGB32);
    green.fill(QColor(20, 160, 60));
    const std::string path = (m_folder / "green.png").string();
    ASSERT_TRUE(green.save(QString::fromStdString(path)));
    ASSERT_TRUE(m_document->ImportAssetFile(KVString::FromUtf8(path), 1, false));
    KVRef<KVOAssetSound> sound(new KVOAssetSound);
    sound->EnableUndo();
    sound->SetName(u"Chime");
    sound->SetLinkageName(KVString(u"ChimeSound"));
    const struct {
        const char* name;
        KVOAsset* asset;
        std::string undoName;
    } cases[] = {
        {"picture", Element(u"green.png"), "Replace Content: mPicture.mContent"},
        {"sound", sound.get(), "Add Sound: mPicture.mContent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.asset, nullptr);
        m_stageHost.undoNames.clear();
        QMimeData payload;
        Payload(c.asset, payload);
        const QPoint middle = PictureMiddle();
        const QImage before = StagePixels();
        const size_t actions = Tour().GetCurrentPoint()->GetActionList()->GetCount();
        EXPECT_TRUE(ToolkitDrag(payload, middle));
        EXPECT_EQ(Tour().GetCurrentPoint()->GetActionList()->GetCount(), actions) << "no actor of its own";
        ASSERT_FALSE(UndoNames().empty());
        EXPECT_EQ(UndoNames().front(), c.undoName);
        if (c.asset == sound.get())
            EXPECT_EQ(m_data->GetSoundName().ToUtf8(), "ChimeSound");
        else
            EXPECT_NE(StagePixels(), before) << "the card shows the picture";
        m_document->OnEditUndo();
    }
}

TEST_F(StageContainerDropTest, AnActorDroppedOnTheContainerWaitsForItAndLivesInIt)
{
    QMimeData payload;
    Payload(Element(u"SamplePoint"), payload);
    const KVPoint at = OnPlaceholder();
    ASSERT_EQ(View().OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropCopy);
    const auto id = static_cast<int32_t>(Tour().GetNextActorNumber() - 1);
    // The picture's container crops: a plain drop moves the content in, Ctrl links it.
    EXPECT_EQ(View().OnDragOver(payload, 0, at), KVAppThemeSampleView::kDropMove);
    EXPECT_EQ(View().OnDragOver(payload, KVAppThemeSampleView::kDragControl, at), KVAppThemeSampleView::kDropLink);
    ASSERT_NE(View().GetDropTarget(), nullptr);
    EXPECT_TRUE(View().OnDrop(payload, KVAppThemeSampleView::kDropMove, at));

    KVPresentationPointAction* added = Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDependentAction(), m_adding) << "it enters once its container is there";
    EXPECT_EQ(added->GetActorTarget(),
              KVString(u"KVA") + KVString::FromUtf8(std::to_string(m_picture)) + u"." + kContainer + u"." +
                  KVPresentationPointAction::FormatActorClipName(id));
    ASSERT_GE(UndoNames().size(), 1u);
    EXPECT_EQ(UndoNames().front(), "Add Actor: " + Element(u"SamplePoint")->GetName().ToUtf8());
    m_document->OnEditUndo();
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor")), nullptr);
}

TEST_F(StageContainerDropTest, AnInteractiveElementJoinsTheLayoutAndPlaybackRestarts)
{
    const int32_t id =
        DropInteractiveElement(u"SampleTitle", KVPoint(View().GetStageOrigin().x + 40, View().GetStageOrigin().y + 40));
    ASSERT_GE(id, 0);
    KVPresentationPointAction* action = Tour().GetCurrentLayout()->FindActionByInstance(id);
    ASSERT_NE(action, nullptr) << "the layout itself adds it";
    EXPECT_TRUE(action->GetFlags() & KVPresentationPointAction::kLayoutStart);
    EXPECT_TRUE(View().IsPresentationPlaying()) << "the tour plays again from its beginning";
    View().OnStopPlayback();
}

TEST_F(StageContainerDropTest, OnALiveLayoutTheMenuOfAContainerClearsItsContent)
{
    const int32_t id = DropInteractiveElement(
        u"SamplePicture", KVPoint(View().GetStageOrigin().x + 60, View().GetStageOrigin().y + 60));
    ASSERT_GE(id, 0);
    ASSERT_TRUE(Tour().ShowsLayoutPoint());
    // The layout plays: its actor comes on within a few frames.
    ASSERT_NE(WaitForActorClip(id), nullptr);

    uint32_t menuId = 0;
    const QPoint centre = ActorCentre(id);
    std::unique_ptr<QMenu> menu(View().PrepareContextMenu(KVPoint(centre.x(), centre.y()), menuId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuId, kvstage::kContainerMenu);
    std::vector<uint32_t> commands;
    for (QAction* item : menu->actions())
        commands.push_back(item->data().toUInt());
    EXPECT_EQ(commands, (std::vector<uint32_t>{kvstage::kResetContent, kvstage::kRemoveSoundContent,
                                               kvstage::kRemoveLinkContent}));
    EXPECT_EQ(View().GetSelectedContainerName(), kContainer) << "the container under the pointer is selected";
    View().OnStopPlayback();
}

// On a live layout a container's new contents reach its actor at once: the action runs again on
// the same actor with the changed data, and undo brings the old contents back the same way.
TEST_F(StageContainerDropTest, OnALiveLayoutAContainerChangeReachesTheActorOnTheStage)
{
    const int32_t id = DropInteractiveElement(
        u"SamplePicture", KVPoint(View().GetStageOrigin().x + 60, View().GetStageOrigin().y + 60));
    ASSERT_GE(id, 0);
    KVRenderActionDisplayObject* clip = WaitForActorClip(id);
    ASSERT_NE(clip, nullptr);
    uint32_t menuId = 0;
    const QPoint centre = ActorCentre(id);
    std::unique_ptr<QMenu> menu(View().PrepareContextMenu(KVPoint(centre.x(), centre.y()), menuId));
    ASSERT_EQ(View().GetSelectedContainerName(), kContainer);
    ASSERT_TRUE(Tour().PlaybackShowsLayoutPoint());

    // The container's media as the actor holds it: in the variables of its last sequence action.
    const auto actorMedia = [&]() -> std::string {
        KVRenderActionObject variables;
        if (!clip->GetMember(KVString(u"mSequenceActionVariables"), variables) || !variables.Dereference())
            return "(no variables)";
        KVRenderActionVariable* media = variables.Dereference()->FindMember(kContainer);
        return media ? media->GetValue().ToString(8).ToUtf8() : "(none)";
    };
    const std::string designed = actorMedia();
    ASSERT_NE(designed, "(none)");
    ASSERT_NE(designed, "(no variables)");
    View().OnContainerURL(KVString(u"https://example.org/tour"));
    ASSERT_TRUE(View().OnUpdateClearContainer()) << "the link makes the contents the user's";
    View().OnClearContainer();
    EXPECT_EQ(ActorClip(id), clip) << "the actor stays on the stage";
    EXPECT_EQ(actorMedia(), "(none)") << "the cleared container reached the actor";
    m_document->OnEditUndo();
    EXPECT_EQ(actorMedia(), designed);
    View().OnStopPlayback();
}

// The sound controls of a container on a live layout reach its actor at once, as its other
// contents do: the loop switch, the loop count, and the volume and balance when the slider is let go.
TEST_F(StageContainerDropTest, OnALiveLayoutAContainersSoundSettingsReachTheActor)
{
    const int32_t id = DropInteractiveElement(
        u"SamplePicture", KVPoint(View().GetStageOrigin().x + 60, View().GetStageOrigin().y + 60));
    ASSERT_GE(id, 0);
    KVRenderActionDisplayObject* clip = WaitForActorClip(id);
    ASSERT_NE(clip, nullptr);
    uint32_t menuId = 0;
    const QPoint centre = ActorCentre(id);
    std::unique_ptr<QMenu> menu(View().PrepareContextMenu(KVPoint(centre.x(), centre.y()), menuId));
    ASSERT_EQ(View().GetSelectedContainerName(), kContainer);
    ASSERT_TRUE(Tour().ShowsLayoutPoint());
    KVActionData* data = View().GetSelectedContainerData();
    ASSERT_TRUE(data && data->HasSoundOption());
    {
        KVUndoSuppressor quiet;
        data->SetSoundName(KVString(u"ChimeSound"));
    }
    View().ApplyContainerChange();

    // A sound member of the container as the actor holds it.
    const auto actorSound = [&](const char16_t* name) -> std::string {
        KVRenderActionObject variables;
        if (!clip->GetMember(KVString(u"mSequenceActionVariables"), variables) || !variables.Dereference())
            return "(no variables)";
        KVRenderActionVariable* container = variables.Dereference()->FindMember(kContainer);
        KVRenderActionVariable* member = container ? container->GetValue().FindMember(KVString(name)) : nullptr;
        return member ? member->GetValue().ToString(8).ToUtf8() : "(none)";
    };
    ASSERT_EQ(actorSound(u"KVSoundVolume"), std::to_string(data->GetSoundVolume()));
    ASSERT_NE(data->GetSoundLoopFlag(), 0u) << "a container's sound loops by default";
    struct Case {
        const char* change;
        std::function<void()> make;
        const char16_t* member;
        std::string shown;
    };
    KVString typed;
    const Case cases[] = {
        {"loop switch off", [&] { View().OnLoopInfinitely(); }, u"KVSoundLoops", std::to_string(data->GetSoundLoops())},
        {"loop count", [&] { View().OnLoopCount(KVString(u"3"), typed); }, u"KVSoundLoops", "3"},
        {"volume let go", [&] { View().OnInitialSoundVolume(35, true); View().OnInitialSoundVolume(40, false); },
         u"KVSoundVolume", "40"},
        {"balance let go", [&] { View().OnInitialSoundBalance(-50, false); }, u"KVSoundPan", "-50"},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(actorSound(c.member), c.shown) << c.change;
    }
    // While the thumb is held the actor keeps what it had.
    View().OnInitialSoundVolume(70, true);
    EXPECT_EQ(actorSound(u"KVSoundVolume"), "40");
    View().OnInitialSoundVolume(70, false);
    EXPECT_EQ(actorSound(u"KVSoundVolume"), "70");
    View().OnStopPlayback();
}

} // namespace
} // namespace kvtest
