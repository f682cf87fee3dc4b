// The SWF container around compiled scripts, byte for byte.
#include "tests/tools/as2c/As2TestSupport.h"

#include "tools/as2c/As2MovieWriter.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

TEST(As2MovieWriter, WritesHeaderClassSpritesFrameScriptAndFrames)
{
    kvtools::As2CompiledScript script;
    script.frameActions = {0x07, 0x00}; // Stop, End
    script.classes.push_back({"a.B", {0x00}});
    kvtools::As2MovieOptions options;
    options.swfVersion = 8;
    options.frames = 2;
    options.width = 100;
    options.height = 50;
    options.fps = 12.5;
    EXPECT_EQ(CompactHex(HexBytes(kvtools::As2WriteMovie(script, options))),
              CompactHex("46 57 53 08 4c 00 00 00"             // FWS, version 8, file length 76
                         "60 00 3e 80 00 1f 40"                 // 12-bit rectangle 0..2000 x 0..1000 twips
                         "80 0c 02 00"                          // 12.5 fps, 2 frames
                         "44 11 00 00 00 00"                    // FileAttributes
                         "43 02 ff ff ff"                       // SetBackgroundColor white
                         "c8 09 01 00 01 00 40 00 00 00"        // DefineSprite 1: ShowFrame, End
                         "13 0e 01 00 01 00"                    // ExportAssets 1 ...
                         "5f 5f 50 61 63 6b 61 67 65 73 2e 61 2e 42 00" // "__Packages.a.B"
                         "c3 0e 01 00 00"                       // DoInitAction for sprite 1
                         "02 03 07 00"                          // DoAction: Stop, End
                         "40 00 40 00 00 00"));                 // two frames, End
}

TEST(As2MovieWriter, LongTagsUseTheLongHeaderAndOldVersionsHaveNoFileAttributes)
{
    kvtools::As2CompiledScript script;
    script.frameActions.assign(100, 0x07);
    script.frameActions.push_back(0x00);
    kvtools::As2MovieOptions options;
    options.swfVersion = 6;
    std::vector<uint8_t> movie = kvtools::As2WriteMovie(script, options);
    std::string hex = CompactHex(HexBytes(movie));
    EXPECT_EQ(hex.find("4411"), std::string::npos);
    EXPECT_NE(hex.find("3f0365000000"), std::string::npos) << "DoAction with a 32-bit length of 101";
    ASSERT_GE(movie.size(), 8u);
    EXPECT_EQ(movie[3], 6);
    EXPECT_EQ(movie[4] | (movie[5] << 8) | (movie[6] << 16) | (movie[7] << 24), static_cast<int>(movie.size()));
}

} // namespace
} // namespace kvtest
