// Masks on the stage: a timeline mask clips the objects up to its clip depth, a script mask
// (setMask) clips a clip, and neither mask shows itself.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "tests/engine/player/PlayerGolden.h"
#include "tests/engine/player/PlayerTestSupport.h"
#include "tests/engine/script/CompiledScriptRun.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace kvtest {
namespace {

// 40 × 30 px stage. Timeline: a 10 px mask square at (5, 5) px clipping depth 2, a red 20 px
// square at depth 2 and a green one at depth 3 (above the clip depth, not clipped) at (20, 0) px.
// Script: the clip "masked" (a blue 20 px square at (0, 20) px) takes the clip "m" (a 10 px
// square at (10, 22) px) as its mask.
void BuildMaskScene(TestMovie& movie)
{
    movie.NewSquare(1, 200, 0xFFFF00FF);
    movie.NewSquare(2, 400, 0xFF0000FF);
    movie.NewSquare(3, 400, 0x00C000FF);
    movie.NewSquare(4, 400, 0x0000FFFF);
    KVRenderPlaceObject* mask = TestMovie::Place(movie.root, 0, 1, 1, "", 100, 100);
    mask->m_flags |= KVRenderPlaceObject::kHasClipDepth;
    mask->m_clipDepth = 2;
    TestMovie::Place(movie.root, 0, 2, 2, "", 0, 0);
    TestMovie::Place(movie.root, 0, 3, 3, "", 400, 0);
    KVRenderSpriteDef* masked = movie.NewSprite(5, 1);
    TestMovie::Place(masked, 0, 4, 1, "");
    KVRenderSpriteDef* maskClip = movie.NewSprite(6, 1);
    TestMovie::Place(maskClip, 0, 1, 1, "");
    TestMovie::Place(movie.root, 0, 5, 4, "masked", 0, 400);
    TestMovie::Place(movie.root, 0, 6, 5, "m", 200, 440);
    ActionAssembler script;
    script.Push({Str("m"), Int(1), Str("masked")}).Op("GetVariable").Push({Str("setMask")}).Op("CallMethod").Op("Pop");
    TestMovie::Script(movie.root, 0, script);
}

// The pixel at (x, y) from the top left as B, G, R; the surface stores its rows bottom up.
std::vector<int> PixelAt(const KVMemoryDIB& output, int32_t x, int32_t y)
{
    const uint8_t* p = output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
    return {p[0], p[1], p[2]};
}

TEST(PlayerMaskTest, MasksClipWhatTheyCoverAndDoNotShow)
{
    TestMovie movie(1);
    BuildMaskScene(movie);
    RecordingPlayer host;
    host.Load(movie);
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    auto pixel = [&](int32_t x, int32_t y) { return PixelAt(output, x, y); };
    const std::vector<int> white{255, 255, 255}, red{0, 0, 255}, green{0, 192, 0}, blue{255, 0, 0};
    EXPECT_EQ(pixel(10, 10), red);    // inside the timeline mask
    EXPECT_EQ(pixel(2, 2), white);    // red outside the mask is clipped
    EXPECT_EQ(pixel(17, 17), white);
    EXPECT_EQ(pixel(30, 10), green);  // above the clip depth
    EXPECT_EQ(pixel(15, 26), blue);   // inside the script mask
    EXPECT_EQ(pixel(5, 26), white);   // the masked clip outside its mask
    EXPECT_EQ(pixel(22, 26), white);  // the mask clip itself does not show

    kvtest::ExpectMatchesPlayerGolden(output, "masked_scene.png");
}

TEST(PlayerMaskTest, ClearingTheScriptMaskShowsBothAgain)
{
    TestMovie movie(1);
    BuildMaskScene(movie);
    ActionAssembler clear;
    clear.Push({Null(), Int(1), Str("masked")}).Op("GetVariable").Push({Str("setMask")}).Op("CallMethod").Op("Pop");
    TestMovie::Script(movie.root, 0, clear);
    RecordingPlayer host;
    host.Load(movie);
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    EXPECT_EQ(PixelAt(output, 5, 26), (std::vector<int>{255, 0, 0}));   // all of the blue square
    EXPECT_EQ(PixelAt(output, 15, 26), (std::vector<int>{0, 255, 255})); // the yellow mask clip shows
}

// The block font's static text (an "HO" in red, "LT" in blue, 400 twips high with its baseline at
// 21 px) masks a green square that fills the stage: the square shows through the glyphs only.
TEST(PlayerMaskTest, StaticTextMasksWithItsGlyphs)
{
    LoadedMovie loaded = LoadMovie(FixtureMovie("block_text"));
    ASSERT_TRUE(loaded.ok);
    KVRenderDictionary* dictionary = loaded.dictionary.get();
    KVRenderSpriteDef* root = loaded.root;
    if (root->GetFrameCount() == 0)
        root->SetFrameCount(1);
    auto* green = new KVRenderShapeDef(30, KVRect(0, 0, 800, 600), dictionary);
    green->EnableUndo();
    green->BeginFill(0x00C000FF);
    green->TraceRectangle(KVRect(0, 0, 800, 600));
    green->ClosePath();
    green->RefreshStyleState();
    dictionary->SetAt(30, green);
    KVRenderPlaceObject* text = TestMovie::Place(root, 0, 11, 1, "");
    text->m_flags |= KVRenderPlaceObject::kHasClipDepth;
    text->m_clipDepth = 2;
    TestMovie::Place(root, 0, 30, 2, "");
    RecordingPlayer host;
    host.player.SetFrameRect(KVRect(0, 0, 800, 600));
    host.player.LoadDictionary(dictionary, 0);
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    const std::vector<int> white{255, 255, 255}, greenPixel{0, 192, 0};
    EXPECT_EQ(PixelAt(output, 8, 10), greenPixel);  // the H's left stem
    EXPECT_EQ(PixelAt(output, 26, 12), white);      // the O's hole
    EXPECT_EQ(PixelAt(output, 2, 2), white);        // beside the text
    kvtest::ExpectMatchesPlayerGolden(output, "static_text_mask.png");
}

// A text field set as a clip's mask: the clip shows through the field's glyphs, and neither the
// field's box nor its own colour appears.
TEST(PlayerMaskTest, TextFieldsMaskWithTheirGlyphs)
{
    LoadedMovie loaded = LoadMovie(FixtureMovie("block_text"));
    ASSERT_TRUE(loaded.ok);
    KVRenderSpriteDef* root = loaded.root;
    if (root->GetFrameCount() == 0)
        root->SetFrameCount(1);
    const kvtools::As2CompiledScript script = CompileScriptSource(
        8, "this.createTextField('t', 10, 0, 0, 36, 28); t.border = true; t.background = true;"
           "t.text = 'HO'; var f = new TextFormat(); f.font = 'Block'; f.size = 20; t.setTextFormat(f);"
           "var sq = this.createEmptyMovieClip('sq', 5);"
           "sq.beginFill(0x00C000); sq.moveTo(0, 0); sq.lineTo(40, 0); sq.lineTo(40, 30); sq.lineTo(0, 30);"
           "sq.endFill(); sq.setMask(t);");
    auto* block = new KVRenderDoAction();
    block->EnableUndo();
    block->SetActionBytes(script.frameActions.data(), static_cast<uint32_t>(script.frameActions.size()));
    root->GetFrame(0)->AddTag(block);
    RecordingPlayer host;
    host.player.SetFrameRect(KVRect(0, 0, 800, 600));
    host.player.LoadDictionary(loaded.dictionary.get(), 0);
    host.player.SetBackgroundColor(0xFFFFFFFF, true);
    host.Frames(1);
    host.player.RedrawAll();
    KVMemoryDIB& output = host.player.GetRasterizer().GetOutput();
    const std::vector<int> white{255, 255, 255}, greenPixel{0, 192, 0};
    EXPECT_EQ(PixelAt(output, 5, 10), greenPixel);   // the H's left stem
    EXPECT_EQ(PixelAt(output, 22, 10), white);       // the O's hole
    EXPECT_EQ(PixelAt(output, 35, 25), white);       // inside the box, beside the text
    kvtest::ExpectMatchesPlayerGolden(output, "text_field_mask.png");
}

} // namespace
} // namespace kvtest
