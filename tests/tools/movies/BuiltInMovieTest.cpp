// The program's built-in movies: what the program looks up in each, the buttons' state protocol,
// the clicks they report, the layouts' stop viewer and areas, the start page and the template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/util/KVModule.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "player/shape/KVRenderShapeDef.h"
#include "resources/OstrandWalkResources.h"
#include "script/interpreter/KVActionRuntime.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/support/GoldenImage.h"
#include "tests/tools/movies/BuiltInMoviePlayer.h"

namespace kvtest {
namespace {

const std::vector<std::string> kLayoutButtons = {"mBeginButton", "mPrevButton", "mPlayPauseButton", "mNextButton",
                                                 "mEndButton"};
const std::vector<std::string> kToolbarButtons = {"mBeginButton",  "mPrevActButton", "mPrevButton",
                                                  "mPlayPauseButton", "mNextButton", "mNextActButton",
                                                  "mEndButton",    "mSpeakerButton", "mEditModeButton"};
const std::vector<std::string> kCaptionButtons = {
    "mPresentationsButton", "mAuthoringButton", "mResourcesButton", "mRecentPresentationsButton",
    "mSelectThemeButton",   "mPropertyInfoButton", "mPresentationButton", "mPublishButton",
    "mSupportButton",       "mTutorialsButton",  "mCustomerSiteButton", "mCaptionBar"};

// The buttons each movie offers the program.
struct MovieButtons {
    uint16_t id;
    std::vector<std::string> buttons;
};
const std::vector<MovieButtons> kButtons = {
    {470, kLayoutButtons}, {471, kLayoutButtons}, {472, kLayoutButtons}, {473, kLayoutButtons},
    {474, kLayoutButtons}, {514, kToolbarButtons}, {487, kCaptionButtons}, {453, {"mPlayButton", "mPauseButton"}},
};

struct MovieContract {
    uint16_t id;
    std::vector<std::string> clips;
    std::vector<std::string> textFields;
    std::vector<std::string> functions;
};

TEST(BuiltInMovieTest, EveryMovieCarriesWhatTheProgramLooksUp)
{
    const std::vector<std::string> viewer = {"mPPVParent", "mPPVParent.mPPViewer"};
    const std::vector<std::string> viewerCalls = {"mPPVParent.mPPViewer.SetBasePresentationPoint",
                                                  "mPPVParent.mPPViewer.SetCurrentPP"};
    const std::vector<MovieContract> contracts = {
        {470, viewer, {}, viewerCalls},
        {471, viewer, {"mTextArea.label"}, viewerCalls},
        {472, viewer, {"mTextArea.label"}, viewerCalls},
        {473, viewer, {"mTextArea.label"}, viewerCalls},
        {474, viewer, {"mTextArea.label"}, viewerCalls},
        {487, {"mCaptionBar", "mCaptionBar.mExtents", "mCategoryBar", "mRecentPresentationsButton.mButtonText"},
         {"mTitle", "mRecentPresentationsButton.mButtonText.mText"}, {}},
        {491, {"mTextClip"}, {"mTextClip.mText"}, {}},
        {520, {}, {"mMajorVersion", "mBuild"}, {}},
        {522, {}, {"mMajorVersion", "mBuild"}, {}},
        {453, {"mPlayButton", "mPauseButton"}, {}, {}},
        {514, {}, {}, {}},
        {455, {}, {}, {}},
    };
    SetInstanceHandle(&OstrandWalkResources());
    for (const MovieContract& contract : contracts) {
        SCOPED_TRACE("movie " + std::to_string(contract.id));
        // The program stores its movies compressed.
        const std::span<const unsigned char> bytes =
            LoadResourceData(FindResourceHandle(contract.id, u"_______"), u"_______", contract.id);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "CWS");
        BuiltInMoviePlayer movie(contract.id);
        ASSERT_TRUE(movie.Loaded());
        for (const std::string& path : contract.clips)
            EXPECT_TRUE(movie.IsClip(path)) << path;
        for (const std::string& path : contract.textFields)
            EXPECT_TRUE(movie.IsTextField(path)) << path;
        for (const std::string& path : contract.functions)
            EXPECT_TRUE(movie.IsFunction(path)) << path;
    }
    // The layout without notes has no notes field; the title and the recent button start as shown.
    BuiltInMoviePlayer noNotes(470);
    EXPECT_EQ(noNotes.Find("mTextArea"), nullptr);
    BuiltInMoviePlayer caption(487);
    EXPECT_EQ(caption.Text("mRecentPresentationsButton.mButtonText.mText"), "Recent Tours");
    EXPECT_EQ(caption.Text("mTitle"), "");
}

TEST(BuiltInMovieTest, ButtonsKeepTheirStateInLiveMembers)
{
    for (const MovieButtons& movieButtons : kButtons) {
        BuiltInMoviePlayer movie(movieButtons.id);
        ASSERT_TRUE(movie.Loaded());
        for (const std::string& button : movieButtons.buttons) {
            SCOPED_TRACE("movie " + std::to_string(movieButtons.id) + " " + button);
            ASSERT_TRUE(movie.IsClip(button));
            ASSERT_TRUE(movie.IsFunction(button + ".Enable"));
            ASSERT_TRUE(movie.IsFunction(button + ".SetCheck"));
            // The program keeps references to these members once and reads them on every update.
            KVRenderActionVariable* disabled = movie.Slot(button + ".mDisabled");
            KVRenderActionVariable* toggled = movie.Slot(button + ".mToggled");
            KVRenderActionVariable* pressed = movie.Slot(button + ".mPressed");
            ASSERT_NE(disabled, nullptr);
            ASSERT_NE(toggled, nullptr);
            ASSERT_NE(pressed, nullptr);
            EXPECT_FALSE(movie.Flag(button + ".mDisabled"));
            EXPECT_FALSE(movie.Flag(button + ".mToggled"));

            ASSERT_TRUE(movie.Invoke(button, "Enable", {KVRenderActionObject(false)}));
            EXPECT_TRUE(movie.Flag(button + ".mDisabled"));
            EXPECT_FALSE(movie.Flag(button + ".enabled"));
            ASSERT_TRUE(movie.Invoke(button, "SetCheck", {KVRenderActionObject(true)}));
            EXPECT_TRUE(movie.Flag(button + ".mToggled"));
            EXPECT_TRUE(movie.Flag(button + ".mPressed"));
            ASSERT_TRUE(movie.Invoke(button, "Enable", {KVRenderActionObject(true)}));
            ASSERT_TRUE(movie.Invoke(button, "SetCheck", {KVRenderActionObject(false)}));
            EXPECT_FALSE(movie.Flag(button + ".mDisabled"));
            EXPECT_TRUE(movie.Flag(button + ".enabled"));
            EXPECT_FALSE(movie.Flag(button + ".mToggled"));
            EXPECT_FALSE(movie.Flag(button + ".mPressed"));
            EXPECT_EQ(movie.Slot(button + ".mDisabled"), disabled);
            EXPECT_EQ(movie.Slot(button + ".mToggled"), toggled);
            EXPECT_EQ(movie.Slot(button + ".mPressed"), pressed);
        }
    }
}

TEST(BuiltInMovieTest, ToolbarTooltipsFindEachButtonAsTheParentOfWhatIsUnderThePointer)
{
    BuiltInMoviePlayer movie(514);
    ASSERT_TRUE(movie.Loaded());
    for (const std::string& button : kToolbarButtons) {
        SCOPED_TRACE(button);
        const std::vector<double> box = movie.Bounds(button);
        ASSERT_EQ(box.size(), 4u);
        // Near a corner as well as at the centre: the whole face belongs to the button.
        for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.15, 0.15}}) {
            const auto x = static_cast<int32_t>((box[0] + (box[2] - box[0]) * fx) * 20);
            const auto y = static_cast<int32_t>((box[1] + (box[3] - box[1]) * fy) * 20);
            KVRenderActionDisplayObject* hit = movie.Player().HitTest(x, y);
            ASSERT_NE(hit, nullptr);
            ASSERT_NE(hit->GetParent(), nullptr);
            EXPECT_EQ(hit->GetParent()->GetName().ToUtf8(), button);
        }
    }
}

TEST(BuiltInMovieTest, ClickingAnEnabledButtonReportsItToTheRoot)
{
    for (uint16_t id : {470, 474, 487, 514}) {
        BuiltInMoviePlayer movie(id);
        ASSERT_TRUE(movie.Loaded());
        const auto& buttons = std::find_if(kButtons.begin(), kButtons.end(),
                                           [id](const MovieButtons& entry) { return entry.id == id; })->buttons;
        for (const std::string& button : buttons) {
            SCOPED_TRACE("movie " + std::to_string(id) + " " + button);
            movie.TakeCalls();
            movie.Click(button);
            std::vector<BuiltInMoviePlayer::Call> calls = movie.TakeCalls();
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].function, "OnButtonPressed");
            EXPECT_TRUE(calls[0].thisIsRoot);
            EXPECT_EQ(calls[0].arguments, std::vector<std::string>{button});

            ASSERT_TRUE(movie.Invoke(button, "Enable", {KVRenderActionObject(false)}));
            movie.Click(button);
            EXPECT_TRUE(movie.TakeCalls().empty());
            ASSERT_TRUE(movie.Invoke(button, "Enable", {KVRenderActionObject(true)}));
        }
    }
}

// A stop snapshot as the publisher exports it: a sprite holding one filled rectangle.
void AddSnapshot(KVRenderDictionary& dictionary, const char16_t* name, int32_t width, int32_t height)
{
    const int32_t shapeId = dictionary.GetNextFreeId(0);
    auto* shape = new KVRenderShapeDef(shapeId, KVRect(0, 0, width * 20, height * 20), &dictionary);
    shape->EnableUndo();
    shape->BeginFill(0xC04040FF);
    shape->MoveTo(KVPoint(0, 0));
    shape->LineTo(KVPoint(width * 20, 0));
    shape->LineTo(KVPoint(width * 20, height * 20));
    shape->LineTo(KVPoint(0, height * 20));
    shape->LineTo(KVPoint(0, 0));
    shape->RefreshStyleState();
    dictionary.SetAt(shapeId, shape);
    const int32_t spriteId = dictionary.GetNextFreeId(0);
    auto* sprite = new KVRenderSpriteDef(spriteId, 1, &dictionary);
    sprite->EnableUndo();
    dictionary.SetAt(spriteId, sprite);
    auto* place = new KVRenderPlaceObject(shapeId, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 0, 0));
    place->EnableUndo();
    place->UpdateUnnamedFlag();
    sprite->GetFrame(0)->AddTag(place);
    dictionary.SetName(KVString(name), spriteId);
}

KVActionRef NewPoint(KVRenderer& player, const char16_t* id)
{
    KVActionRef point = player.GetRuntime().NewObject();
    point->SetMember(KVString(u"mPointID"), KVRenderActionObject(id));
    return point;
}

TEST(BuiltInMovieTest, LayoutViewerShowsEachStopFittedAndReportsTheChange)
{
    BuiltInMoviePlayer movie(471);
    ASSERT_TRUE(movie.Loaded());
    // Twice as wide as the area and much taller: the height decides the scale.
    AddSnapshot(*movie.Player().GetMovie(0), u"__KVPPV-p2", 2336, 1842);
    KVActionRef first = NewPoint(movie.Player(), u"p1");
    KVActionRef second = NewPoint(movie.Player(), u"p2");
    KVActionRef third = NewPoint(movie.Player(), u"p3");
    first->SetMember(KVString(u"mNext"), KVRenderActionObject::Reference(second.get()));
    second->SetMember(KVString(u"mNext"), KVRenderActionObject::Reference(third.get()));
    movie.TakeCalls();

    const std::string viewer = "mPPVParent.mPPViewer";
    ASSERT_TRUE(movie.Invoke(viewer, "SetBasePresentationPoint", {KVRenderActionObject::Reference(first.get())}));
    std::vector<BuiltInMoviePlayer::Call> calls = movie.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "OnPointChanged");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"p1", "none"}));
    // No snapshot for the first stop: the viewer says so instead of showing a stale picture.
    EXPECT_EQ(movie.Find(viewer + ".mSnapshot"), nullptr);
    EXPECT_TRUE(movie.IsTextField(viewer + ".mEmpty"));
    EXPECT_EQ(movie.Text("mBar.mPosition"), "Stop 1 of 3");

    ASSERT_TRUE(movie.Invoke(viewer, "SetCurrentPP",
                             {KVRenderActionObject::Reference(second.get()), KVRenderActionObject(false)}));
    calls = movie.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"p2", "p1"}));
    ASSERT_TRUE(movie.IsClip(viewer + ".mSnapshot"));
    EXPECT_EQ(movie.Find(viewer + ".mEmpty"), nullptr);
    const std::vector<double> area = movie.Bounds("mPPVParent.mMask");
    const std::vector<double> shown = movie.Bounds(viewer + ".mSnapshot");
    ASSERT_EQ(area.size(), 4u);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NEAR(shown[1], area[1], 0.5);
    EXPECT_NEAR(shown[3], area[3], 0.5);
    EXPECT_NEAR(shown[2] - shown[0], 2336.0 * 614 / 1842, 0.5);
    EXPECT_NEAR(shown[0] - area[0], area[2] - shown[2], 0.5); // centred
    EXPECT_EQ(movie.Text("mBar.mPosition"), "Stop 2 of 3");

    // Going back to a stop without a snapshot drops the picture.
    ASSERT_TRUE(movie.Invoke(viewer, "SetCurrentPP",
                             {KVRenderActionObject::Reference(first.get()), KVRenderActionObject(false)}));
    EXPECT_EQ(movie.Find(viewer + ".mSnapshot"), nullptr);
    EXPECT_EQ(movie.TakeCalls().at(0).arguments, (std::vector<std::string>{"p1", "p2"}));
}

TEST(BuiltInMovieTest, LayoutsGiveTheViewerThePublishedAreaAndKeepTheNotesBesideIt)
{
    struct Layout {
        uint16_t id;
        int width, height;
        const char* notes; // where the notes field lies relative to the viewer
    };
    const Layout layouts[] = {{470, 1168, 824, ""}, {471, 1168, 614, "below"}, {472, 1168, 614, "above"},
                              {473, 1158, 824, "left"}, {474, 1158, 824, "right"}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE("movie " + std::to_string(layout.id));
        BuiltInMoviePlayer movie(layout.id);
        ASSERT_TRUE(movie.Loaded());
        const std::vector<double> area = movie.Bounds("mPPVParent.mMask");
        ASSERT_EQ(area.size(), 4u);
        EXPECT_EQ(area[2] - area[0], layout.width);
        EXPECT_EQ(area[3] - area[1], layout.height);
        const double frameWidth = movie.FrameRect().Width() / 20.0, frameHeight = movie.FrameRect().Height() / 20.0;
        EXPECT_GE(area[0], 0);
        EXPECT_LE(area[2], frameWidth);
        const std::vector<double> bar = movie.Bounds("mBar");
        ASSERT_EQ(bar.size(), 4u);
        EXPECT_GE(bar[1], area[3]);
        EXPECT_LE(bar[3], frameHeight);
        const std::string where = layout.notes;
        if (where.empty())
            continue;
        const std::vector<double> notes = movie.Bounds("mTextArea");
        ASSERT_EQ(notes.size(), 4u);
        if (where == "below")
            EXPECT_GT(notes[1], area[3]);
        else if (where == "above")
            EXPECT_LT(notes[3], area[1]);
        else if (where == "left")
            EXPECT_LT(notes[2], area[0]);
        else
            EXPECT_GT(notes[0], area[2]);
        EXPECT_LE(notes[3], bar[1]);
        // A click in the notes area lands on the field the program makes editable.
        KVRenderActionDisplayObject* hit = movie.Player().HitTest(static_cast<int32_t>((notes[0] + notes[2]) * 10),
                                                                  static_cast<int32_t>((notes[1] + notes[3]) * 10));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetName().ToUtf8(), "label");
    }
}

TEST(BuiltInMovieTest, StartPageShowsTheTourNameAndTogglesPlayAndPauseInOnePlace)
{
    BuiltInMoviePlayer movie(453);
    ASSERT_TRUE(movie.Loaded());
    KVRenderDefinition* picture = movie.Player().GetMovie(0)->LookupName(KVString(u"KVExportImage"));
    ASSERT_NE(dynamic_cast<KVRenderBitmapDef*>(picture), nullptr);
    EXPECT_EQ(picture->GetKind(), kTagDefineBitsLossless2);

    movie.Root().SetMember(KVString(u"mFileName"), KVRenderActionObject(u"Harbour Walk"));
    movie.Frames(1);
    EXPECT_EQ(movie.Text("mNameText"), "Harbour Walk");

    EXPECT_EQ(movie.Bounds("mPlayButton"), movie.Bounds("mPauseButton"));
    const std::vector<double> box = movie.Bounds("mPlayButton");
    ASSERT_EQ(box.size(), 4u);
    const double x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2;
    EXPECT_TRUE(movie.Flag("mPlayButton._visible"));
    EXPECT_FALSE(movie.Flag("mPauseButton._visible"));
    movie.ClickAt(x, y);
    EXPECT_FALSE(movie.Flag("mPlayButton._visible"));
    EXPECT_TRUE(movie.Flag("mPauseButton._visible"));
    // The program replays a click at the play point to return the toggle to play.
    movie.ClickAt(x, y);
    EXPECT_TRUE(movie.Flag("mPlayButton._visible"));
    EXPECT_FALSE(movie.Flag("mPauseButton._visible"));
    std::vector<BuiltInMoviePlayer::Call> calls = movie.TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"mPlayButton"});
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"mPauseButton"});
}

TEST(BuiltInMovieTest, ActorTemplateIsUtf8WithCrLfAndTheGeneratedRegions)
{
    SetInstanceHandle(&OstrandWalkResources());
    const std::span<const unsigned char> bytes = LoadResourceData(FindResourceHandle(509, u"TEXT"), u"TEXT", 509);
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << "line end at byte " << at;
    for (const char* line :
         {"\r\nclass ##class_name## extends __KVActor\r\n", "\t// KVO_VARIABLES ##class_name##\r\n",
          "\t// KVO_VARIABLES\r\n", "\t\t// KVO_INIT_VARIABLES ##class_name##\r\n", "\t\t// KVO_INIT_VARIABLES\r\n",
          "\t\t// KVO_CALL_PROPERTY_METHODS ##class_name##\r\n", "\t\t// KVO_CALL_PROPERTY_METHODS\r\n",
          "\t// KVO_PROPERTY_METHODS ##class_name##\r\n", "\t// KVO_PROPERTY_METHODS\r\n",
          "trace(\"##class_name## constructor called.\");", "KVDisplayName = \"Display Name\";",
          "KVDescription = \"Place your Actor's description here.\";", "gotoAndPlay(\"KVJump\");",
          "gotoAndPlay(\"KVAdd\");", "gotoAndPlay(\"KVRemoveStop\");", "gotoAndPlay(\"KVRemove\");",
          "mSequenceActionName = \"KVPreview\";", "__KVAnalyzing__"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The drawn movie against golden/<name> (OW_UPDATE_GOLDEN rewrites it).
void ExpectMatchesGolden(KVMemoryDIB& output, const std::string& name)
{
    kvtest::ExpectMatchesGolden(output, OW_MOVIES_GOLDEN_DIR, name);
}

TEST(BuiltInMovieTest, ToolbarAndCaptionStripDrawAsDesigned)
{
    for (auto [id, name] : {std::pair<uint16_t, const char*>{514, "toolbar.png"}, {487, "caption-strip.png"}}) {
        BuiltInMoviePlayer movie(id);
        ASSERT_TRUE(movie.Loaded());
        // A disabled and a checked button show their states.
        ASSERT_TRUE(movie.Invoke(id == 514 ? "mEndButton" : "mPublishButton", "Enable", {KVRenderActionObject(false)}));
        ASSERT_TRUE(movie.Invoke(id == 514 ? "mSpeakerButton" : "mAuthoringButton", "SetCheck",
                                 {KVRenderActionObject(true)}));
        movie.Frames(1);
        movie.Player().RedrawAll();
        ExpectMatchesGolden(movie.Player().GetRasterizer().GetOutput(), name);
    }
}

// The picture area is a shape filled with the bitmap "KVExportImage": its pixels must show.
TEST(BuiltInMovieTest, StartPageDrawsItsPictureThroughABitmapFill)
{
    BuiltInMoviePlayer movie(453);
    ASSERT_TRUE(movie.Loaded());
    movie.Player().RedrawAll();
    ExpectMatchesGolden(movie.Player().GetRasterizer().GetOutput(), "start-page.png");
}

} // namespace
} // namespace kvtest
