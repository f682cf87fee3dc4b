// The self-running layout preview: the layout movie's buttons page through the stops, and a
// movie's natives reach the window that plays it, never another one or one that is gone.
#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/KVAppCommandIds.h"
#include "core/file/KVArchive.h"
#include "core/file/KVFile.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "player/core/KVRenderer.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/model/KVRenderDictionary.h"
#include "tests/docwin/DocWindowsFixture.h"

namespace kvtest {
namespace {

class VelquistWindowTest : public ::testing::Test {
protected:
    void SetUp() override { LoadLayout(470); }

    void LoadLayout(uint32_t resource)
    {
        KVRect frame(0, 0, 0, 0);
        m_loader.LoadMovieFromResource(frame, resource, KVString(KVAppIds::kMovieType), 0, nullptr, true);
        ASSERT_GT(frame.Width(), 0) << "the layout movie is built in";
        m_frame = frame;
        m_movie = m_loader.GetMovie(0);
        ASSERT_NE(m_movie, nullptr);
    }

    // Three stops in a chain.
    static std::unique_ptr<KVPresentationPlaybackPoint> Tree()
    {
        auto root = std::make_unique<KVPresentationPlaybackPoint>(KVUniqueID(), nullptr);
        auto* second = new KVPresentationPlaybackPoint(KVUniqueID(), root.get());
        root->SetNext(second);
        auto* third = new KVPresentationPlaybackPoint(KVUniqueID(), second);
        second->SetNext(third);
        return root;
    }

    bool SetUpWindow(KVAppVelquistWindow& window)
    {
        window.resize(604, 458);
        const uint32_t background = 0x17212BFF;
        return window.Setup(m_frame, m_movie, Tree(), KVUniqueID(), &background, 0x1E00);
    }

    static kvp::CommandUI Update(KVAppVelquistWindow& window, uint32_t id)
    {
        kvp::CommandUI state;
        state.id = id;
        window.RouteUpdate(state);
        return state;
    }

    // Calls the movie's OnButtonPressed with one of its buttons, as the layout's scripts do.
    static void PressInMovie(KVAppVelquistWindow& window, const char16_t* button)
    {
        KVRenderActionMovieClip* root = window.GetRootClip();
        ASSERT_NE(root, nullptr);
        KVRenderActionObject clip;
        ASSERT_TRUE(root->GetMember(KVString(button), clip));
        KVRenderActionObject result;
        window.GetRenderer()->GetRuntime().CallMethodByName(*root, KVString(u"OnButtonPressed"), {clip}, &result);
        QApplication::processEvents();
    }

    KVRenderer m_loader;
    KVRect m_frame;
    KVRenderDictionary* m_movie = nullptr;
};

TEST_F(VelquistWindowTest, ButtonsPageThroughTheStops)
{
    KVAppVelquistWindow window;
    EXPECT_FALSE(window.Setup(m_frame, nullptr, Tree(), KVUniqueID(), nullptr, 0x1E00));
    ASSERT_TRUE(SetUpWindow(window));
    ASSERT_NE(window.GetCurrentPoint(), nullptr) << "the layout has its viewer";
    EXPECT_EQ(window.GetCurrentPoint(), window.GetFirstPoint());
    EXPECT_FALSE(Update(window, KVAppVelquistWindow::kBegin).enabled.value_or(true));
    EXPECT_TRUE(Update(window, KVAppVelquistWindow::kNext).enabled.value_or(false));
    EXPECT_FALSE(Update(window, KVAppVelquistWindow::kPlayPause).enabled.value_or(true));
    window.UpdateButtons();

    PressInMovie(window, u"mNextButton");
    EXPECT_EQ(window.GetCurrentPoint(), window.GetFirstPoint()->GetNext());
    ASSERT_TRUE(window.RouteCommand(KVAppVelquistWindow::kEnd));
    EXPECT_EQ(window.GetCurrentPoint(), window.GetLastPoint());
    EXPECT_FALSE(Update(window, KVAppVelquistWindow::kEnd).enabled.value_or(true));
    EXPECT_FALSE(Update(window, KVAppVelquistWindow::kNext).enabled.value_or(true));
    EXPECT_TRUE(Update(window, KVAppVelquistWindow::kPrevious).enabled.value_or(false));
    window.UpdateButtons();
    EXPECT_TRUE(window.Reset());
    EXPECT_EQ(window.GetRenderer(), nullptr);
}

TEST_F(VelquistWindowTest, NativesReachTheirOwnWindowOnly)
{
    auto first = std::make_unique<KVAppVelquistWindow>();
    ASSERT_TRUE(SetUpWindow(*first));
    KVAppVelquistWindow second;  // constructed last
    ASSERT_TRUE(SetUpWindow(second));

    PressInMovie(*first, u"mNextButton");
    EXPECT_EQ(first->GetCurrentPoint(), first->GetFirstPoint()->GetNext()) << "the pressing movie's window moves";
    EXPECT_EQ(second.GetCurrentPoint(), second.GetFirstPoint()) << "the window built last stays";

    // A movie that still names a closed window reaches nothing.
    const uint32_t gone = first->GetHandle();
    first.reset();
    EXPECT_EQ(KVAppVelquistWindow::FromHandle(gone), nullptr);
    second.GetRootClip()->SetMember(KVString(u"__mKVWindow__"), KVRenderActionObject(static_cast<int32_t>(gone)), 3);
    PressInMovie(second, u"mNextButton");
    EXPECT_EQ(second.GetCurrentPoint(), second.GetFirstPoint());
}

TEST_F(VelquistWindowTest, TheMovieHidesAndShowsTheWindowsCursor)
{
    KVAppVelquistWindow window;
    ASSERT_TRUE(SetUpWindow(window));
    KVRendererHostCallbacks& host = window.GetRenderer()->GetHostCallbacks();
    ASSERT_NE(host.cursorVisibility, nullptr);
    EXPECT_TRUE(host.cursorVisibility(host.context, false)) << "shown before";
    EXPECT_EQ(window.cursor().shape(), Qt::BlankCursor);
    EXPECT_FALSE(host.cursorVisibility(host.context, true)) << "hidden before";
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(VelquistWindowTest, NotesStayWithTheirStopAndThePayloadCarriesThem)
{
    LoadLayout(471);  // notes at the bottom
    KVAppVelquistWindow window;
    ASSERT_TRUE(SetUpWindow(window));
    KVRenderActionTextField* notes = window.GetNotesField();
    ASSERT_NE(notes, nullptr) << "the layout has a notes field";
    EXPECT_TRUE(notes->IsInputField());
    const auto typed = [&] {
        KVString text;
        notes->GetText(text);
        return text.ToUtf8();
    };
    notes->SetText(KVString(u"first stop"));
    PressInMovie(window, u"mNextButton");
    ASSERT_EQ(window.GetCurrentPoint(), window.GetFirstPoint()->GetNext());
    EXPECT_EQ(typed(), "");
    notes->SetText(KVString(u"second stop"));
    ASSERT_TRUE(window.RouteCommand(KVAppVelquistWindow::kPrevious));
    EXPECT_EQ(typed(), "first stop");
    ASSERT_TRUE(window.RouteCommand(KVAppVelquistWindow::kNext));
    EXPECT_EQ(typed(), "second stop");

    // The payload: the archive string first, and the notes in the tree it carries.
    KVMemoryFile file(0x10000);
    {
        KVArchive ar(&file, 0x80000002, false, 4096);
        ASSERT_TRUE(window.WritePayload(ar));
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    uint8_t* bytes = file.Detach();
    const std::string payload(reinterpret_cast<const char*>(bytes), length);
    std::free(bytes);
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(static_cast<uint8_t>(payload[0]), 0xFF);
    const std::u16string second = u"second stop";
    EXPECT_NE(payload.find(std::string(reinterpret_cast<const char*>(second.data()), second.size() * 2)),
              std::string::npos);

    window.Reset();
    KVMemoryFile empty(0x10000);
    KVArchive ar(&empty, 0x80000002, false, 4096);
    EXPECT_FALSE(window.WritePayload(ar)) << "no layout movie, no payload";
    ar.Close();
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST_F(VelquistWindowTest, ItsPlayerClockKeepsRunningForwardThroughResizesAndClicks)
{
    // A tick at a time before the player's start would send its frame timer far into the future:
    // the layout would stop stepping and the tour never appear in it.
    KVAppVelquistWindow window;
    ASSERT_TRUE(SetUpWindow(window));
    window.show();
    window.resize(640, 480);
    QApplication::processEvents();
    EXPECT_LT(window.GetRenderer()->GetElapsed(), 60'000u);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_LT(window.GetRenderer()->GetElapsed(), 60'000u);
}

} // namespace
} // namespace kvtest
