// Embedded video on the stage: the video display object decodes the frame its ratio names, only
// ratio placements leave the rest alone, unknown codecs show nothing, and an imported clip that was
// written and read back plays in the player with the right colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "media/import/KVMediaCodecs.h"
#include "media/import/KVRenderCodecVideoConverter.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "core/pixels/KVMemoryDIB.h"
#include "player/core/KVRenderer.h"
#include "script/video/KVRenderActionVideoStream.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "tests/engine/import/MediaFileMaker.h"
#include "tests/engine/swf/SWFTestSupport.h"
#include "tests/engine/video/VideoTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kStreamId = 1;
constexpr int32_t kSpriteId = 2;
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Places the character at the root's depth 1 on its only frame.
void PlaceOnRoot(KVRenderSpriteDef* root, int32_t id)
{
    root->SetFrameCount(1);
    auto* place = new KVRenderPlaceObject;
    place->m_flags = KVRenderPlaceObject::kHasCharacter;
    place->m_characterId = id;
    place->m_depth = 1;
    place->EnableUndo();
    root->AddTag(place);
}

// A player showing the movie's stage one stage pixel to one device pixel.
struct StagePlayer {
    explicit StagePlayer(KVRenderDictionary* dictionary)
    {
        player.SetFrameRect(KVRect(0, 0, kWidth * 20, kHeight * 20));
        player.SetViewRect(KVRect(0, 0, kWidth, kHeight));
        player.SetBackgroundColor(0x00FF00FF, true);
        player.LoadDictionary(dictionary, 0);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            player.Tick(uint64_t(m_frame++) * 100, false);
    }
    // The video object inside the sprite at the root's depth 1.
    KVRenderActionVideoStream* Video()
    {
        KVRenderActionMovieClip* root = player.GetLevelClip(0);
        auto* child = root ? root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(1)) : nullptr;
        auto* clip = child ? child->AsMovieClip() : nullptr;
        if (!clip)
            return nullptr;
        return dynamic_cast<KVRenderActionVideoStream*>(
            clip->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(1)));
    }
    // Blue, green, red of a stage pixel after a full redraw.
    void Pixel(int x, int y, uint8_t bgr[3])
    {
        const uint8_t* p = player.GetRasterizer().GetOutput().GetScanLine(y) + size_t(x) * 4;
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }

    KVRenderer player{0};

private:
    int m_frame = 0;
};

::testing::AssertionResult Near(const uint8_t got[3], const uint8_t want[3], int tolerance)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(got[k]) - int(want[k])) > tolerance)
            return ::testing::AssertionFailure() << "got B,G,R " << int(got[0]) << "," << int(got[1]) << ","
                                                 << int(got[2]) << " want " << int(want[0]) << "," << int(want[1])
                                                 << "," << int(want[2]);
    return ::testing::AssertionSuccess();
}

// A movie whose sprite plays a stream of the given codec, from pictures our encoder made.
KVRef<KVRenderDictionary> VideoMovie(uint8_t codecId, const std::vector<kvtest::VideoPicture>& pictures)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    auto* stream = new KVRenderVideoStreamDef(kStreamId, dictionary.get(), uint16_t(pictures.size()), kWidth, kHeight);
    stream->EnableUndo();
    stream->m_codecId = codecId;
    dictionary->SetAt(kStreamId, stream);
    KVRenderCodecSorensonEncoder encoder(10, false, true);
    encoder.SetQuantizer(4);
    encoder.SetSize(kWidth, kHeight);
    EXPECT_TRUE(encoder.Open());
    for (size_t n = 0; n < pictures.size(); ++n) {
        const std::vector<uint8_t> bytes = kvtest::EncodePicture(encoder, pictures[n]);
        EXPECT_FALSE(bytes.empty());
        auto* frame = new KVRenderVideoFrame(bytes.data(), uint32_t(bytes.size()), kStreamId, int32_t(n));
        frame->EnableUndo();
        stream->StoreFrame(frame, int32_t(n));
    }
    stream->CreateSprite(dictionary.get(), kSpriteId, KVString(u"video"), KVString(), KVRect(), KVRect(), false, false,
                         false);
    PlaceOnRoot(root, kSpriteId);
    return dictionary;
}

// The colour-bars picture with a grey block over the bars' top left corner in the second frame.
std::vector<kvtest::VideoPicture> BarsThenBlock()
{
    kvtest::VideoPicture bars = kvtest::MakeColourBars(kWidth, kHeight);
    kvtest::VideoPicture block = bars;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = block.At(x, y);
            p[0] = p[1] = p[2] = 128;
        }
    return {bars, block};
}

void BarColour(int bar, uint8_t bgr[3])
{
    bgr[0] = kvtest::kColourBarsRGB[bar][2];
    bgr[1] = kvtest::kColourBarsRGB[bar][1];
    bgr[2] = kvtest::kColourBarsRGB[bar][0];
}

TEST(VideoPlayback, TheStageShowsTheFrameOfTheRatio)
{
    KVRef<KVRenderDictionary> dictionary = VideoMovie(2, BarsThenBlock());
    StagePlayer stage(dictionary.get());
    stage.Frames(1);
    KVRenderActionVideoStream* video = stage.Video();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetType(), uint32_t(kActionVideo));
    EXPECT_TRUE(video->HasPicture());
    EXPECT_EQ(video->GetChangedRect(), KVRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(video->GetFrameWidth(), kWidth);
    EXPECT_EQ(video->GetFrameHeight(), kHeight);

    stage.player.RedrawAll();
    uint8_t got[3], want[3];
    for (int bar = 0; bar < 8; ++bar) {
        BarColour(bar, want);
        stage.Pixel(bar * 8 + 4, 8, got);
        EXPECT_TRUE(Near(got, want, 24)) << "bar " << bar;
    }
    // The second frame's block replaces the first bar's top left corner, the rest stays.
    stage.Frames(1);
    EXPECT_EQ(video->GetRatio(), 1);
    stage.player.RedrawAll();
    const uint8_t grey[3] = {128, 128, 128};
    stage.Pixel(4, 4, got);
    EXPECT_TRUE(Near(got, grey, 24));
    BarColour(0, want);
    stage.Pixel(4, 40, got);
    EXPECT_TRUE(Near(got, want, 24));
    BarColour(5, want);
    stage.Pixel(44, 4, got);
    EXPECT_TRUE(Near(got, want, 24));
}

TEST(VideoPlayback, ARatioPlacementLeavesMatrixColourAndNameAlone)
{
    KVRef<KVRenderDictionary> dictionary = VideoMovie(2, BarsThenBlock());
    StagePlayer stage(dictionary.get());
    stage.Frames(1);
    KVRenderActionVideoStream* video = stage.Video();
    ASSERT_NE(video, nullptr);
    const KVRenderMatrix matrix = video->GetMatrix();
    const KVString name = video->GetName();

    KVRenderPlaceObject step;
    step.m_flags = KVRenderPlaceObject::kMove | KVRenderPlaceObject::kHasRatio;
    step.m_ratio = 1;
    step.m_matrix = KVRenderMatrix(0x20000, 0, 0, 0x20000, 400, 400);
    step.m_instanceName = KVString(u"other");
    step.m_colorTransform.alphaMul = 0;
    step.m_colorTransform.UpdateIdentityFlag();
    video->ApplyPlacement(step, nullptr);
    EXPECT_EQ(video->GetRatio(), 1);
    EXPECT_TRUE(video->GetMatrix() == matrix);
    EXPECT_EQ(video->GetName(), name);
    EXPECT_TRUE(video->GetColorTransform().IsIdentity());

    // The same ratio again repaints the picture's area again.
    stage.player.RedrawAll();
    EXPECT_FALSE(stage.player.IsDirty());
    video->ApplyPlacement(step, nullptr);
    EXPECT_TRUE(stage.player.IsDirty());

    // A full placement goes through the display object's own rules.
    KVRenderPlaceObject moved = step;
    moved.m_flags = KVRenderPlaceObject::kMove | KVRenderPlaceObject::kHasMatrix | KVRenderPlaceObject::kHasRatio;
    moved.m_ratio = 0;
    video->ApplyPlacement(moved, nullptr);
    EXPECT_EQ(video->GetRatio(), 0);
    EXPECT_TRUE(video->GetMatrix() == moved.m_matrix);
}

TEST(VideoPlayback, AStreamWithoutDecoderShowsNothing)
{
    // Screen video (3) and unknown ids have no decoder: the stage keeps its background.
    for (uint8_t codec : {uint8_t(3), uint8_t(9)}) {
        KVRef<KVRenderDictionary> dictionary = VideoMovie(codec, BarsThenBlock());
        StagePlayer stage(dictionary.get());
        stage.Frames(2);
        KVRenderActionVideoStream* video = stage.Video();
        ASSERT_NE(video, nullptr);
        EXPECT_FALSE(video->HasDecoder());
        EXPECT_FALSE(video->HasPicture());
        EXPECT_EQ(video->GetSurface().GetWidth(), kWidth);
        stage.player.RedrawAll();
        uint8_t got[3];
        const uint8_t green[3] = {0, 255, 0};
        stage.Pixel(4, 8, got);
        EXPECT_TRUE(Near(got, green, 0)) << int(codec);
    }
}

TEST(VideoPlayback, DetachingTheStreamFreesThePicture)
{
    KVRef<KVRenderDictionary> dictionary = VideoMovie(2, BarsThenBlock());
    StagePlayer stage(dictionary.get());
    stage.Frames(1);
    KVRenderActionVideoStream* video = stage.Video();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->SetDefinition(video->GetDefinition()));
    EXPECT_TRUE(video->SetDefinition(nullptr));
    EXPECT_FALSE(video->HasDecoder());
    EXPECT_FALSE(video->HasPicture());
    EXPECT_EQ(video->GetSurface().GetPixelCount(), 0);
    EXPECT_EQ(video->GetFrameWidth(), 0);
}

TEST(VideoPlayback, AnImportedClipWrittenAndReadBackPlaysOnTheStage)
{
    ProbeMediaCodecs(483, KVString(u"C"));
    const fs::path dir = fs::temp_directory_path() / ("ow-video-play-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "clip.avi").string();
    kvtest::MediaFileRecipe recipe;
    recipe.container = "avi";
    recipe.videoCodec = "mpeg4";
    recipe.audioCodec = "pcm_s16le";
    recipe.width = kWidth;
    recipe.height = kHeight;
    ASSERT_TRUE(kvtest::MakeMediaFile(path, recipe));

    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    KVRenderCodecVideoConverter converter;
    converter.SetSource(KVString::FromUtf8(path), 0, 2, 1, 2);
    converter.SetTarget(dictionary.get(), 0, 0, 0);
    const bool converted = converter.Convert();
    fs::remove_all(dir);
    ASSERT_TRUE(converted);
    PlaceOnRoot(root, converter.GetSpriteId());
    const kvtest::LoadedMovie movie = kvtest::LoadMovie(
        kvtest::WriteMovie(dictionary.get(), true, 0x00FF00FF, KVRect(0, 0, kWidth * 20, kHeight * 20)));
    ASSERT_TRUE(movie.ok);

    StagePlayer stage(movie.dictionary.get());
    int shown = -1;
    for (int frame = 0; frame < 4; ++frame) {
        stage.Frames(1);
        KVRenderActionVideoStream* video = stage.Video();
        ASSERT_NE(video, nullptr) << "frame " << frame;
        ASSERT_TRUE(video->HasPicture());
        EXPECT_GE(video->GetRatio(), shown);
        shown = video->GetRatio();
        stage.player.RedrawAll();
        // Both halves away from their edges, and the middle of the moving white square.
        const int squareX = 4 + 2 * shown + 4;
        for (const auto& [x, y] : {std::pair{6, 40}, std::pair{20, 44}, std::pair{44, 40}, std::pair{58, 44},
                                   std::pair{squareX, 8}}) {
            uint8_t got[3], want[3];
            kvtest::TestPicturePixel(x, y, shown, kWidth, want);
            stage.Pixel(x, y, got);
            EXPECT_TRUE(Near(got, want, 48)) << "frame " << shown << " at " << x << "," << y;
        }
    }
    // The clip moved on: the square's later positions were decoded from the stream's later frames.
    EXPECT_GE(shown, 2);
}

} // namespace
