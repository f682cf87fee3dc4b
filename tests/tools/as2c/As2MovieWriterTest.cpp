// The movie model of compiled scripts and the file the SWF writer makes of it.
#include "tests/tools/as2c/As2TestSupport.h"

#include "swf/model/KVRenderDoInitAction.h"
#include "tools/as2c/As2MovieWriter.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

std::vector<uint8_t> WriteOrFail(const kvtools::As2CompiledScript& script, const kvtools::As2MovieOptions& options)
{
    std::vector<uint8_t> movie;
    std::string error;
    EXPECT_TRUE(kvtools::As2WriteMovie(script, options, movie, error)) << error;
    return movie;
}

kvtools::As2CompiledScript TwoClassScript()
{
    kvtools::As2CompiledScript script;
    script.frameActions = {0x07, 0x00};                           // Stop, End
    script.classes.push_back({"a.Base", {0x09, 0x00}, ""});       // StopSounds, End
    script.classes.push_back({"a.B", {0x00}, "a.Base"});
    return script;
}

TEST(As2MovieWriter, WritesHeaderClassSpritesFrameScriptAndFrames)
{
    kvtools::As2CompiledScript script;
    script.frameActions = {0x07, 0x00}; // Stop, End
    script.classes.push_back({"a.B", {0x00}, ""});
    kvtools::As2MovieOptions options;
    options.frames = 2;
    options.width = 100;
    options.height = 50;
    options.fps = 12.5;
    options.background = 0x336699;
    EXPECT_EQ(CompactHex(HexBytes(WriteOrFail(script, options))),
              CompactHex("46 57 53 08 56 00 00 00"                  // FWS, version 8, file length 86
                         "60 00 3e 80 00 1f 40"                     // 12-bit rectangle 0..2000 x 0..1000 twips
                         "80 0c 02 00"                              // 12.5 fps, 2 frames
                         "43 02 33 66 99"                           // SetBackgroundColor
                         "ff 09 08 00 00 00 01 00 01 00 40 00 00 00" // DefineSprite 1: one frame, ShowFrame, End
                         "3f 0e 13 00 00 00 01 00 01 00"            // ExportAssets: one, id 1 ...
                         "5f 5f 50 61 63 6b 61 67 65 73 2e 61 2e 42 00" // "__Packages.a.B"
                         "ff 0e 03 00 00 00 01 00 00"               // DoInitAction for sprite 1: End
                         "3f 03 02 00 00 00 07 00"                  // DoAction: Stop, End
                         "40 00 40 00 00 00"));                     // two frames, End                   // two frames, End
}

TEST(As2MovieWriter, ReadsBackWithTheSameFramesTagsAndCharacters)
{
    kvtools::As2CompiledScript script = TwoClassScript();
    kvtools::As2MovieOptions options;
    options.swfVersion = 7;
    options.frames = 3;
    options.width = 320;
    options.height = 240;
    options.fps = 30;
    As2ReadMovie movie(WriteOrFail(script, options));
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.filter.GetVersion(), 7);
    EXPECT_EQ(movie.filter.GetFrameRate(), 30u * 256);
    EXPECT_EQ(movie.filter.GetFrameRect(), KVRect(0, 0, 6400, 4800));
    EXPECT_EQ(movie.filter.GetBackgroundColor(), 0xFFFFFFFFu);
    ASSERT_EQ(movie.root->GetFrameCount(), 3);
    EXPECT_EQ(movie.root->GetFrame(1)->GetTagCount(), 0);
    EXPECT_EQ(movie.root->GetFrame(2)->GetTagCount(), 0);

    // Frame 1: the init actions in order, then the frame script.
    const KVRenderFrame* first = movie.root->GetFrame(0);
    ASSERT_EQ(first->GetTagCount(), 3);
    for (int i = 0; i < 2; ++i) {
        auto* init = dynamic_cast<KVRenderDoInitAction*>(first->GetTagAt(i));
        ASSERT_NE(init, nullptr) << i;
        const kvtools::As2ClassBlock& block = script.classes[static_cast<size_t>(i)];
        KVString exported = KVString(u"__Packages.") + KVString::FromUtf8(block.fullName);
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->LookupName(exported));
        ASSERT_NE(sprite, nullptr) << block.fullName;
        EXPECT_EQ(sprite->GetCharacterId(), init->GetSpriteId());
        EXPECT_EQ(sprite->GetFrameCount(), 1);
        EXPECT_EQ(sprite->GetInitAction(), init);
        EXPECT_EQ(init->GetDefinedClassName().ToUtf8(), block.fullName);
        EXPECT_EQ(ActionBytes(init), block.actions);
    }
    auto* frameScript = dynamic_cast<KVRenderDoAction*>(first->GetTagAt(2));
    ASSERT_NE(frameScript, nullptr);
    EXPECT_EQ(frameScript->GetCode(), kTagDoAction);
    EXPECT_EQ(ActionBytes(frameScript), script.frameActions);
    EXPECT_EQ(movie.dictionary->GetCount(), 3); // the root and two sprites
}

TEST(As2MovieWriter, LongScriptsUseTheLongHeaderAndTheVersionIsTheOptions)
{
    kvtools::As2CompiledScript script;
    script.frameActions.assign(100, 0x07);
    script.frameActions.push_back(0x00);
    kvtools::As2MovieOptions options;
    options.swfVersion = 6;
    std::vector<uint8_t> movie = WriteOrFail(script, options);
    std::string hex = CompactHex(HexBytes(movie));
    EXPECT_NE(hex.find("3f0365000000"), std::string::npos) << "DoAction with a 32-bit length of 101";
    ASSERT_GE(movie.size(), 8u);
    EXPECT_EQ(movie[3], 6);
    EXPECT_EQ(movie[4] | (movie[5] << 8) | (movie[6] << 16) | (movie[7] << 24), static_cast<int>(movie.size()));
}

TEST(As2MovieWriter, ClassSpritesTakeFreeIdsOfAGivenDictionary)
{
    std::string error;
    KVRef<KVRenderDictionary> dictionary = kvtools::As2BuildMovie(kvtools::As2CompiledScript(), {}, error);
    ASSERT_TRUE(dictionary) << error;
    KVRenderSpriteDef* root = dictionary->GetRoot();
    ASSERT_NE(root, nullptr);
    auto* taken = new KVRenderSpriteDef(1, 1, dictionary.get());
    taken->EnableUndo();
    dictionary->SetAt(1, taken);

    ASSERT_TRUE(kvtools::As2AddClassSprites(*dictionary, *root, 0, TwoClassScript().classes, error)) << error;
    auto* base = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(u"__Packages.a.Base"));
    auto* derived = dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(u"__Packages.a.B"));
    ASSERT_TRUE(base && derived);
    EXPECT_EQ(base->GetCharacterId(), 2);
    EXPECT_EQ(derived->GetCharacterId(), 3);
    ASSERT_NE(derived->GetInitAction(), nullptr);
    EXPECT_EQ(derived->GetInitAction()->GetDependencyName(), KVString(u"a.Base"));
    // Appended after what the frame held: the frame script, then the two init actions.
    EXPECT_EQ(root->GetFrame(0)->GetTagCount(), 3);

    // A second group that shares the base class adds only its own class.
    std::vector<kvtools::As2ClassBlock> more = {{"a.Base", {0x00}, ""}, {"a.C", {0x00}, "a.Base"}};
    ASSERT_TRUE(kvtools::As2AddClassSprites(*dictionary, *root, 0, more, error)) << error;
    EXPECT_EQ(dictionary->LookupName(u"__Packages.a.Base"), base);
    ASSERT_NE(dictionary->LookupName(u"__Packages.a.C"), nullptr);
    EXPECT_EQ(dictionary->LookupName(u"__Packages.a.C")->GetCharacterId(), 4);
    EXPECT_EQ(root->GetFrame(0)->GetTagCount(), 4);

    EXPECT_FALSE(kvtools::As2AddClassSprites(*dictionary, *root, 5, TwoClassScript().classes, error));
    EXPECT_EQ(error, "the timeline has no frame 5");
}

} // namespace
} // namespace kvtest
