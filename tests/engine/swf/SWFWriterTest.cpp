// Writing movies: plain and compressed files, the root timeline's order, embedded movies.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderStartSound.h"
#include "tests/engine/swf/SWFTestSupport.h"
#include "tests/support/TempDir.h"

using kvtest::Bytes;
using kvtest::FixtureMovie;
using kvtest::LoadMovie;

namespace {

uint32_t U32At(const Bytes& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

TEST(SWFWriter, RoundTripKeepsCharactersFramesAndTags)
{
    for (const char* name : {"minimal", "two_frames", "exports", "sounds", "init_action", "many_frames"}) {
        kvtest::LoadedMovie first = LoadMovie(FixtureMovie(name));
        ASSERT_TRUE(first.ok) << name;
        Bytes written = kvtest::WriteMovie(first.dictionary.get(), false, first.backgroundColor, first.frameRect);
        kvtest::LoadedMovie second = LoadMovie(written);
        ASSERT_TRUE(second.ok) << name;
        EXPECT_EQ(kvtest::DescribeTimeline(*second.root), kvtest::DescribeTimeline(*first.root)) << name;
        EXPECT_EQ(kvtest::DescribeCharacters(second), kvtest::DescribeWrittenCharacters(first)) << name;
        EXPECT_EQ(second.backgroundColor, first.backgroundColor);
        EXPECT_EQ(second.frameRect, first.frameRect);
        // The writer settles: names it wrote come back as first-frame exports, after which a
        // further write gives the same bytes.
        Bytes again = kvtest::WriteMovie(second.dictionary.get(), false, second.backgroundColor, second.frameRect);
        kvtest::LoadedMovie third = LoadMovie(again);
        EXPECT_EQ(kvtest::WriteMovie(third.dictionary.get(), false, third.backgroundColor, third.frameRect), again)
            << name;
    }
}

TEST(SWFWriter, CompressesOnlyAbove1024Bytes)
{
    kvtest::LoadedMovie small = LoadMovie(FixtureMovie("minimal"));
    Bytes plain = kvtest::WriteMovie(small.dictionary.get(), true);
    ASSERT_GE(plain.size(), 8u);
    EXPECT_EQ(plain[0], 'F');
    EXPECT_EQ(U32At(plain, 4), plain.size());

    kvtest::LoadedMovie big = LoadMovie(FixtureMovie("many_frames"));
    Bytes uncompressed = kvtest::WriteMovie(big.dictionary.get(), false);
    ASSERT_GT(uncompressed.size(), 1024u);
    Bytes packed = kvtest::WriteMovie(big.dictionary.get(), true);
    EXPECT_EQ(packed[0], 'C');
    EXPECT_EQ(packed[3], 8);
    EXPECT_EQ(U32At(packed, 4), uncompressed.size());
    EXPECT_LT(packed.size(), uncompressed.size());
    kvtest::LoadedMovie again = LoadMovie(packed);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(kvtest::DescribeMovie(again), kvtest::DescribeMovie(big));
}

TEST(SWFWriter, WritesTheRootSpritesFrameRateAndVersion8)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("minimal"));
    movie.root->SetFrameRate(0x1E00);
    Bytes written = kvtest::WriteMovie(movie.dictionary.get(), false);
    kvtest::LoadedMovie again = LoadMovie(written);
    EXPECT_EQ(again.frameRate, 0x1E00u);
    EXPECT_EQ(again.version, 8);
}

TEST(SWFWriter, DefinitionsComeJustBeforeTheirFirstUser)
{
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    auto* sprite = new KVRenderSpriteDef(4, 1, dictionary.get());
    sprite->EnableUndo();
    dictionary->SetAt(4, sprite);
    root->SetFrameCount(2);
    // Nothing uses the sprite yet: a timeline without control tags writes no definitions.
    Bytes empty = kvtest::WriteMovie(dictionary.get(), false);
    EXPECT_EQ(LoadMovie(empty).dictionary->GetCount(), 1);

    root->NextBuildFrame();
    root->AddTag(kvtest::Counted(new KVRenderStartSound(4)));
    kvtest::LoadedMovie movie = LoadMovie(kvtest::WriteMovie(dictionary.get(), false));
    EXPECT_EQ(kvtest::DescribeMovie(movie),
              "character -1 kind 39\nframes 2\n  [0]\n  [1] 15\ncharacter 4 kind 39\nframes 1\n  [0]\n");
}

TEST(SWFWriter, ExportedDefinitionsAreNamedAgain)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("exports"));
    kvtest::LoadedMovie again = LoadMovie(kvtest::WriteMovie(movie.dictionary.get(), false));
    // Exported in the first frame: written before the first tag, with its ExportAssets record in
    // frame 0. Exported later and unused: not written.
    KVRenderDefinition* first = again.dictionary->LookupName(u"First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
    EXPECT_EQ(again.dictionary->LookupName(u"Later"), nullptr);
    EXPECT_EQ(again.dictionary->LookupName(u"Named"), again.dictionary->Lookup(3));
}

TEST(SWFWriter, FirstFrameExportsStayInFrameOneWithoutTags)
{
    // A library movie: frames without tags, one definition exported in the first frame.
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    auto* sprite = new KVRenderSpriteDef(4, 1, dictionary.get());
    sprite->EnableUndo();
    dictionary->SetAt(4, sprite);
    sprite->SetClassName(u"Library");
    sprite->SetDefinitionFlags(sprite->GetDefinitionFlags() | KVRenderDefinition::kExported |
                               KVRenderDefinition::kExportedFirstFrame);
    dictionary->SetName(u"Library", 4);
    root->SetFrameCount(2);

    kvtest::LoadedMovie again = LoadMovie(kvtest::WriteMovie(dictionary.get(), false));
    ASSERT_TRUE(again.ok);
    KVRenderDefinition* library = again.dictionary->LookupName(u"Library");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
}

TEST(SWFWriter, EmbeddedMovieGoesToASafelyNamedFileBeside)
{
    kvtest::TempDir dir;
    std::filesystem::create_directory(dir / "out");
    Bytes inner = FixtureMovie("minimal");
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);
    auto* movie = new KVRenderSWFDef(3, dictionary.get(), inner.data(), static_cast<int32_t>(inner.size()));
    movie->EnableUndo();
    movie->SetClassName(u"../../escape/intro.swf");
    dictionary->SetAt(3, movie);
    EXPECT_EQ(movie->GetBoundsRect(), KVRect(0, 0, 11000, 8000));
    ASSERT_NE(movie->GetMovieDictionary()->Lookup(1), nullptr);
    root->SetFrameCount(1);
    root->AddTag(kvtest::Counted(new KVRenderStartSound(3)));

    KVString path = KVString::FromUtf8((dir / "out" / "main.swf").string());
    KVRenderSWFFilter filter;
    filter.SaveFile(path, dictionary.get(), 0xFFFFFFFF, KVRect(0, 0, 100, 100), 0, false, false);
    Bytes main = kvtest::ReadFileBytes((dir / "out" / "main.swf").string());
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(kvtest::ReadFileBytes((dir / "out" / "intro.swf").string()), inner);
    EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "main.swf.partial"));
    // The main movie carries an empty code-1023 record for it.
    const Bytes emptyRecord = {0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_NE(std::search(main.begin(), main.end(), emptyRecord.begin(), emptyRecord.end()), main.end());

    EXPECT_EQ(KVRenderSWFDef::SafeFileName(u".."), KVString());
    EXPECT_EQ(KVRenderSWFDef::SafeFileName(u"a\\b/c\x01.swf"), KVString(u"c.swf"));
}

TEST(SWFWriter, EmbeddedMovieOfBadBytesStillExists)
{
    const uint8_t junk[] = {'N', 'O', 'P', 'E', 1, 2, 3};
    KVRenderSWFDef movie(5, nullptr, junk, sizeof(junk));
    ASSERT_NE(movie.GetMovieDictionary(), nullptr);
    EXPECT_EQ(movie.GetMovieDictionary()->GetCount(), 1);
    EXPECT_EQ(movie.GetBoundsRect(), KVRect(0, 0, 0, 0));
}
