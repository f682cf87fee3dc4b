// The tour's editing commands: option toggles mark the tour modified, adding an act is an
// undo group, the theme's default presentation follows the tour's path, and aspects and
// variations change the stage with the content kept centred, and print fields mark the tour modified.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMimeData>

#include "app/ribbon/KVAppDialogAddFont.h"
#include "assets/base/KVAssetCodes.h"
#include "assets/kinds/KVOAssetImage.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/fonts/KVFontFamilyList.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoManager.h"
#include "platform/transfer/DragRegistry.h"
#include "platform/ui/ModalRunner.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationLayoutList.h"
#include "core/undo/KVUndoStack.h"
#include "document/ui/KVAppThemeFrame.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "editor/KVAppThemeSampleView.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "platform/ui/CommandUI.h"
#include "tests/docwin/DocWindowsFixture.h"
#include "tests/support/PlaceholderShapes.h"

namespace kvtest {
namespace {

class EditingCommandsTest : public DocWindowsTest {
protected:
    kvp::CommandUI Update(KVAppThemeDoc& tour, uint32_t id)
    {
        kvp::CommandUI state;
        state.id = id;
        tour.RouteUpdate(state);
        return state;
    }
};

TEST_F(EditingCommandsTest, EveryOptionToggleMarksTheTourModified)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    const struct {
        uint32_t command;
        uint32_t bit;
    } options[] = {{33670, 0x80}, {33672, 0x100}, {33729, 0x200}, {33730, 0x400}};
    for (const auto& option : options) {
        SCOPED_TRACE(option.command);
        const bool before = (presentation.GetOptions() & option.bit) != 0;
        EXPECT_EQ(Update(*tour, option.command).checked.value_or(!before), before);
        tour->GetDocument().SetModifiedFlag(false);
        tour->TogglePresentationOption(option.bit);
        EXPECT_NE((presentation.GetOptions() & option.bit) != 0, before);
        EXPECT_TRUE(tour->GetDocument().IsModified());
        EXPECT_TRUE(tour->IsModified());
    }
}

TEST_F(EditingCommandsTest, AddingAnActIsOneUndoGroup)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVUndoStack& undo = tour->GetDocument().GetUndoStack();
    const int before = undo.GetGroupCount();
    ASSERT_TRUE(tour->RouteCommand(33369));
    EXPECT_EQ(undo.GetGroupCount(), before + 1);
    EXPECT_TRUE(tour->GetDocument().CanUndo());
}

TEST_F(EditingCommandsTest, TheDefaultPresentationFollowsThePath)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    EXPECT_FALSE(Update(*tour, 33767).enabled.value_or(true)) << "a tour never saved cannot be the default";
    const auto path = m_folder / "Tour.kvos";
    ASSERT_TRUE(tour->GetDocument().SaveDocument(KVString::FromUtf8(path.string())));
    tour->GetDocument().SetPathName(KVString::FromUtf8(path.string()));
    EXPECT_TRUE(Update(*tour, 33767).enabled.value_or(false));
    EXPECT_FALSE(Update(*tour, 33767).checked.value_or(true));

    ASSERT_TRUE(tour->RouteCommand(33767));
    EXPECT_TRUE(tour->IsThemeDefaultPresentation());
    EXPECT_TRUE(Update(*tour, 33767).checked.value_or(false));
    // Moved elsewhere, the tour is no longer the default.
    tour->GetDocument().SetPathName(KVString::FromUtf8((m_folder / "Moved.kvos").string()));
    EXPECT_FALSE(tour->IsThemeDefaultPresentation());
    tour->GetDocument().SetPathName(KVString::FromUtf8(path.string()));
    ASSERT_TRUE(tour->RouteCommand(33767));
    EXPECT_FALSE(tour->IsThemeDefaultPresentation()) << "a second command clears the entry";
}

TEST_F(EditingCommandsTest, EditModeCommandsReachTheStageAndFollowTheMode)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = tour->GetStageView();
    ASSERT_NE(stage, nullptr);
    tour->GetFrame()->SwitchMode(11);
    EXPECT_TRUE(stage->IsPointEditing());
    EXPECT_EQ(Update(*tour, 33390).checked, true);
    EXPECT_EQ(Update(*tour, 33391).checked, false);
    EXPECT_EQ(Update(*tour, 33644).checked, false);
    for (uint32_t id : {33390u, 33391u, 33644u})
        EXPECT_TRUE(Update(*tour, id).enabled.value_or(false)) << id;

    // Point editing asked for while the stage already edits points goes nowhere; the others reach
    // the stage view, which owns the modes (a view without them sends nothing back round).
    std::vector<uint32_t> reached;
    for (uint32_t id : {33391u, 33644u})
        stage->OnCommand(id, [&reached](uint32_t command) { reached.push_back(command); });
    ASSERT_TRUE(tour->RouteCommand(33390));
    ASSERT_TRUE(tour->RouteCommand(33391));
    ASSERT_TRUE(tour->RouteCommand(33644));
    EXPECT_EQ(reached, (std::vector<uint32_t>{33391u, 33644u}));

    // Publishing has no layout editing.
    tour->GetFrame()->SwitchMode(12);
    EXPECT_FALSE(Update(*tour, 33391).enabled.value_or(true));
    EXPECT_FALSE(Update(*tour, 33644).enabled.value_or(true));
    EXPECT_TRUE(Update(*tour, 33390).enabled.value_or(false));
}

// "Add Theme Font" opens the add-font dialog over the installed families; the face chosen there
// joins the theme's fonts in one undo group, and Cancel changes nothing.
TEST_F(EditingCommandsTest, AddThemeFontOpensTheDialogAndAddsTheChosenFace)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOAssetTheme* theme = tour->GetDocument().GetTheme();
    ASSERT_NE(theme, nullptr);
    EnumerateSystemFonts(false);
    for (const bool accept : {false, true}) {
        const int families = theme->GetFontFamilies().GetCount();
        const int groups = tour->GetDocument().GetUndoStack().GetGroupCount();
        kvp::ModalAnswerer answer([&](QDialog& dialog) {
            auto* add = dynamic_cast<KVAppDialogAddFont*>(&dialog);
            EXPECT_NE(add, nullptr);
            if (!add || !accept)
                return int(QDialog::Rejected);
            add->GetFamilyBox().setCurrentText(QStringLiteral("DejaVu Sans Mono"));
            add->accept();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(tour->RouteCommand(KVAppThemeDoc::kAddThemeFont));
        EXPECT_EQ(answer.GetCount(), 1);
        EXPECT_EQ(theme->GetFontFamilies().GetCount(), families + (accept ? 1 : 0)) << accept;
        EXPECT_EQ(tour->GetDocument().GetUndoStack().GetGroupCount(), groups + (accept ? 1 : 0)) << accept;
    }
    EXPECT_NE(theme->GetFontFamilies().FindByName(KVString(u"DejaVu Sans Mono")), nullptr);
}

TEST_F(EditingCommandsTest, ResettingTheZoomSizesTheFrameToTheAspect)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVPresentationDocument& document = tour->GetDocument();
    const KVPresentationAspect* aspect = document.GetStageAspect();
    ASSERT_NE(aspect, nullptr);
    ASSERT_NE(document.GetRenderer(), nullptr);
    document.GetRenderer()->SetFrameRect(KVRect(0, 0, 99, 99));
    tour->ResetStageZoom();
    EXPECT_EQ(document.GetRenderer()->GetFrameRect(), KVRect(0, 0, 99, 99)) << "already at 100 percent";
    document.SetStageZoom(250);
    tour->ResetStageZoom();
    EXPECT_EQ(document.GetStageZoom(), 100);
    EXPECT_EQ(document.GetRenderer()->GetFrameRect(),
              KVRect(0, 0, aspect->GetWidth() - 1, aspect->GetHeight() - 1));
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

TEST(CentringOffsetTest, HalfTheChangeTruncatedTowardZero)
{
    struct Case {
        KVPoint from, to, offset;
    };
    const Case cases[] = {
        {{800, 600}, {1024, 768}, {112, 84}},
        {{800, 600}, {797, 600}, {-1, 0}},   // -3 / 2 truncates toward zero
        {{800, 600}, {800, 601}, {0, 0}},
        {{800, 600}, {900, 600}, {50, 0}},   // a width-only change moves the content sideways
        {{800, 600}, {800, 600}, {0, 0}},
    };
    for (const Case& c : cases) {
        const KVPoint offset = KVAppThemeDoc::CentringOffset(c.from, c.to);
        EXPECT_EQ(offset.x, c.offset.x) << c.to.x << "x" << c.to.y;
        EXPECT_EQ(offset.y, c.offset.y) << c.to.x << "x" << c.to.y;
    }
}

class AspectCommandsTest : public DocWindowsTest {};

TEST_F(AspectCommandsTest, ACustomAspectReplacesTheStageAspectInOneUndoGroup)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVPresentationDocument& document = tour->GetDocument();
    const KVPresentationAspect* before = document.GetStageAspect();
    ASSERT_NE(before, nullptr);
    const KVPoint oldSize = before->GetSizeInPixels();
    const int groups = document.GetUndoStack().GetGroupCount();
    ASSERT_TRUE(tour->CustomizeAspect(QStringLiteral("Banner"), oldSize.x + 100, oldSize.y));
    const KVPresentationAspect* after = document.GetStageAspect();
    EXPECT_EQ(after->GetName().ToUtf8(), "Banner");
    EXPECT_EQ(after->GetSizeInPixels().x, oldSize.x + 100);
    EXPECT_TRUE(after->GetID().IsNull()) << "a custom aspect matches no theme aspect";
    EXPECT_EQ(document.GetStageSize().x, oldSize.x + 100);
    EXPECT_EQ(document.GetUndoStack().GetGroupCount(), groups + 1);
    document.OnEditUndo();
    EXPECT_EQ(document.GetStageAspect()->GetSizeInPixels().x, oldSize.x);
}

TEST_F(AspectCommandsTest, VariationsAreAddedDeletedAndSwitched)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    const int layouts = presentation.GetLayoutList()->GetCount();
    const KVPoint size = tour->GetDocument().GetStageSize();
    KVPresentationLayout* added = tour->AddVariation(KVString(u"Act 9"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(presentation.GetLayoutList()->GetCount(), layouts + 1);
    EXPECT_EQ(presentation.GetPresentationLayout(), added);
    EXPECT_EQ(added->GetName().ToUtf8(), "Act 9");
    EXPECT_EQ(tour->GetDocument().GetStageSize().x, size.x) << "the new variation takes the current aspect";
    EXPECT_EQ(tour->GetPresentationLayoutIndex(), layouts);

    tour->DeleteVariation();
    EXPECT_EQ(presentation.GetLayoutList()->GetCount(), layouts);
    EXPECT_EQ(tour->GetPresentationLayoutIndex(), 0) << "deleting switches to the first variation";
}

// Switching to a variation whose playback shows the layout point gives the stage player the
// theme's media prefix: while media are dragged over the stage, the containers named with it get
// no placeholder and take no drop, the others do. In the editing workspace the current point's
// first added actor is selected.
TEST_F(AspectCommandsTest, SwitchingVariationsKeepsMediaOffTheContainersNamedWithTheMediaPrefix)
{
    // The placeholder shapes the program loads at start-up.
    struct Placeholders {
        ~Placeholders() { KVRenderer::ReleasePlaceholderShapes(); }
        int loaded = kvtest::LoadProgramPlaceholderShapes();
    } placeholders;
    ASSERT_EQ(placeholders.loaded, 2);
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVAppThemeSampleView* stage = ShowStage(*tour);
    ASSERT_NE(stage, nullptr);
    KVPresentationDocument& document = tour->GetDocument();
    KVOPresentation& presentation = *document.GetPresentation();
    KVOAssetTheme& theme = *document.GetTheme();
    // The picture card dropped as an interactive element joins the layout, which playback shows.
    KVOAsset* card = theme.FindDescendantByName(u"SamplePicture");
    ASSERT_NE(card, nullptr);
    const int32_t cardId = static_cast<int32_t>(presentation.GetNextActorNumber());
    card->ModifyFlags(0, kvasset::kFlagInteractive);
    const bool dropped = DropOnStageCentre(*stage, *card);
    card->ModifyFlags(kvasset::kFlagInteractive, 0);
    ASSERT_TRUE(dropped);
    KVPresentationRenderer* renderer = document.GetRenderer();
    ASSERT_NE(renderer, nullptr);

    // A picture of the tour's media.
    QImage green(80, 60, QImage::Format_RGB32);
    green.fill(QColor(20, 160, 60));
    const std::filesystem::path file = m_folder / "green.png";
    ASSERT_TRUE(green.save(QString::fromStdString(file.string())));
    ASSERT_TRUE(document.ImportAssetFile(KVString::FromUtf8(file.string()), 1, false));
    KVOAsset* picture = theme.FindDescendantByName(u"green.png");
    ASSERT_NE(dynamic_cast<KVOAssetImage*>(picture), nullptr);
    QMimeData payload;
    const uint32_t handle = MakeDragPayload(*picture, payload);
    const KVPoint origin = stage->GetStageOrigin();

    struct Seen {
        std::vector<uint32_t> card;  // the stage's pixels over the card
        KVRenderActionDisplayObject* target = nullptr;  // what a drop on the card goes into
        KVRenderActionDisplayObject* media = nullptr;
    };
    // The variation made current again with the theme's prefix; a picture dragged over the card,
    // whose media clip is "mPicture.mContent".
    auto dragOverCard = [&](const char16_t* prefix) {
        Seen seen;
        {
            KVUndoSuppressor quiet;
            theme.SetDefaultMediaPrefix(KVString(prefix));
        }
        renderer->SetMediaPrefix(KVString(u"stale"));
        tour->SetCurrentVariation(0);
        EXPECT_EQ(presentation.GetWorkspaceMode(), KVOPresentation::kModePresentation);
        EXPECT_TRUE(presentation.PlaybackShowsLayoutPoint());
        EXPECT_EQ(renderer->GetMediaPrefix().ToUtf8(), KVString(prefix).ToUtf8());
        KVPresentationPointAction* first = presentation.FindPointAction(-1, KVString(u"KVAddActor"), true);
        EXPECT_NE(first, nullptr);
        EXPECT_TRUE(first && stage->IsSelectedAction(first));
        // The layout plays from its beginning: the card comes on within a few frames.
        for (int tick = 0; tick < 20 && !renderer->FindClipByInstanceID(cardId); ++tick)
            stage->OnFrameTimer(renderer->GetStartTime() + renderer->GetElapsed() + 100);
        KVRenderActionMovieClip* clip = renderer->FindClipByInstanceID(cardId);
        if (!clip)
            return seen;
        const KVRect cardArea = renderer->StageRectToWindow(clip->GetWorldBounds());
        for (const char16_t* name : {u"mPicture", u"mContent"}) {
            KVRenderActionDisplayObject* child = clip ? clip->FindChildByName(KVString(name)) : nullptr;
            seen.media = child;
            clip = child ? child->AsMovieClip() : nullptr;
        }
        // The drag starts away from the card, at the stage's corner.
        const KVRect area = stage->GetStageRect();
        EXPECT_NE(stage->OnDragEnter(payload, 0, KVPoint(area.left + 2, area.top + 2)), KVAppThemeSampleView::kDropNone);
        EXPECT_TRUE(renderer->GetFlags() & KVRenderer::kPlaceholderPass);
        renderer->RedrawAll();
        const KVMemoryDIB& output = renderer->GetRasterizer().GetOutput();
        for (int32_t y = std::max(cardArea.top, 0); y < std::min(cardArea.bottom, output.GetHeight()); ++y)
            for (int32_t x = std::max(cardArea.left, 0); x < std::min(cardArea.right, output.GetWidth()); ++x)
                seen.card.push_back(*reinterpret_cast<const uint32_t*>(output.GetPixelPtr32(y << 16, x << 16)));
        // The pointer over the picture's placeholder and what the picture shows, at five by five
        // points of its frame.
        KVRenderActionDisplayObject* frame = seen.media ? seen.media->GetParent() : nullptr;
        const KVRect picture = frame ? renderer->StageRectToWindow(frame->GetWorldBounds()) : KVRect();
        for (int32_t row = 0; row < 5 && !seen.target; ++row)
            for (int32_t column = 0; column < 5 && !seen.target; ++column) {
                const int32_t x = picture.left + 2 + (picture.Width() - 4) * column / 4;
                const int32_t y = picture.top + 2 + (picture.Height() - 4) * row / 4;
                stage->OnDragOver(payload, 0, KVPoint(origin.x + x, origin.y + y));
                seen.target = stage->GetDropTarget();
            }
        stage->OnDragLeave();
        return seen;
    };

    const Seen excluded = dragOverCard(u"mCont");
    ASSERT_NE(excluded.media, nullptr);
    EXPECT_EQ(excluded.target, nullptr) << "media dragged onto a container named with the prefix";
    const Seen shown = dragOverCard(u"mVideo");
    ASSERT_NE(shown.media, nullptr);
    EXPECT_EQ(shown.target, shown.media) << "a container named otherwise takes the drop";
    EXPECT_NE(shown.card, excluded.card) << "only the container named otherwise has a placeholder";

    kvp::ProcessDragRegistry().Revoke(handle);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

class PrintOptionsTest : public DocWindowsTest {};

TEST_F(PrintOptionsTest, PrintFieldsMarkTheTourModified)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    const uint32_t options = presentation.GetPrintOptions();
    EXPECT_NE(options & KVAppThemeDoc::kPrintLabels, 0u) << "labels by default";
    EXPECT_EQ(options & (KVAppThemeDoc::kPrintTitle | KVAppThemeDoc::kPrintPageNumbers), 0u);

    const std::function<void()> changes[] = {
        [&] { tour->TogglePrintOption(KVAppThemeDoc::kPrintTitle, 0); },
        [&] { tour->ChangePrintField([](KVOPresentation& p) { p.SetPrintTitle(KVString(u"Open House")); }); },
        [&] { tour->ChangePrintField([](KVOPresentation& p) { p.SetTitleFontSize(24); }); },
        [&] { tour->ChangePrintField([](KVOPresentation& p) { p.SetBodyColor(0x336699FF); }); },
    };
    for (const auto& change : changes) {
        tour->GetDocument().SetModifiedFlag(false);
        change();
        EXPECT_TRUE(tour->GetDocument().IsModified());
    }
    EXPECT_NE(presentation.GetPrintOptions() & KVAppThemeDoc::kPrintTitle, 0u);
    EXPECT_EQ(presentation.GetPrintTitle().ToUtf8(), "Open House");
}

TEST_F(PrintOptionsTest, AFaceWithoutStylesTurnsBoldAndItalicOff)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    EXPECT_EQ(presentation.GetPrintOptions() & KVAppThemeDoc::kTitleHasBold, 0u)
        << "until the category was opened the styles count as missing";
    presentation.SetPrintOptions(presentation.GetPrintOptions() | KVAppThemeDoc::kTitleBold |
                                 KVAppThemeDoc::kTitleItalic | KVAppThemeDoc::kTitleHasBold |
                                 KVAppThemeDoc::kTitleHasItalic);
    tour->SetPrintFace(KVString(u"No Such Face"), true);
    const uint32_t options = presentation.GetPrintOptions();
    EXPECT_EQ(options & (KVAppThemeDoc::kTitleBold | KVAppThemeDoc::kTitleItalic | KVAppThemeDoc::kTitleHasBold |
                         KVAppThemeDoc::kTitleHasItalic),
              0u);
    EXPECT_EQ(presentation.GetTitleFont().ToUtf8(), "No Such Face");
    tour->TogglePrintOption(KVAppThemeDoc::kTitleBold, KVAppThemeDoc::kTitleHasBold);
    EXPECT_EQ(presentation.GetPrintOptions() & KVAppThemeDoc::kTitleBold, 0u) << "bold of a face without it is ignored";
    tour->TogglePrintOption(KVAppThemeDoc::kTitleUnderline, 0);
    EXPECT_NE(presentation.GetPrintOptions() & KVAppThemeDoc::kTitleUnderline, 0u);
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

class VelquistCommandsTest : public DocWindowsTest {};

TEST_F(VelquistCommandsTest, ChoosingALayoutIsOneUndoGroup)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    KVOPresentation& presentation = *tour->GetDocument().GetPresentation();
    const int before = presentation.GetVelquistLayout();
    const int groups = tour->GetDocument().GetUndoStack().GetGroupCount();
    ASSERT_TRUE(tour->SetVelquistLayout(before + 2));
    EXPECT_EQ(presentation.GetVelquistLayout(), before + 2);
    EXPECT_EQ(tour->GetDocument().GetUndoStack().GetGroupCount(), groups + 1);
    tour->GetDocument().OnEditUndo();
    EXPECT_EQ(presentation.GetVelquistLayout(), before);
}

TEST_F(VelquistCommandsTest, ThePreviewShowsTheChosenLayoutWithTheTourStops)
{
    KVAppThemeDoc* tour = SampleTour();
    ASSERT_NE(tour, nullptr);
    EXPECT_NE(tour->GetVelquistWindow(), nullptr) << "the publish tab's window";
    KVAppVelquistWindow window;
    window.resize(604, 458);
    tour->SetVelquistWindow(&window);
    ASSERT_TRUE(tour->SetVelquistLayout(0));
    ASSERT_NE(window.GetRenderer(), nullptr);
    ASSERT_NE(window.GetFirstPoint(), nullptr) << "the tour's printable stops";
    EXPECT_EQ(window.GetCurrentPoint(), window.GetFirstPoint());
    EXPECT_EQ(window.GetNotesField(), nullptr) << "the first layout has no notes";
    ASSERT_TRUE(tour->SetVelquistLayout(1));
    EXPECT_NE(window.GetNotesField(), nullptr) << "the second has notes at the bottom";
}

} // namespace
} // namespace kvtest
