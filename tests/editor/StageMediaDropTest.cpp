// Theme assets dragged from the gallery onto the stage of a sample-theme tour: the drop effects,
// a new actor in one undo step, and payloads that name nothing of this process refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>

#include <chrono>
#include <filesystem>
#include <thread>
#include <optional>
#include <vector>

#include "assets/base/KVOAsset.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/model/KVPresentationDocument.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ClipboardFormats.h"
#include "presentation/model/KVPresentationPoint.h"
#include "assets/kinds/KVOAssetVideo.h"
#include "core/collections/KVStringList.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/engine/import/MediaFileMaker.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

class StageMediaDropTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        m_element = m_document->GetTheme()->FindDescendantByName(u"SampleTitle");
        ASSERT_NE(m_element, nullptr);
        m_element->AddRef();
        std::shared_ptr<void> held(m_element, [](void* asset) { static_cast<KVOAsset*>(asset)->Release(); });
        m_handle = kvp::ProcessDragRegistry().Issue(KVOAsset::kClipboardFormat, std::move(held));
        kvp::SetFormatData(m_payload, KVOAsset::kClipboardFormat, kvp::ProcessDragRegistry().MakePayload(m_handle));
    }
    void TearDown() override
    {
        kvp::ProcessDragRegistry().Revoke(m_handle);
        StageTest::TearDown();
    }
    // A window point of empty stage.
    KVPoint EmptyStage() const { return KVPoint(m_view->GetStageOrigin().x + 40, m_view->GetStageOrigin().y + 40); }

    KVOAsset* m_element = nullptr;
    uint32_t m_handle = 0;
    QMimeData m_payload;
};

TEST_F(StageMediaDropTest, ADesignElementDropsAsANewActorInOneStep)
{
    EXPECT_EQ(View().OnDragEnter(m_payload, 0, EmptyStage()), KVAppThemeSampleView::kDropCopy);
    // The drag actor takes the next actor number.
    const auto id = static_cast<int32_t>(Tour().GetNextActorNumber() - 1);
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionByInstance(id), nullptr) << "a number no actor has";
    EXPECT_TRUE(View().GetFlags() & KVAppThemeSampleView::kMediaDrag);
    struct Case {
        uint32_t keys;
        int effect;
    };
    for (const Case c : {Case{0, KVAppThemeSampleView::kDropCopy}, Case{KVAppThemeSampleView::kDragShift, KVAppThemeSampleView::kDropMove},
                         Case{KVAppThemeSampleView::kDragControl, KVAppThemeSampleView::kDropLink}})
        EXPECT_EQ(View().OnDragOver(m_payload, c.keys, EmptyStage()), c.effect) << c.keys;
    EXPECT_TRUE(View().OnDrop(m_payload, KVAppThemeSampleView::kDropCopy, EmptyStage()));
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kMediaDrag);
    EXPECT_NE(Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor")), nullptr);
    EXPECT_NE(ActorClip(id), nullptr) << "the stage shows the new actor";
    EXPECT_EQ(SelectedActorId(), id) << "the new actor is selected";
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Add Actor: Title");
    m_document->OnEditUndo();
    EXPECT_EQ(Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor")), nullptr);
    EXPECT_EQ(ActorClip(id), nullptr);
}

TEST_F(StageMediaDropTest, PayloadsNamingNothingOfThisProcessAreRefused)
{
    QMimeData empty;
    EXPECT_EQ(View().OnDragEnter(empty, 0, EmptyStage()), KVAppThemeSampleView::kDropNone);
    // A record of another process: its handle means nothing here.
    kvp::Bytes foreign = kvp::ProcessDragRegistry().MakePayload(m_handle);
    ASSERT_EQ(foreign.size(), kvp::DragRegistry::kPayloadSize);
    ++foreign[0];
    QMimeData other;
    kvp::SetFormatData(other, KVOAsset::kClipboardFormat, foreign);
    EXPECT_EQ(View().OnDragEnter(other, 0, EmptyStage()), KVAppThemeSampleView::kDropNone);
    EXPECT_FALSE(View().OnDrop(other, KVAppThemeSampleView::kDropCopy, EmptyStage()));
    // A revoked handle (the drag has ended) names nothing either.
    kvp::ProcessDragRegistry().Revoke(m_handle);
    EXPECT_EQ(View().OnDragEnter(m_payload, 0, EmptyStage()), KVAppThemeSampleView::kDropNone);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(StageMediaDropTest, LeavingRemovesTheDragActor)
{
    ASSERT_EQ(View().OnDragEnter(m_payload, 0, EmptyStage()), KVAppThemeSampleView::kDropCopy);
    View().OnDragLeave();
    EXPECT_FALSE(View().GetFlags() & KVAppThemeSampleView::kMediaDrag);
    EXPECT_TRUE(UndoNames().empty());
    // A drop after the drag left adds nothing.
    EXPECT_FALSE(View().OnDrop(m_payload, KVAppThemeSampleView::kDropCopy, EmptyStage()));
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(StageMediaDropTest, ADragThatEndsWithoutADropLeavesNoPictureBehind)
{
    const QImage before = Painted();
    const KVPoint at = EmptyStage();
    ASSERT_EQ(View().OnDragEnter(m_payload, 0, at), KVAppThemeSampleView::kDropCopy);
    for (int step = 1; step <= 4; ++step)
        View().OnDragOver(m_payload, 0, KVPoint(at.x + 30 * step, at.y + 20 * step));
    EXPECT_NE(Painted(), before) << "the dragged actor shows while it is dragged";
    View().OnDragLeave();
    EXPECT_EQ(Painted(), before) << "nothing of the drag stays painted";
}

TEST_F(StageMediaDropTest, TheToolkitsDragEventsAreTheDrop)
{
    ASSERT_TRUE(View().acceptDrops());
    const QPoint at(EmptyStage().x, EmptyStage().y);
    const auto id = static_cast<int32_t>(Tour().GetNextActorNumber());
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &m_payload, Qt::NoButton,
                          Qt::ShiftModifier);
    QApplication::sendEvent(&View(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction) << "Shift moves";
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &m_payload, Qt::NoButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(&View(), &move);
    EXPECT_EQ(move.dropAction(), Qt::LinkAction) << "Ctrl links";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &m_payload, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_NE(Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor")), nullptr);

    // A payload that names nothing of this process is turned away at the door.
    QMimeData other;
    QDragEnterEvent refused(at, Qt::CopyAction, &other, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(StageMediaDropTest, ActorsPlacedByDropsStoreTheSameBytesOnceReopened)
{
    // The fixture's payload lets go of its element before the document goes.
    kvp::ProcessDragRegistry().Revoke(m_handle);
    // The program's tours start from a stored presentation: this one is stored and opened once
    // on a stage before anything is placed.
    const std::filesystem::path made = m_folder / "made.kvos";
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(made));
    ASSERT_NE(ActorClip(m_title), nullptr) << "the stop is on the stage";

    // Two actors of this session beside the two the stop holds: the tour's maps of actors then
    // hold several entries of one hash bucket, and the stage has played the stop's actions.
    const KVPoint origin = View().GetStageOrigin();
    ASSERT_NE(DropFromGallery(u"SampleTitle", QPoint(origin.x + 200, origin.y + 420)), -1);
    ASSERT_NE(DropFromGallery(u"SamplePicture", QPoint(origin.x + 560, origin.y + 120)), -1);
    const std::filesystem::path placed = m_folder / "placed.kvos", again = m_folder / "again.kvos";
    ASSERT_TRUE(m_document->SaveDocument(PathOf(placed)));
    // Opened again and saved: the same presentation.
    ASSERT_NO_FATAL_FAILURE(Reopen(placed, false));
    ASSERT_TRUE(m_document->SaveDocument(PathOf(again)));
    const std::optional<Bytes> first = StreamBytes(placed, u"KVPresentation");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first == StreamBytes(again, u"KVPresentation"));
}

// An imported video dragged from the gallery: placed by the theme's media player on empty stage
// and playing with the tour; refused with its reason where it cannot go.
class StageVideoDropTest : public StageTest {
protected:
    KVOAssetVideo* ImportVideo()
    {
        const std::filesystem::path file = m_media / "harbour.mp4";
        MediaFileRecipe recipe;
        recipe.container = "mp4";
        recipe.videoCodec = "mpeg4";
        recipe.frames = 8;
        if (!MakeMediaFile(file.string(), recipe))
            return nullptr;
        KVOAssetTheme* theme = m_document->GetTheme();
        KVString message;
        if (!theme->ManageSources(KVString::FromUtf8(file.string()), 1, &message))
            return nullptr;
        KVStringList messages;
        for (int round = 0; round < 20000 && theme->HasBusySources(); ++round) {
            theme->DeliverConversions(messages);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return dynamic_cast<KVOAssetVideo*>(theme->FindDescendantByName(u"harbour.mp4"));
    }
    KVPoint EmptyStage() const { return KVPoint(m_view->GetStageOrigin().x + 60, m_view->GetStageOrigin().y + 60); }

    TempDir m_media;
};

TEST_F(StageVideoDropTest, AVideoIsPlacedByTheThemesPlayerAndPlays)
{
    for (const char16_t* player : {u"_KVImageActor", u"_KVMediaPlayer", u"_KVSWFPlayer"})
        EXPECT_NE(m_document->GetTheme()->FindDescendantByName(player), nullptr) << KVString(player).ToUtf8();
    KVOAssetVideo* video = ImportVideo();
    ASSERT_NE(video, nullptr);
    QMimeData payload;
    Payload(video, payload);

    const auto id = static_cast<int32_t>(Tour().GetNextActorNumber());
    ASSERT_EQ(View().OnDragEnter(payload, 0, EmptyStage()), KVAppThemeSampleView::kDropCopy);
    EXPECT_EQ(View().OnDragOver(payload, 0, EmptyStage()), KVAppThemeSampleView::kDropCopy);
    ASSERT_TRUE(View().OnDrop(payload, KVAppThemeSampleView::kDropCopy, EmptyStage()));
    ASSERT_FALSE(UndoNames().empty());
    EXPECT_EQ(UndoNames().front(), "Add Actor: Media");
    EXPECT_NE(Tour().GetCurrentPoint()->FindActionBySequence(id, KVString(u"KVAddActor")), nullptr);

    KVRenderActionDisplayObject* actor = WaitForActorClip(id);
    ASSERT_NE(actor, nullptr);
    KVRenderActionMovieClip* holder =
        actor->AsMovieClip() ? dynamic_cast<KVRenderActionMovieClip*>(actor->AsMovieClip()->FindChildByName(KVString(u"mHolder")))
                             : nullptr;
    ASSERT_NE(holder, nullptr) << "the player holds the video";
    auto* media = dynamic_cast<KVRenderActionMovieClip*>(holder->FindChildByName(KVString(u"mMedia")));
    ASSERT_NE(media, nullptr);
    EXPECT_GT(media->GetFrameCount(), 1);
    KVRenderActionObject frame;
    ASSERT_TRUE(media->GetMember(KVString(u"_currentframe"), frame));
    EXPECT_EQ(frame.AsNumber(8), 1) << "while the tour is edited the video rests on its first frame";
    EXPECT_NE(StagePixels(), QImage()) << "drawn";
}

TEST_F(StageVideoDropTest, ARefusedDropSaysWhyInTheStatusBar)
{
    KVOAssetVideo* video = ImportVideo();
    ASSERT_NE(video, nullptr);
    QMimeData payload;
    Payload(video, payload);
    // The act's own stop takes no actor.
    {
        KVUndoSuppressor quiet;
        Tour().SetCurrentPoint(Tour().GetCurrentLayout());
    }
    View().RefreshStage(true);
    const std::vector<std::string> steps = UndoNames();
    const QPoint at(EmptyStage().x, EmptyStage().y);
    QDragEnterEvent enter(at, Qt::CopyAction, &payload, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    ASSERT_EQ(m_frame.statusMessages.size(), 1u);
    EXPECT_NE(m_frame.statusMessages.front().find("act's own stop"), std::string::npos) << m_frame.statusMessages.front();
    EXPECT_EQ(UndoNames(), steps) << "nothing changed";
}

// The card placed from the gallery, as a person places it: its frame takes pictures whether the
// tour was just made or read back from its file.
TEST_F(StageVideoDropTest, APictureDropsIntoAPictureFrameInANewAndInAReopenedTour)
{
    const KVPoint origin = View().GetStageOrigin();
    const int32_t card = DropFromGallery(u"SamplePicture", QPoint(origin.x + 560, origin.y + 160));
    ASSERT_NE(card, -1);
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened tour" : "new tour");
        if (reopened) {
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(m_folder / "frames.kvos"));
        }
        ASSERT_NE(ActorClip(card), nullptr) << "the picture card is on the stage";
        const std::filesystem::path file = m_media / (reopened ? "quay.png" : "harbour.png");
        QImage picture(64, 48, QImage::Format_RGB32);
        // Another colour each time: the second picture replaces the first.
        picture.fill(reopened ? QColor(40, 60, 200) : QColor(200, 40, 40));
        ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
        KVOAssetTheme* theme = m_document->GetTheme();
        KVString message;
        ASSERT_TRUE(theme->ManageSources(KVString::FromUtf8(file.string()), 1, &message)) << message.ToUtf8();
        KVStringList messages;
        for (int round = 0; round < 20000 && theme->HasBusySources(); ++round) {
            theme->DeliverConversions(messages);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        KVOAsset* image = theme->FindDescendantByName(KVString::FromUtf8(file.filename().string()).GetString());
        ASSERT_NE(image, nullptr);
        QMimeData payload;
        Payload(image, payload);
        const QPoint middle = ActorCentre(card);
        const KVPoint at(middle.x(), middle.y() - 20);
        const size_t actions = Tour().GetCurrentPoint()->GetActionList()->GetCount();
        const QImage before = StagePixels();
        ASSERT_NE(View().OnDragEnter(payload, 0, at), KVAppThemeSampleView::kDropNone);
        EXPECT_NE(View().OnDragOver(payload, 0, at), KVAppThemeSampleView::kDropNone)
            << "the picture frame takes the picture: " << View().GetDropRefusal().ToUtf8();
        EXPECT_NE(View().GetDropTarget(), nullptr) << "the card's picture is the drop target";
        EXPECT_TRUE(View().OnDrop(payload, KVAppThemeSampleView::kDropCopy, at));
        ASSERT_FALSE(UndoNames().empty()) << "the drop is a step of its own";
        EXPECT_EQ(UndoNames().front(), "Replace Content: mPicture.mContent") << "the card's picture is replaced";
        EXPECT_EQ(Tour().GetCurrentPoint()->GetActionList()->GetCount(), actions) << "no actor of its own";
        EXPECT_NE(StagePixels(), before) << "the card shows the picture";
    }
}

} // namespace
} // namespace kvtest
