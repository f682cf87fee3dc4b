// The movie-drawn toolbar: its button records, the command update pass, pressed buttons and
// tooltip texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest/QTest>

#include "app/KVOstrandApp.h"
#include "panes/KVAppFlashToolBar.h"
#include "platform/ui/CommandTarget.h"
#include "player/core/KVRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVRenderActionType.h"

namespace {

// A window that takes the toolbar's commands: every command is recorded; the update handlers
// disable "previous scene" and check "sound".
struct Owner : QWidget, kvp::CommandTarget {
    std::vector<uint32_t> commands;
    bool prevEnabled = false;
    bool speakerChecked = true;

    Owner()
    {
        for (const KVAppFlashToolBar::Button& button : KVAppFlashToolBar::ButtonTable())
            OnCommand(button.command, [this](uint32_t id) { commands.push_back(id); });
        OnUpdate(33285, [this](kvp::CommandUI& state) { state.Enable(prevEnabled); });
        OnUpdate(33316, [this](kvp::CommandUI& state) { state.SetCheck(speakerChecked); });
    }
};

bool Flag(KVRenderActionMovieClip* clip, const char16_t* member)
{
    KVRenderActionObject value;
    return clip->GetMember(KVString(member), value) && value.Dereference()->ToBoolean(8);
}

QPoint Centre(KVAppFlashToolBar& toolbar, KVRenderActionMovieClip* clip)
{
    const KVRect bounds = toolbar.GetRenderer()->StageRectToWindow(clip->GetWorldBounds());
    return QPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

class FlashToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_toolbar = new KVAppFlashToolBar(&m_owner);
        m_toolbar->CreateMovie();
        m_owner.resize(400, 100);
        m_owner.show();
    }

    Owner m_owner;
    KVAppFlashToolBar* m_toolbar = nullptr;  // owned by m_owner
};

TEST_F(FlashToolBarTest, TheMovieSizesThePaneAndHasEveryButton)
{
    const KVRect& frame = m_toolbar->GetRenderer()->GetFrameRect();
    EXPECT_EQ(m_toolbar->size(), QSize(frame.Width() / 20, frame.Height() / 20));
    ASSERT_EQ(m_toolbar->GetButtonCount(), KVAppFlashToolBar::kButtonCount);
    for (int i = 0; i < KVAppFlashToolBar::kButtonCount; ++i)
        EXPECT_NE(m_toolbar->GetButtonClip(i), nullptr) << i;
}

TEST_F(FlashToolBarTest, UpdateHandlersDriveTheButtonsOnlyWhenTheirStateChanges)
{
    KVRenderActionMovieClip* prev = m_toolbar->GetButtonClip(2);
    KVRenderActionMovieClip* speaker = m_toolbar->GetButtonClip(7);
    EXPECT_TRUE(m_toolbar->UpdateCommandUI());
    EXPECT_TRUE(Flag(prev, u"mDisabled"));
    EXPECT_TRUE(Flag(speaker, u"mToggled"));
    EXPECT_FALSE(Flag(m_toolbar->GetButtonClip(0), u"mDisabled"));
    EXPECT_FALSE(m_toolbar->UpdateCommandUI()) << "nothing changed: no script is called";

    // A button whose members already show the state is not told again.
    speaker->SetMember(KVString(u"mPressed"), KVRenderActionObject(false));
    EXPECT_FALSE(m_toolbar->UpdateCommandUI()) << "mToggled wins over mPressed";
    m_owner.prevEnabled = true;
    m_owner.speakerChecked = false;
    EXPECT_TRUE(m_toolbar->UpdateCommandUI());
    EXPECT_FALSE(Flag(prev, u"mDisabled"));
    EXPECT_FALSE(Flag(speaker, u"mToggled"));

    // While the presentation starts at its layout point no pass runs.
    KVOstrandApp app;
    app.SetDocumentFlags(1);
    m_owner.prevEnabled = false;
    EXPECT_FALSE(m_toolbar->UpdateCommandUI());
    EXPECT_FALSE(Flag(prev, u"mDisabled"));
}

// The toolbar's movie does not play by itself: its player ticks only on input. An update pass
// long after the last tick (here the first one, where the movie built its buttons) still redraws
// every button it changes whole, glyph included.
TEST_F(FlashToolBarTest, ButtonsChangedLongAfterTheLastTickAreDrawnWhole)
{
    double now = 0;
    m_toolbar->GetRenderer()->GetRuntime().SetClock([&now] { return now; });
    KVRenderActionMovieClip* prev = m_toolbar->GetButtonClip(2);
    KVRenderActionMovieClip* speaker = m_toolbar->GetButtonClip(7);
    auto glyphShown = [](KVRenderActionMovieClip* button) {
        KVRenderActionObject glyph;
        if (!button->GetMember(KVString(u"mGlyph"), glyph) || !glyph.Dereference() ||
            glyph.Dereference()->GetType() != kActionMovieClip)
            return false;
        const KVRect bounds = static_cast<KVRenderActionMovieClip*>(glyph.Dereference())->GetWorldBounds();
        return !bounds.IsUnset() && !bounds.IsEmpty();
    };
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        now += 60000;  // a minute with the pointer elsewhere
        m_owner.prevEnabled = pass % 2 == 1;
        m_owner.speakerChecked = pass % 2 == 0;
        ASSERT_TRUE(m_toolbar->UpdateCommandUI());
        EXPECT_EQ(Flag(prev, u"mDisabled"), !m_owner.prevEnabled);
        EXPECT_EQ(Flag(speaker, u"mToggled"), m_owner.speakerChecked);
        EXPECT_TRUE(glyphShown(prev));
        EXPECT_TRUE(glyphShown(speaker));
    }
}

TEST_F(FlashToolBarTest, PressingAButtonInTheMoviePostsItsCommand)
{
    KVRenderActionMovieClip* next = m_toolbar->GetButtonClip(4);
    const QPoint centre = Centre(*m_toolbar, next);
    QTest::mouseMove(m_toolbar, centre);
    QTest::mousePress(m_toolbar, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(m_toolbar, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(m_owner.commands.empty()) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(m_owner.commands, std::vector<uint32_t>{33284});
    EXPECT_EQ(m_toolbar->ButtonAt(centre), 4);

    // The tooltip shows the command's label over its description.
    QHelpEvent help(QEvent::ToolTip, centre, m_toolbar->mapToGlobal(centre));
    QApplication::sendEvent(m_toolbar, &help);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Go To Next Scene"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Go to the next scene in the current act.")));

    // Leaving the window drops the movie's hover look.
    QTest::mouseMove(m_toolbar, Centre(*m_toolbar, m_toolbar->GetButtonClip(0)));
    EXPECT_TRUE(Flag(m_toolbar->GetButtonClip(0), u"mHover"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_toolbar, &leave);
    EXPECT_FALSE(Flag(m_toolbar->GetButtonClip(0), u"mHover"));
}

TEST_F(FlashToolBarTest, TheCallbackIgnoresWrongCallersAndUnknownButtons)
{
    KVRenderer& player = *m_toolbar->GetRenderer();
    KVRenderActionMovieClip* root = player.GetLevelClip(0);
    KVRenderActionObject result;
    // A button clip as the argument, called on the root: posted.
    player.GetRuntime().CallMethodByName(*root, KVString(u"OnButtonPressed"),
                                         {KVRenderActionObject(KVString(u"mEndButton"))}, &result);
    KVRenderActionObject clip;
    clip.SetReference(m_toolbar->GetButtonClip(6));
    player.GetRuntime().CallMethodByName(*root, KVString(u"OnButtonPressed"), {clip}, &result);
    // Called on another clip than the toolbar's root: nothing.
    player.GetRuntime().CallMethodByName(*m_toolbar->GetButtonClip(1), KVString(u"OnButtonPressed"), {clip}, &result);
    QApplication::processEvents();
    EXPECT_EQ(m_owner.commands, std::vector<uint32_t>{33643});
}

TEST(FlashToolBarPromptTest, APromptSplitsIntoDescriptionAndLabelAtItsFirstLineFeed)
{
    struct Case {
        const char16_t* prompt;
        const char* description;
        const char* label;
    };
    const Case cases[] = {
        {u"Go to the next act in the presentation\nGo To Next Act", "Go to the next act in the presentation",
         "Go To Next Act"},
        {u"Recent Presentations", "Recent Presentations", ""},
        {u"\nCurrent Scene", "", "Current Scene"},
        {u"a\nb\nc", "a", "b\nc"},
        {u"", "", ""},
    };
    for (const Case& c : cases) {
        std::string label = "x";
        std::string description = "x";
        KVAppFlashToolBar::SplitPrompt(KVString(c.prompt), label, description);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(label, c.label);
    }
    KVString prompt;
    ASSERT_TRUE(prompt.LoadString(33316));
    EXPECT_EQ(prompt.ToUtf8(), "Toggle sound muting on or off while editing and previewing presentation.\nToggle Sound");
}

TEST(FlashToolBarMissingTest, ButtonsMissingFromTheMovieTakeNoPart)
{
    Owner owner;
    KVAppFlashToolBar before(&owner);
    EXPECT_FALSE(before.UpdateCommandUI()) << "safe before CreateMovie";
    EXPECT_EQ(before.ButtonAt(QPoint(5, 5)), -1);

    // A movie without the button clips: no record has a clip, nothing updates or sends.
    auto* toolbar = new KVAppFlashToolBar(&owner);
    toolbar->CreateMovie(520);
    owner.show();
    for (int i = 0; i < KVAppFlashToolBar::kButtonCount; ++i)
        EXPECT_EQ(toolbar->GetButtonClip(i), nullptr);
    EXPECT_FALSE(toolbar->UpdateCommandUI());
    KVRenderer& player = *toolbar->GetRenderer();
    KVRenderActionObject clip;
    clip.SetReference(player.GetLevelClip(0));
    KVRenderActionObject result;
    player.GetRuntime().CallMethodByName(*player.GetLevelClip(0), KVString(u"OnButtonPressed"), {clip}, &result);
    QApplication::processEvents();
    EXPECT_TRUE(owner.commands.empty());
}

} // namespace
