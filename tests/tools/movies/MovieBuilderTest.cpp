// The movie builder: images read back as the pixels painted, exported names, refused input, the
// command's exit codes, and swfplay playing the built-in movies by id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tests/support/TempDir.h"
#include "tests/tools/as2c/As2TestSupport.h"
#include "tools/moviebuilder/MovieBuilder.h"

namespace kvtest {
namespace {

kvtools::MovieSettings Settings()
{
    kvtools::MovieSettings settings;
    settings.frame = KVRect(0, 0, 2000, 1000);
    return settings;
}

TEST(MovieBuilderTest, ImagesReadBackAsPremultipliedPixelsUnderTheirNames)
{
    struct Case {
        uint32_t argb;
        uint16_t r, g, b, a; // as the player decodes them
    };
    const Case cases[] = {
        {0xFF102030, 0x10, 0x20, 0x30, 0xFF}, // opaque stays as painted
        {0x80FF0000, 0x80, 0x00, 0x00, 0x80}, // half transparent is premultiplied
        {0x00FFFFFF, 0x00, 0x00, 0x00, 0x00}, // transparent carries no colour
    };
    kvtools::MovieImage image;
    image.width = 3;
    image.height = 2;
    for (int row = 0; row < 2; ++row)
        for (const Case& c : cases)
            image.pixels.push_back(c.argb);

    kvtools::MovieBuilder builder(Settings());
    std::string error;
    ASSERT_TRUE(builder.AddImage("Picture", "PictureClip", image, error)) << error;
    ASSERT_TRUE(builder.AddSymbol("Button", error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Write(bytes, error)) << error;
    EXPECT_EQ(bytes[0], 'C'); // stored compressed, however small

    As2ReadMovie movie(bytes);
    ASSERT_TRUE(movie.ok);
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(movie.dictionary->LookupName(KVString(u"Picture")));
    ASSERT_NE(bitmap, nullptr);
    bitmap->AttachInstance();   // pixels are decoded for a holder only
    const KVRenderBitmap* pixels = bitmap->GetBitmap();
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->GetWidth(), 3);
    ASSERT_EQ(pixels->GetHeight(), 2);
    for (int x = 0; x < 3; ++x) {
        const KVSpanPixel& p = pixels->GetRow(1)[x];
        EXPECT_EQ(p.R(), cases[x].r) << x;
        EXPECT_EQ(p.G(), cases[x].g) << x;
        EXPECT_EQ(p.B(), cases[x].b) << x;
        EXPECT_EQ(p.A(), cases[x].a) << x;
    }
    bitmap->DetachInstance();
    EXPECT_NE(dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(KVString(u"PictureClip"))), nullptr);
    EXPECT_NE(dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(KVString(u"Button"))), nullptr);
}

TEST(MovieBuilderTest, RefusesImagesWithoutPixelsAndNamesExportedTwice)
{
    kvtools::MovieImage empty;
    kvtools::MovieImage short_;
    short_.width = 2;
    short_.height = 2;
    short_.pixels.assign(3, 0);
    kvtools::MovieImage huge;
    huge.width = 5000;
    huge.height = 1;
    huge.pixels.assign(5000, 0);
    for (const kvtools::MovieImage* image : {&empty, &short_, &huge}) {
        kvtools::MovieBuilder builder(Settings());
        std::string error;
        EXPECT_FALSE(builder.AddImage("A", "B", *image, error));
        EXPECT_NE(error.find("no valid size"), std::string::npos) << error;
    }
    kvtools::MovieBuilder builder(Settings());
    std::string error;
    ASSERT_TRUE(builder.AddSymbol("Same", error));
    EXPECT_FALSE(builder.AddSymbol("Same", error));
    EXPECT_NE(error.find("exported twice"), std::string::npos) << error;
    kvtools::MovieImage one;
    one.width = one.height = 1;
    one.pixels = {0xFF000000};
    EXPECT_FALSE(builder.AddImage("Other", "Same", one, error));
    EXPECT_FALSE(builder.AddSymbol("", error));
}

int RunBuilder(const std::string& arguments)
{
    const std::string command = std::string(OW_MOVIEBUILDER_EXECUTABLE) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MovieBuilderTest, CommandExitCodes)
{
    TempDir dir;
    const std::string main = (dir.Path() / "Main.as").string();
    const std::string broken = (dir.Path() / "Broken.as").string();
    const std::string out = (dir.Path() / "out.swf").string();
    WriteTextFile(main, "class Main { static function main(root:MovieClip):Void { root.stop(); } }\n");
    WriteTextFile(broken, "class Broken { static function main( }\n");
    struct Case {
        std::string arguments;
        int status;
    };
    const Case cases[] = {
        {main + " -o " + out + " --size 100x50 --symbol S --image B:C:4x4", 0},
        {main + " -o " + out, 2},                         // no size
        {main + " -o " + out + " --size 0x50", 2},
        {main + " -o " + out + " --size 100x50 --image B:4x4", 2},
        {main + " -o " + out + " --size 100x50 --background red", 2},
        {main + " -o " + out + " --size 100x50 --symbol S --symbol S", 1}, // exported twice
        {broken + " -o " + out + " --size 100x50", 1},
        {"", 2},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        EXPECT_EQ(RunBuilder(c.arguments), c.status) << c.arguments;
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0) << c.arguments;
    }
}

TEST(SwfplayTest, PlaysBuiltInMoviesById)
{
    TempDir dir;
    const std::string png = (dir.Path() / "out.png").string();
    struct Case {
        std::string movie;
        int status;
    };
    const Case cases[] = {
        {"res:514", 0},
        {"res:99", 1},      // no such movie
        {"res:514x", 1},    // not an id: read as a file name, which does not exist
        {"res:9999999", 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(png);
        const std::string command = std::string(OW_SWFPLAY_EXECUTABLE) + " " + c.movie + " --frames 2 --png " + png +
                                    " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.movie;
        EXPECT_EQ(std::filesystem::exists(png), c.status == 0) << c.movie;
    }
}

} // namespace
} // namespace kvtest
