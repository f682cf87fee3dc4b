// Pictures the program makes: stored as JPEG (alpha beside it when needed), decoded only for
// holders, added to a dictionary as exported sprites, and wrapped in sprites fitted to a target.
#include <cmath>
#include <memory>

#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVChangeListener.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/bitmap/KVRenderBitmapFromDIB.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/swf/SWFTestSupport.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "tests/engine/player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

// A picture of 4 x 2 pixels: red on the left half, blue on the right.
void FillTwoColours(KVMemoryDIB& picture)
{
    picture.Create(4, 2, 32);
    for (int32_t y = 0; y < 2; ++y) {
        uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < 4; ++x) {
            uint8_t* p = row + 4 * x;
            p[0] = x < 2 ? 0 : 255;   // blue
            p[1] = 0;
            p[2] = x < 2 ? 255 : 0;   // red
            p[3] = 255;
        }
    }
}

uint32_t PixelAt(const KVMemoryDIB& surface, int32_t x, int32_t y)
{
    const uint8_t* p = surface.GetScanLine(y) + 4 * x;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TEST(ImageSprite, PlacedSpriteShowsThePictureAtOnePixelATexel)
{
    TestMovie movie(1);
    KVRenderDictionary* dictionary = movie.GetDictionary();
    KVMemoryDIB picture;
    FillTwoColours(picture);
    KVRenderSpriteDef* sprite = dictionary->AddImageSprite(picture, KVString(u"picture"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(dictionary->LookupName(KVString(u"picture")), sprite);
    EXPECT_EQ(dictionary->GetCount(), 4);   // root, bitmap, shape, sprite

    // Placed 10 pixels in, scaled 4 times.
    KVRenderPlaceObject* place = TestMovie::Place(movie.root, 0, sprite->GetCharacterId(), 1, "shown", 200, 200);
    place->m_matrix = KVRenderMatrix(4 << 16, 0, 0, 4 << 16, 200, 200);
    RecordingPlayer recording;
    recording.Load(movie);
    recording.player.SetBackgroundColor(0x00FF00FF, true);
    recording.Frames(1);
    recording.player.RedrawAll();
    const KVMemoryDIB& out = recording.player.GetRasterizer().GetOutput();
    // The picture went through JPEG: its colours come back within a few steps.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4)
                return false;
        return true;
    };
    EXPECT_PRED2(near, PixelAt(out, 13, 13), 0xFF0000u);
    EXPECT_PRED2(near, PixelAt(out, 23, 15), 0x0000FFu);
    EXPECT_EQ(PixelAt(out, 5, 5), 0x00FF00u);
    EXPECT_EQ(PixelAt(out, 30, 13), 0x00FF00u);
}

TEST(ImageSprite, PictureWithoutPixelsAddsNothing)
{
    TestMovie movie(1);
    KVMemoryDIB empty;
    EXPECT_EQ(movie.GetDictionary()->AddImageSprite(empty, KVString(u"none")), nullptr);
    EXPECT_EQ(movie.GetDictionary()->GetCount(), 1);
    EXPECT_EQ(movie.GetDictionary()->LookupName(KVString(u"none")), nullptr);
}

// A photo-like picture: smooth gradients with a little noise; alpha as given.
std::unique_ptr<KVMemoryDIB> Photo(int32_t width, int32_t height, int bitCount, uint8_t alpha = 255)
{
    auto made = std::make_unique<KVMemoryDIB>();
    KVMemoryDIB& picture = *made;
    picture.Create(width, height, bitCount);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture.GetScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = row + (bitCount / 8) * x;
            p[0] = uint8_t(40 + 150 * x / width + (noise >> 28));
            p[1] = uint8_t(60 + 120 * y / height + (noise >> 29));
            p[2] = uint8_t(200 - 100 * (x + y) / (width + height));
            if (bitCount == 32)
                p[3] = alpha;
        }
    }
    return made;
}

// Model objects count references once undo is enabled: enabled before the first is taken.
KVRef<KVRenderBitmapDef> Owned(KVRenderBitmapDef* bitmap)
{
    if (bitmap)
        bitmap->EnableUndo();
    return KVRef<KVRenderBitmapDef>(bitmap);
}

struct MadeCase {
    const char* name;
    int bitCount;
    uint8_t alpha;
    uint16_t kind;
};

// Opaque pictures become JPEG alone; a picture with any pixel that shows through keeps its alpha,
// exactly, deflated beside the JPEG. Pixels exist only while the bitmap is held.
TEST(ProgramMadeBitmap, StoredAsJPEGWithAlphaOnlyWhenItShowsThrough)
{
    const MadeCase cases[] = {
        {"24-bit", 24, 255, kTagDefineBitsJPEG2},
        {"opaque 32-bit", 32, 255, kTagDefineBitsJPEG2},
        {"translucent", 32, 128, kTagDefineBitsJPEG3},
    };
    for (const MadeCase& c : cases) {
        const std::unique_ptr<KVMemoryDIB> made = Photo(48, 32, c.bitCount, c.alpha);
        const KVMemoryDIB& picture = *made;
        KVRef<KVRenderDictionary> dictionary = NewMovieDictionary();
        KVRef<KVRenderBitmapDef> bitmap = Owned(CreateBitmapDefinition(1, dictionary.get(), picture));
        ASSERT_NE(bitmap, nullptr) << c.name;
        EXPECT_EQ(bitmap->GetKind(), c.kind) << c.name;
        EXPECT_EQ(bitmap->GetBoundsRect(), KVRect(-480, -320, 480, 320)) << c.name;
        EXPECT_EQ(bitmap->GetBitmap(), nullptr) << c.name << ": nobody holds it";

        bitmap->AttachInstance();
        const KVRenderBitmap* pixels = bitmap->GetBitmap();
        ASSERT_NE(pixels, nullptr) << c.name;
        ASSERT_EQ(pixels->GetWidth(), 48);
        ASSERT_EQ(pixels->GetHeight(), 32);
        int worst = 0;
        for (int32_t y = 0; y < 32; ++y) {
            const uint8_t* in = picture.GetScanLine(y);
            for (int32_t x = 0; x < 48; ++x) {
                const KVSpanPixel& p = pixels->GetRow(y)[x];
                const uint8_t* q = in + (c.bitCount / 8) * x;
                ASSERT_EQ(p.A(), c.alpha) << c.name;
                for (auto [lane, value] : {std::pair{p.B(), q[0]}, {p.G(), q[1]}, {p.R(), q[2]}})
                    worst = std::max(worst, std::abs(int(lane) - int((value * c.alpha + 127) / 255)));
            }
        }
        EXPECT_LE(worst, 8) << c.name;
        EXPECT_EQ(pixels->HasTransparency(), c.alpha < 250) << c.name;
        bitmap->DetachInstance();
        EXPECT_EQ(bitmap->GetBitmap(), nullptr) << c.name << ": the last holder freed the pixels";
    }
}

TEST(ProgramMadeBitmap, SetPixelsCentresTheBoundsOrStartsThemAtTheCorner)
{
    KVRenderBitmap source;
    source.SetSize(6, 4);
    source.Fill(MakeSpanPixel(1, 2, 3, 255));
    for (const bool topLeft : {false, true}) {
        KVRenderBitmapDef bitmap(1, nullptr, KVRenderBitmapDef::kCachedBitmapKind, 0);
        bitmap.AttachInstance();
        bitmap.SetPixels(source, 5, 3, topLeft);
        EXPECT_EQ(bitmap.GetBoundsRect(), topLeft ? KVRect(0, 0, 100, 60) : KVRect(-50, -30, 50, 30));
        const KVRenderBitmap* pixels = bitmap.GetBitmap();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->GetWidth(), 5);
        EXPECT_EQ(pixels->GetRow(2)[4].G(), 2);
        bitmap.DetachInstance();
    }
}

class ChangeRecorder : public KVChangeListener {
public:
    void OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg argument) override
    {
        if (code == 10200)
            names.push_back(reinterpret_cast<const KVString*>(argument)->ToUtf8());
    }
    std::vector<std::string> names;
};

// Snapshots and strips: a JPEG bitmap, its rectangle and the sprite, under ids of the high range;
// the sprite exported with the first frame; each picture one step of the document's progress.
// The upload's re-encoding reaches them.
TEST(ImageSprite, AddedUnderHighIdsExportedInTheFirstFrameAndAnnounced)
{
    TestMovie movie(1);
    KVRenderDictionary* dictionary = movie.GetDictionary();
    ChangeRecorder recorder;
    dictionary->AddListener(&recorder);
    KVRenderSpriteDef* sprite = dictionary->AddImageSprite(*Photo(64, 48, 24), KVString(u"__KVPP-one"));
    dictionary->RemoveListener(&recorder);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"__KVPP-one"});
    EXPECT_EQ(sprite->GetCharacterId(), 32771);
    EXPECT_TRUE(sprite->HasDefinitionFlag(KVRenderDefinition::kExported));
    EXPECT_TRUE(sprite->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(dictionary->Lookup(32769));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetKind(), kTagDefineBitsJPEG2);
    EXPECT_NE(dynamic_cast<KVRenderShapeDef*>(dictionary->Lookup(32770)), nullptr);
    const uint32_t made = bitmap->GetTagLength();
    EXPECT_EQ(dictionary->ReencodeBitmaps(80), 1);
    EXPECT_LT(bitmap->GetTagLength(), made);
}

// The wrapper of a picture fitted into a target of 100 x 100 px; with downsample a larger picture
// is replaced by a copy of the pixels the target shows, under the export name.
TEST(BitmapWrapper, DownsampledToWhatTheTargetShows)
{
    const KVRect target(-1000, -1000, 1000, 1000);
    struct Case {
        const char* name;
        int32_t width, height;
        KVRect content;
        bool force, cover;
        int32_t copyWidth, copyHeight;  // 0: no copy
        int32_t spriteWidth;            // px
    } cases[] = {
        {"fitted inside", 400, 200, KVRect(), false, false, 100, 50, 100},
        {"covering", 400, 200, KVRect(), false, true, 200, 100, 200},
        {"content twice the target", 400, 300, KVRect(-2000, -2000, 2000, 2000), false, false, 200, 150, 100},
        {"larger one way only", 400, 50, KVRect(), false, false, 0, 0, 100},
        {"larger one way only, forced", 400, 50, KVRect(), true, false, 100, 13, 100},
        {"smaller, forced", 50, 40, KVRect(), true, false, 0, 0, 100},
    };
    for (const Case& c : cases) {
        KVRef<KVRenderDictionary> dictionary = NewMovieDictionary();
        KVRef<KVRenderBitmapDef> source = Owned(CreateBitmapDefinition(1, dictionary.get(), *Photo(c.width, c.height, 24)));
        ASSERT_NE(source, nullptr) << c.name;
        dictionary->SetAt(1, source.get());
        KVRenderSpriteDef* sprite = source->CreateSprite(dictionary.get(), 100, KVString(u"shown"),
                                                         KVString(u"__photo__box__"), c.content, target, c.force,
                                                         c.cover, true);
        ASSERT_NE(sprite, nullptr) << c.name;
        auto* copy = dynamic_cast<KVRenderBitmapDef*>(dictionary->LookupName(KVString(u"__photo__box__")));
        if (c.copyWidth == 0) {
            EXPECT_EQ(copy, nullptr) << c.name;
        } else {
            ASSERT_NE(copy, nullptr) << c.name;
            EXPECT_EQ(copy->GetCharacterId(), 101) << c.name;
            EXPECT_TRUE(copy->GetOwnerTag() & KVRenderDefinition::kOwnerVariant) << c.name;
            copy->AttachInstance();
            ASSERT_NE(copy->GetBitmap(), nullptr) << c.name;
            EXPECT_EQ(copy->GetBitmap()->GetWidth(), c.copyWidth) << c.name;
            EXPECT_EQ(copy->GetBitmap()->GetHeight(), c.copyHeight) << c.name;
            copy->DetachInstance();
        }
        EXPECT_EQ(sprite->GetBoundsRect().Width(), c.spriteWidth * 20) << c.name;
        // The placed rectangle is centred on the sprite's origin.
        EXPECT_EQ(sprite->GetBoundsRect().left, -sprite->GetBoundsRect().right) << c.name;
    }
}

// A picture that nothing holds is deleted when its wrapper is made; the wrapper still comes back.
TEST(BitmapWrapper, APictureNobodyHoldsCanStillBeWrapped)
{
    KVRef<KVRenderDictionary> dictionary = NewMovieDictionary();
    KVRenderBitmapDef* loose = CreateBitmapDefinition(1, dictionary.get(), *Photo(8, 8, 24));
    ASSERT_NE(loose, nullptr);
    loose->EnableUndo();
    KVRenderSpriteDef* sprite =
        loose->CreateSprite(dictionary.get(), 10, KVString(u"loose"), KVString(), KVRect(), KVRect(), false, false, false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetBoundsRect(), KVRect(-80, -80, 80, 80));
}

} // namespace
} // namespace kvtest
