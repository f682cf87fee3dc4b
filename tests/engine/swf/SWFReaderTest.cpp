// Reading movies: headers, frames, labels, exports, unknown records, sprites, and broken input.
#include <gtest/gtest.h>

#include <zlib.h>

#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderRemoveObject.h"
#include "swf/model/KVRenderStartSound.h"
#include "tests/engine/swf/SWFTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureMovie;
using kvtest::LoadMovie;

namespace {

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A compressed copy of a plain movie, with the header's length as given.
Bytes Compress(const Bytes& plain, uint32_t declaredLength)
{
    uLongf capacity = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(8 + capacity);
    std::copy(plain.begin(), plain.begin() + 8, out.begin());
    out[0] = 'C';
    PutU32(out, 4, declaredLength);
    compress(out.data() + 8, &capacity, plain.data() + 8, static_cast<uLong>(plain.size() - 8));
    out.resize(8 + capacity);
    return out;
}

} // namespace

TEST(SWFReader, ReadsTheHeaderAndTheFrames)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("two_frames"));
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.version, 8);
    EXPECT_EQ(movie.frameRate, 0x0C00u);
    EXPECT_EQ(movie.frameRect, KVRect(0, 0, 11000, 8000));
    EXPECT_EQ(movie.backgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(kvtest::DescribeMovie(movie),
              "character -1 kind 39\n"
              "frames 2\n"
              "  [0] label=Start 26\n"
              "  [1] label=second 28\n"
              "character 1 kind 39\n"
              "frames 1\n"
              "  [0]\n"
              "character 2 kind 39\n"
              "frames 2\n"
              "  [0] label=in 26\n"
              "  [1] 28\n");
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->Lookup(2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetFrameRate(), 0x0C00u);
    EXPECT_EQ(sprite->GetDictionary(), movie.dictionary.get());
    EXPECT_EQ(movie.root->FindFrameLabel(u"SECOND"), 1);
    EXPECT_EQ(movie.root->FindFrameLabel(u"nothing"), -1);
    auto* remove = dynamic_cast<KVRenderRemoveObject*>(movie.root->GetFrame(1)->GetTagAt(0));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetDepth(), 1);
}

TEST(SWFReader, SignaturesAndBackground)
{
    kvtest::LoadedMovie plain = LoadMovie(FixtureMovie("minimal"));
    kvtest::LoadedMovie tfw = LoadMovie(FixtureMovie("tfw"));
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(tfw.ok);
    EXPECT_EQ(plain.backgroundColor, 0x123456FFu);
    EXPECT_EQ(kvtest::DescribeMovie(tfw), kvtest::DescribeMovie(plain));
    kvtest::LoadedMovie compressed = LoadMovie(FixtureMovie("many_frames_compressed"));
    ASSERT_TRUE(compressed.ok);
    EXPECT_EQ(kvtest::DescribeMovie(compressed), kvtest::DescribeMovie(LoadMovie(FixtureMovie("many_frames"))));
    kvtest::LoadedMovie empty = LoadMovie(FixtureMovie("empty_frames_compressed"));
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.root->GetFrameCount(), 500);
}

TEST(SWFReader, ExportsInTheFirstFrameAreMarked)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("exports"));
    ASSERT_TRUE(movie.ok);
    KVRenderDefinition* first = movie.dictionary->LookupName(u"First");
    KVRenderDefinition* later = movie.dictionary->LookupName(u"Later");
    KVRenderDefinition* named = movie.dictionary->LookupName(u"Named");
    ASSERT_EQ(first, movie.dictionary->Lookup(1));
    ASSERT_EQ(later, movie.dictionary->Lookup(2));
    ASSERT_EQ(named, movie.dictionary->Lookup(3));
    EXPECT_TRUE(first->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
    EXPECT_FALSE(later->HasDefinitionFlag(KVRenderDefinition::kExportedFirstFrame));
    EXPECT_TRUE(later->HasDefinitionFlag(KVRenderDefinition::kExported));
    EXPECT_EQ(later->GetExportName(), KVString(u"Later"));
    EXPECT_EQ(movie.dictionary->LookupName(u"Missing"), nullptr);
}

TEST(SWFReader, SkipsRecordsNobodyKnows)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("unknown_tags"));
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(kvtest::DescribeTimeline(*movie.root), "frames 1\n  [0] 26\n");
    EXPECT_NE(movie.dictionary->Lookup(1), nullptr);
}

TEST(SWFReader, SpritesKeepTheFramesTheirRecordHoldsBeyondTheDeclaredCount)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("sprite_overflow"));
    ASSERT_TRUE(movie.ok);
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->Lookup(2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(kvtest::DescribeTimeline(*sprite), "frames 3\n  [0] 26\n  [1] 26\n  [2] 28\n");
    // The definition inside the sprite is discarded.
    EXPECT_EQ(movie.dictionary->Lookup(9), nullptr);
    EXPECT_EQ(kvtest::DescribeTimeline(*movie.root), "frames 1\n  [0] 26\n");
}

TEST(SWFReader, StartSoundsAndInitActions)
{
    kvtest::LoadedMovie sounds = LoadMovie(FixtureMovie("sounds"));
    ASSERT_TRUE(sounds.ok);
    KVRenderFrame* frame = sounds.root->GetFrame(0);
    ASSERT_EQ(frame->GetTagCount(), 3);
    auto* full = dynamic_cast<KVRenderStartSound*>(frame->GetTagAt(1));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetFlags(), 0x2F);
    EXPECT_EQ(full->GetInPoint(), 5u);
    EXPECT_EQ(full->GetOutPoint(), 99u);
    EXPECT_EQ(full->GetLoopCount(), 3u);
    auto* tenPoints = dynamic_cast<KVRenderStartSound*>(frame->GetTagAt(2));
    ASSERT_NE(tenPoints, nullptr);
    EXPECT_EQ(tenPoints->GetEnvelopeCount(), 8);

    kvtest::LoadedMovie init = LoadMovie(FixtureMovie("init_action"));
    ASSERT_TRUE(init.ok);
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(init.dictionary->Lookup(1));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetInitAction(), nullptr);
    EXPECT_EQ(sprite->GetInitAction(), init.root->GetFrame(0)->GetTagAt(0));
    EXPECT_EQ(sprite->GetInitAction()->GetSpriteId(), 1);
}

TEST(SWFReader, MovieWithoutEndKeepsWhatWasRead)
{
    kvtest::LoadedMovie movie = LoadMovie(FixtureMovie("no_end"));
    EXPECT_TRUE(movie.ok);
    EXPECT_EQ(kvtest::DescribeTimeline(*movie.root), "frames 1\n  [0] 26\n");
}

TEST(SWFReader, RefusesBadHeaders)
{
    Bytes good = FixtureMovie("minimal");
    Bytes badSignature = good;
    badSignature[0] = 'X';
    Bytes tooShort = good;
    PutU32(tooShort, 4, 12);
    Bytes compressedTooSmall = Compress(good, 30);
    Bytes damaged = Compress(good, static_cast<uint32_t>(good.size()));
    damaged[12] ^= 0xFF;
    damaged[13] ^= 0x55;
    const Bytes cases[] = {Bytes(good.begin(), good.begin() + 7), badSignature, tooShort, compressedTooSmall,
                           damaged};
    for (const Bytes& bytes : cases) {
        kvtest::LoadedMovie movie = LoadMovie(bytes);
        EXPECT_FALSE(movie.ok);
        EXPECT_EQ(movie.dictionary->GetCount(), 1);
        EXPECT_EQ(movie.root->GetFrameCount(), 0);
    }
}

TEST(SWFReader, HugeDeclaredLengthsAllocateOnlyWhatTheDataHolds)
{
    Bytes good = FixtureMovie("minimal");
    // A compressed header claiming 4 GB: the body inflates to its real size and loads.
    kvtest::LoadedMovie compressed = LoadMovie(Compress(good, 0xFFFFFFF0));
    EXPECT_TRUE(compressed.ok);
    EXPECT_EQ(kvtest::DescribeMovie(compressed), kvtest::DescribeMovie(LoadMovie(good)));
    Bytes plain = good;
    PutU32(plain, 4, 0x7FFFFFFF);
    EXPECT_TRUE(LoadMovie(plain).ok);
}

TEST(SWFReader, EveryTruncationIsSafe)
{
    for (const char* name : {"two_frames", "sounds", "init_action", "many_frames_compressed", "exports"}) {
        Bytes whole = FixtureMovie(name);
        ASSERT_FALSE(whole.empty()) << name;
        for (size_t length = 0; length < whole.size(); ++length) {
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            kvtest::LoadedMovie movie = LoadMovie(cut);
            (void)movie;
        }
    }
}

TEST(SWFReader, RecordLengthsBeyondTheDataAreSafe)
{
    Bytes whole = FixtureMovie("two_frames");
    // A long record length pointing far past the end, written over every position in turn.
    for (size_t at = 21; at + 6 <= whole.size(); ++at) {
        Bytes broken = whole;
        broken[at] = static_cast<uint8_t>(broken[at] | 0x3F);
        PutU32(broken, at + 2, 0x7FFFFFF0);
        kvtest::LoadedMovie movie = LoadMovie(broken);
        (void)movie;
    }
}
