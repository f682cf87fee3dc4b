// The theme builder's manifest: what it reads, and the line it names for each mistake.
#include "tools/themebuilder/ThemeManifest.h"

#include "tests/support/TempDir.h"
#include "tests/tools/as2c/As2TestSupport.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

TEST(ThemeManifest, ReadsSettingsScriptsAndSymbols)
{
    TempDir dir;
    WriteTextFile(dir / "m.manifest",
                  "# a comment\n"
                  "movie width 640 height 480 fps 25 background 1F2A44\n"
                  "classpath lib\n"
                  "classes a.B c.D\n"
                  "initsprite __Packages.X x.as\n"
                  "main main.as\n"
                  "symbol Card export\n"
                  "  frames 3\n"
                  "  class a.B\n"
                  "  label 2 KVAdd\n"
                  "  script 2 stop(); this.Go(\"KVAdd\");\n"
                  "  place 1 Box mBox 4 -10.5 20\n"
                  "  place 1 - mBounds 1 0 0\n"
                  "end\n");
    kvtools::ThemeManifest manifest;
    std::string error;
    ASSERT_TRUE(kvtools::ReadThemeManifest(dir / "m.manifest", manifest, error)) << error;
    EXPECT_EQ(manifest.width, 640);
    EXPECT_EQ(manifest.height, 480);
    EXPECT_EQ(manifest.fps, 25);
    EXPECT_TRUE(manifest.hasBackground);
    EXPECT_EQ(manifest.background, 0x1F2A44u);
    EXPECT_EQ(manifest.classPath, std::vector<std::filesystem::path>{dir / "lib"});
    EXPECT_EQ(manifest.classes, (std::vector<std::string>{"a.B", "c.D"}));
    ASSERT_EQ(manifest.initSprites.size(), 1u);
    EXPECT_EQ(manifest.initSprites[0].file, dir / "x.as");
    EXPECT_EQ(manifest.mainScript, dir / "main.as");
    ASSERT_EQ(manifest.symbols.size(), 1u);
    const kvtools::ManifestSymbol& card = manifest.symbols[0];
    EXPECT_TRUE(card.exported);
    EXPECT_EQ(card.frames, 3);
    EXPECT_EQ(card.className, "a.B");
    ASSERT_EQ(card.labels.size(), 1u);
    EXPECT_EQ(card.labels[0].frame, 2);
    EXPECT_EQ(card.labels[0].text, "KVAdd");
    ASSERT_EQ(card.scripts.size(), 1u);
    EXPECT_EQ(card.scripts[0].source, "stop(); this.Go(\"KVAdd\");");
    ASSERT_EQ(card.placements.size(), 2u);
    EXPECT_EQ(card.placements[0].character, "Box");
    EXPECT_EQ(card.placements[0].depth, 4);
    EXPECT_EQ(card.placements[0].x, -10.5);
    EXPECT_TRUE(card.placements[1].character.empty());
}

TEST(ThemeManifest, NamesTheLineOfEachMistake)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"movie width 0\n", ":1: bad movie setting 'width 0'"},
        {"movie width\n", ":1: a movie setting has no value"},
        {"movie background 12345G\n", ":1: bad movie setting"},
        {"\nsymbol A\n  frames 2\n  label 3 KVAdd\nend\n", ":4: frame '3' is outside the symbol's 2 frames"},
        {"symbol A\n  frames 0\nend\n", ":2: bad frame count '0'"},
        {"symbol A\n  place 1 B mB 0 0 0\nend\n", ":2: bad placement"},
        {"symbol A\n  place 1 B mB 1 x 0\nend\n", ":2: bad placement"},
        {"symbol A\n  wobble\nend\n", ":2: unknown symbol line 'wobble'"},
        {"symbol A\n  frames 2\n", ":1: symbol 'A' has no 'end'"},
        {"frames 2\n", ":1: unknown line 'frames'"},
        {"main\n", ":1: unknown line 'main'"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteTextFile(dir / "bad.manifest", c.text);
        kvtools::ThemeManifest manifest;
        std::string error;
        EXPECT_FALSE(kvtools::ReadThemeManifest(dir / "bad.manifest", manifest, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
    kvtools::ThemeManifest manifest;
    std::string error;
    EXPECT_FALSE(kvtools::ReadThemeManifest(dir / "missing.manifest", manifest, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

} // namespace
} // namespace kvtest
