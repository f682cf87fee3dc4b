// The caption movie's buttons: a press posts the button's command, command states enable the
// buttons unless they are locked, and the title the movie shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "app/KVAppCommandIds.h"
#include "app/KVAppMovieText.h"
#include "app/KVAppMovieWindow.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "tests/app/ribbon/RibbonFixture.h"
#include "platform/ui/FrameWindow.h"
#include "player/core/KVRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

struct Caption : ::testing::Test {
    kvp::FrameWindow frame;
    KVAppMovieWindow movie;
    std::vector<uint32_t> posted;
    std::unique_ptr<KVAppRibbonCaption> caption;

    void SetUp() override
    {
        ASSERT_TRUE(movie.LoadMovie(KVAppIds::kMovieCaption));
        movie.Step();
        caption = std::make_unique<KVAppRibbonCaption>(movie.GetPlayer(), [this](uint32_t id) { posted.push_back(id); });
        caption->Bind();
    }
    KVRenderActionMovieClip& Root() { return *movie.GetPlayer().GetLevelClip(0); }
    KVRenderActionMovieClip& Button(const char16_t* name) { return *FindChildClip(&Root(), KVString(name)); }
    void Press(KVRenderActionObject argument)
    {
        KVRenderActionObject result;
        movie.GetPlayer().GetRuntime().CallMethodByName(Root(), KVString(u"OnButtonPressed"), {argument}, &result);
    }
    bool Flag(const char16_t* button, const char16_t* member)
    {
        KVRenderActionObject value;
        Button(button).GetMember(KVString(member), value);
        return value.Dereference()->ToBoolean(8);
    }
};

TEST_F(Caption, EveryButtonOfTheTablePostsItsCommand)
{
    for (size_t i = 0; i < KVAppRibbonCaption::kButtonCount; ++i)
        EXPECT_TRUE(caption->HasButton(i)) << i;
    for (const auto& entry : KVAppRibbonCaption::Table())
        Press(KVRenderActionObject::Reference(&Button(entry.member)));
    std::vector<uint32_t> expected;
    for (const auto& entry : KVAppRibbonCaption::Table())
        expected.push_back(entry.command);
    EXPECT_EQ(posted, expected);
    EXPECT_EQ(posted.back(), 57664u);  // the caption bar: About

    // No argument, a value that is no clip, or a clip of another name posts nothing.
    posted.clear();
    Press(KVRenderActionObject());
    Press(KVRenderActionObject(u"mAuthoringButton"));
    Press(KVRenderActionObject::Reference(&Root()));
    EXPECT_TRUE(posted.empty());
}

TEST_F(Caption, CommandStatesEnableTheButtonsUnlessLocked)
{
    frame.OnCommand(33561, [](uint32_t) {});
    caption->BindCommands(frame.GetCommands());
    frame.GetCommands().UpdateAll();
    caption->UpdateCommands();
    EXPECT_FALSE(Flag(u"mAuthoringButton", u"mDisabled"));
    EXPECT_TRUE(Flag(u"mPublishButton", u"mDisabled"));  // nobody handles it

    caption->DisableCategoryButtons();
    caption->DisableCategoryButtons();
    EXPECT_TRUE(Flag(u"mAuthoringButton", u"mDisabled"));
    caption->UpdateCommands();  // locked: nothing changes
    EXPECT_TRUE(Flag(u"mAuthoringButton", u"mDisabled"));
    caption->EnableCategoryButtons();
    EXPECT_FALSE(caption->IsLocked());
    EXPECT_FALSE(Flag(u"mPublishButton", u"mDisabled"));
    caption->UpdateCommands();
    EXPECT_TRUE(Flag(u"mPublishButton", u"mDisabled"));
    EXPECT_FALSE(Flag(u"mAuthoringButton", u"mDisabled"));
}

TEST_F(Caption, ButtonsShowTheirPromptsAsToolTips)
{
    for (const char16_t* name : {u"mAuthoringButton", u"mSupportButton"}) {
        KVRenderActionMovieClip& button = Button(name);
        const KVRect bounds = button.GetBoundsThrough(button.GetWorldMatrix());
        const QString tip = caption->ToolTipAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        EXPECT_EQ(tip, name == std::u16string_view(u"mAuthoringButton") ? QStringLiteral("Authoring")
                                                                        : QStringLiteral("Support"));
    }
    EXPECT_EQ(caption->ToolTipAt(-2000, -2000), QString());
}

TEST_F(Caption, TheTitleIsBracketedAndQuoted)
{
    auto shown = [&] {
        KVRenderActionObject text;
        Root().FindChildByName(KVString(u"mTitle"))->GetMember(KVString(u"text"), text);
        return text.Dereference()->ToString(8).ToUtf8();
    };
    caption->SetTitle(KVString(u"Report"));
    EXPECT_EQ(caption->GetTitle().ToUtf8(), "[Report]");
    EXPECT_EQ(shown(), "\"Report\"");
    caption->SetTitle(KVString());
    EXPECT_EQ(caption->GetTitle().ToUtf8(), "");
    EXPECT_EQ(shown(), "");
}

// Through the window's own pointer events: a jump out of the window drops the hover look, and a
// disabled button takes none.
TEST_F(Caption, HoverLooksGoWithThePointerAndNeverShowOnADisabledButton)
{
    const QSize size = movie.GetMovieSize();
    movie.resize(size);
    movie.SetViewSize(size);
    auto centre = [&](const char16_t* name) {
        KVRenderActionMovieClip& button = Button(name);
        const KVRect bounds = button.GetBoundsThrough(button.GetWorldMatrix());
        const KVRect& frame = movie.GetPlayer().GetFrameRect();
        const double x = ((bounds.left + bounds.right) / 2.0 - frame.left) * size.width() / frame.Width();
        const double y = ((bounds.top + bounds.bottom) / 2.0 - frame.top) * size.height() / frame.Height();
        return QPointF(x, y);
    };
    auto moveTo = [&](const QPointF& at) {
        QMouseEvent move(QEvent::MouseMove, at, movie.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&movie, &move);
    };
    auto leave = [&] {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&movie, &event);
    };

    moveTo(centre(u"mPresentationButton"));
    EXPECT_TRUE(Flag(u"mPresentationButton", u"mHover"));
    leave();
    EXPECT_FALSE(Flag(u"mPresentationButton", u"mHover"));

    caption->DisableCategoryButtons();
    ASSERT_TRUE(Flag(u"mSelectThemeButton", u"mDisabled"));
    moveTo(centre(u"mSelectThemeButton"));
    EXPECT_FALSE(Flag(u"mSelectThemeButton", u"mHover"));
    QMouseEvent press(QEvent::MouseButtonPress, centre(u"mSelectThemeButton"), movie.mapToGlobal(centre(u"mSelectThemeButton")),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&movie, &press);
    EXPECT_FALSE(Flag(u"mSelectThemeButton", u"mDown"));
}

TEST(CaptionLayout, TheStripScalesOnlyForMuchTallerCategories)
{
    struct Case {
        int categoryHeight;
        double scale;
    };
    // The movie is 135 high: 114 below its caption row.
    for (const Case& c : {Case{0, 1.0}, Case{100, 1.0}, Case{114, 1.0}, Case{125, 1.0}, Case{126, 126.0 / 114},
                          Case{228, 2.0}})
        EXPECT_DOUBLE_EQ(KVAppRibbonBar::CaptionScale(c.categoryHeight, 135), c.scale) << c.categoryHeight;
}

TEST(CaptionLayout, TheMovieStandsLeftAtItsSizeWithTabsAndCategoriesRightOfIt)
{
    RibbonFixture ribbon;
    auto* movie = new KVAppMovieWindow;
    ASSERT_TRUE(movie->LoadMovie(KVAppIds::kMovieCaption));
    auto* title = new KVAppMovieWindow;
    ASSERT_TRUE(title->LoadMovie(KVAppIds::kMovieTitle));
    ribbon.bar.SetCaptionMovie(movie);
    ribbon.bar.SetTitleMovie(title);
    ribbon.bar.resize(1400, ribbon.bar.CalcHeight());
    ribbon.bar.RecalcLayout();

    // At design size: the whole movie, and the bar is never lower than it.
    EXPECT_EQ(movie->size(), movie->GetMovieSize());
    EXPECT_EQ(ribbon.bar.GetCaptionRect(), QRect(QPoint(0, 0), movie->GetMovieSize()));
    EXPECT_GE(ribbon.bar.height(), KVAppRibbonBar::kMinimumMovieHeight);

    KVAppRibbonCategory* home = ribbon.content.GetCategory(1);
    home->SetVisible(true);
    ASSERT_TRUE(ribbon.bar.SetActiveCategory(home));
    const int right = ribbon.bar.GetCaptionRect().right();
    EXPECT_GT(home->GetTabRect().left(), right);
    EXPECT_GT(home->GetRect().left(), right);
    EXPECT_TRUE(title->isHidden());

    // With no category the workspace title shows beside the movie, at the bar's foot.
    ASSERT_TRUE(ribbon.bar.SetActiveCategory(nullptr));
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->x(), right + 10);
    EXPECT_EQ(title->geometry().bottom(), ribbon.bar.height() - 3);
    EXPECT_EQ(title->size(), title->GetMovieSize());

    // A window narrower than caption and title (a small or scaled screen) cuts the title at the
    // bar's edge instead of letting it run past the window.
    const int room = title->GetMovieSize().width() / 2;
    ribbon.bar.resize(right + 10 + room + 2, ribbon.bar.height());
    ribbon.bar.RecalcLayout();
    EXPECT_EQ(title->width(), room);
    EXPECT_LT(title->geometry().right(), ribbon.bar.width());
    EXPECT_EQ(title->height(), title->GetMovieSize().height());
}

} // namespace
