// The presentation player places actors, characters and the font preview on its presentation clip,
// and loads theme movies with or without their main timeline.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/shape/KVRenderShapeDef.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderGlobalFonts.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderTextDef.h"
#include "tests/model/presentation/player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

// The centre of an object's bounds on the stage, in pixels.
// Equal within a pixel (scaled bounds are truncated).
::testing::AssertionResult Near(const KVPoint& a, const KVPoint& b)
{
    if (std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

KVPoint CentreOnStage(KVRenderActionDisplayObject* object)
{
    const KVRect bounds = object->GetBoundsThrough(object->GetWorldMatrix());
    return KVPoint((bounds.left + bounds.right) / 40, (bounds.top + bounds.bottom) / 40);
}

// A window point (pixels) on the stage, in pixels.
KVPoint StageAt(PlayerHarness& h, KVPoint window)
{
    h.player->WindowToStage(window.x, window.y);
    return KVPoint(window.x / 20, window.y / 20);
}

KVPoint StageCentre(PlayerHarness& h)
{
    const KVRect& view = h.player->GetViewRect();
    return StageAt(h, KVPoint(view.Width() / 2, view.Height() / 2));
}

double Property(KVRenderActionDisplayObject* object, int index)
{
    KVRenderActionObject value;
    object->GetPropertyByIndex(index, value);
    return value.AsNumber(8);
}

// An exported rectangle shape of the given size (twips) in the harness's theme.
void AddRectangle(PlayerHarness& h, const char16_t* name, int32_t width, int32_t height)
{
    KVRenderDictionary& theme = *h.theme;
    const int32_t id = theme.FindFreeId();
    auto* shape = new KVRenderShapeDef(id, KVRect(0, 0, width, height), &theme);
    shape->EnableUndo();
    shape->BeginFill(0x336699FF);
    shape->MoveTo(KVPoint(0, 0));
    shape->LineTo(KVPoint(width, 0));
    shape->LineTo(KVPoint(width, height));
    shape->LineTo(KVPoint(0, height));
    shape->LineTo(KVPoint(0, 0));
    shape->RefreshStyleState();
    theme.SetAt(id, shape);
    theme.SetName(KVString(name), id);
}

TEST(PresentationPlacement, ActorsAreNamedAndCentred)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVRenderActionMovieClip* actor = h.player->AddActor(KVString(u"SamplePoint"), nullptr, nullptr, true);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetName(), u"KVA1");
    EXPECT_EQ(actor->GetDepth(), 1);
    EXPECT_TRUE(actor->HasMember(KVString(u"KVActor")));
    EXPECT_EQ(CentreOnStage(actor), StageCentre(h));

    const KVPoint corner(50, 25);
    for (bool suppressed : {false, true}) {
        h.player->m_suppressSoundStart = suppressed;
        KVRenderActionMovieClip* numbered =
            h.player->CreateActorInstance(KVString(u"SampleTitle"), 40, &corner, false, true);
        ASSERT_NE(numbered, nullptr);
        EXPECT_EQ(numbered->GetName(), u"KVA40") << "named after the actor number, not the depth";
        EXPECT_EQ(CentreOnStage(numbered), StageAt(h, corner));
        EXPECT_EQ(h.player->m_suppressSoundStart, suppressed);
        KVRenderActionMovieClip::RemoveByScript(*numbered);
    }
    EXPECT_EQ(h.player->AddActor(KVString(u"NoSuchSymbol"), nullptr, nullptr, true), nullptr);
}

TEST(PresentationPlacement, CharactersShrinkToTheStageAndAreCentred)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    // Two and a half stages wide and half a stage high: shrinks to 40 %; the small one fits.
    const KVRect& frame = h.player->GetFrameRect();
    AddRectangle(h, u"wide", frame.Width() * 5 / 2, frame.Height() / 2);
    AddRectangle(h, u"small", 2000, 1000);
    struct Case {
        const char16_t* name;
        double scale;
        double expected;
    } cases[] = {{u"wide", 100, 40}, {u"small", 100, 100}, {u"small", 50, 50}};
    for (const Case& c : cases) {
        h.player->ResetStage();
        KVRenderActionDisplayObject* placed = h.player->PlaceDefinition(KVString(c.name), nullptr, c.scale, c.scale);
        ASSERT_NE(placed, nullptr) << KVString(c.name).ToUtf8();
        EXPECT_DOUBLE_EQ(Property(placed, 2), c.expected) << KVString(c.name).ToUtf8();
        EXPECT_DOUBLE_EQ(Property(placed, 3), c.expected) << KVString(c.name).ToUtf8();
        EXPECT_TRUE(Near(CentreOnStage(placed), StageCentre(h))) << KVString(c.name).ToUtf8();
    }
    // By definition, with and without fitting, and on a point.
    h.player->ResetStage();
    KVRenderDefinition* wide = h.theme->LookupName(KVString(u"wide"));
    KVRenderActionDisplayObject* unfitted = h.player->PlaceDefinitionObject(wide, false, nullptr);
    ASSERT_NE(unfitted, nullptr);
    EXPECT_DOUBLE_EQ(Property(unfitted, 2), 100);
    const KVPoint at(100, 100);
    KVRenderActionDisplayObject* fitted =
        h.player->PlaceDefinitionObject(h.theme->LookupName(KVString(u"small")), true, &at);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(CentreOnStage(fitted), StageAt(h, at));
    EXPECT_GT(fitted->GetDepth(), unfitted->GetDepth());

    // An empty clip has no bounds to centre.
    auto* nothing = new KVRenderSpriteDef(h.theme->FindFreeId(), 1, h.theme.get());
    nothing->EnableUndo();
    h.theme->SetAt(nothing->GetCharacterId(), nothing);
    h.theme->SetName(KVString(u"nothing"), nothing->GetCharacterId());
    KVRenderActionDisplayObject* empty = h.player->PlaceDefinition(KVString(u"nothing"), nullptr, 100, 100);
    ASSERT_NE(empty, nullptr);
    EXPECT_DOUBLE_EQ(Property(empty, 0), 0);
    EXPECT_EQ(h.player->PlaceDefinition(KVString(u"missing"), nullptr, 100, 100), nullptr);
}

// The font sheet is built again on every call, in the font's dictionary, and shows the font.
TEST(PresentationPlacement, FontPreviewSheet)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    KVRenderFontDef* serif = KVRenderGlobalFonts::FindFont(KVString(u"_serif"), false, false);
    ASSERT_NE(serif, nullptr);
    auto* font = static_cast<KVRenderFontDef*>(serif->Clone());
    const int32_t id = h.theme->FindFreeId();
    font->SetCharacterId(id);
    font->SetDictionary(h.theme.get());
    font->EnableUndo();
    h.theme->SetAt(id, font);

    EXPECT_EQ(h.player->ShowFontPreview(h.theme->Lookup(-1)), nullptr) << "not a font";
    KVRenderActionMovieClip* sheet = h.player->ShowFontPreview(font);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetName(), u"mFontDisplayMC");
    for (const char16_t* name : {u"FontDisplayMC", u"FontTextDefinition", u"FontDescription", u"DescriptionFont"})
        EXPECT_NE(h.theme->LookupName(KVString(name)), nullptr) << KVString(name).ToUtf8();
    const int count = h.theme->GetCount();
    h.player->ResetStage();
    ASSERT_NE(h.player->ShowFontPreview(font), nullptr);
    EXPECT_EQ(h.theme->GetCount(), count) << "previews do not pile up characters";
    h.Run(100);
    // The sheet shows the description and the samples, laid out in the player's inverted
    // background colour.
    KVRenderActionMovieClip* shown = h.player->GetPresentationClip()->FindChildByName(KVString(u"mFontDisplayMC"))
                                         ->AsMovieClip();
    ASSERT_NE(shown, nullptr);
    std::vector<KVRect> texts;
    for (const auto& child : shown->GetChildren().InDepthOrder())
        texts.push_back(child->GetBoundsThrough(KVRenderMatrix()));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FALSE(texts[0].IsEmpty());
    EXPECT_GT(texts[1].Width(), texts[0].Width()) << "the 72-point sample line is the widest";
    EXPECT_GT(texts[1].bottom, 8600);
    auto* sample = dynamic_cast<KVRenderTextDef*>(h.theme->LookupName(KVString(u"FontTextDefinition")));
    ASSERT_NE(sample, nullptr);
    ASSERT_FALSE(sample->GetRecords().empty());
    const uint32_t background = h.player->GetBackgroundColor();
    EXPECT_EQ(sample->GetRecords().front()->m_color, (~background & 0xFFFFFF00u) | (background & 0xFFu));
}

// An embedded movie (the sample theme's own bytes) plays in a clip of its own, placed, fitted, as
// the player's frame, or through loadMovie of its name.
TEST(PresentationPlacement, EmbeddedMoviesPlayInTheirOwnClip)
{
    PlayerHarness h;
    ASSERT_TRUE(h.loaded);
    std::ifstream in(OW_SAMPLE_THEME_MOVIE, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const int32_t id = h.theme->FindFreeId();
    auto* movie = new KVRenderSWFDef(id, h.theme.get(), bytes.data(), static_cast<int32_t>(bytes.size()));
    movie->EnableUndo();
    h.theme->SetAt(id, movie);
    h.theme->SetName(KVString(u"Embedded.swf"), id);

    KVRenderActionMovieClip* clip = h.player->PlaceSWF(movie, true, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), u"Embedded.swf");
    EXPECT_NE(clip->GetDictionary(), h.theme.get()) << "a fresh instance of the movie's own dictionary";
    h.Run(100);
    EXPECT_EQ(clip->GetDefinition(), clip->GetDictionary()->Lookup(KVRenderDictionary::kRootId))
        << "the movie's main timeline runs in the clip";

    // Placed by name, it becomes the player's frame.
    h.player->ResetStage();
    EXPECT_EQ(movie->GetParsedDictionary()->GetInstanceCount(), 0) << "the stage let go of the movie's instance";
    h.player->SetFrameRect(KVRect(0, 0, 2000, 2000));
    ASSERT_NE(h.player->PlaceDefinition(KVString(u"Embedded.swf"), nullptr, 50, 50), nullptr);
    EXPECT_EQ(h.player->GetFrameRect(), movie->GetBoundsRect());
    EXPECT_FALSE(movie->GetBoundsRect().IsEmpty());

    // loadMovie with the name of an embedded movie of the clip's dictionary.
    h.player->ResetStage();
    KVRenderActionObject target;
    KVRenderActionObject ignored;
    h.player->GetRuntime().CallMethodByName(*h.player->GetPresentationClip(), KVString(u"createEmptyMovieClip"),
                                            {KVRenderActionObject(u"target"), KVRenderActionObject(5)}, &target);
    ASSERT_NE(target.Dereference(), nullptr);
    h.player->GetRuntime().CallMethodByName(*target.Dereference(), KVString(u"loadMovie"),
                                            {KVRenderActionObject(u"Embedded.swf")}, &ignored);
    auto* loaded = static_cast<KVRenderActionMovieClip*>(target.Dereference());
    EXPECT_EQ(loaded->GetDictionary(), h.theme.get()) << "the load waits for the end of the tick";
    h.Run(100);
    EXPECT_NE(loaded->GetDictionary(), h.theme.get());
}

// Action bytes that set a variable of the running timeline to "yes".
std::vector<uint8_t> SetYes(const std::string& name)
{
    // Push of two strings (type 0 each), then SetVariable and the end.
    const std::string push = std::string(1, '\0') + name + std::string("\0\0yes\0", 6);
    const std::string bytes = std::string{'\x96', static_cast<char>(push.size()), '\0'} + push + std::string("\x1D\0", 2);
    return {bytes.begin(), bytes.end()};
}

TEST(PresentationPlacement, ThemeMovieWithItsInitActionsOnly)
{
    auto* theme = new KVRenderDictionary();
    theme->EnableUndo();
    KVRef<KVRenderDictionary> hold(theme);
    auto* root = new KVRenderSpriteDef(KVRenderDictionary::kRootId, 1, theme);
    root->EnableUndo();
    theme->SetAt(KVRenderDictionary::kRootId, root);
    auto* symbol = new KVRenderSpriteDef(3, 1, theme);
    symbol->EnableUndo();
    theme->SetAt(3, symbol);
    theme->SetName(KVString(u"Symbol"), 3);
    auto* frameScript = new KVRenderDoAction();
    frameScript->EnableUndo();
    const std::vector<uint8_t> frameBytes = SetYes("frameRan");
    frameScript->SetActionBytes(frameBytes.data(), static_cast<uint32_t>(frameBytes.size()));
    root->GetFrame(0)->AddTag(frameScript);
    auto* initScript = new KVRenderDoInitAction(3);
    initScript->EnableUndo();
    const std::vector<uint8_t> initBytes = SetYes("initRan");
    initScript->SetActionBytes(initBytes.data(), static_cast<uint32_t>(initBytes.size()));
    root->GetFrame(0)->AddTag(initScript);

    KVPresentationRenderer player(1000);
    player.SetFrameRect(KVRect(0, 0, 8000, 6000));
    ASSERT_NE(player.LoadThemeMovie(0, theme, 30 * 256, true), nullptr);
    player.Tick(1100, false);
    // The scripts set their variables on the main timeline.
    KVRenderActionMovieClip* main = player.GetLevelClip(0);
    ASSERT_NE(main, nullptr);
    KVRenderActionObject value;
    EXPECT_TRUE(main->GetMember(KVString(u"initRan"), value) && value.IsString());
    EXPECT_FALSE(main->GetMember(KVString(u"frameRan"), value) && value.IsString());
    EXPECT_EQ(theme->Lookup(KVRenderDictionary::kRootId)->GetExportName(), u"__KVBaseMovie__");

    // A dictionary without a main timeline gets an empty one; without the presentation clip's
    // symbol it lends one for the attach only.
    auto* bare = new KVRenderDictionary();
    bare->EnableUndo();
    KVRef<KVRenderDictionary> holdBare(bare);
    EXPECT_NE(player.LoadThemeMovie(0, bare, 30 * 256, false), nullptr);
    EXPECT_NE(bare->Lookup(KVRenderDictionary::kRootId), nullptr);
    EXPECT_EQ(bare->LookupName(KVString(u"__KVPresentationMovieClip")), nullptr);
    EXPECT_EQ(bare->GetCount(), 1);
    player.RecreatePresentationClip();
    EXPECT_NE(player.GetPresentationClip(), nullptr);
}

} // namespace
} // namespace kvtest
