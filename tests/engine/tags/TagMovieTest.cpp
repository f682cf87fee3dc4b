// Whole fixture movies of the tag families through the reader and writer: side tags find their
// owners, and a written movie loads again the same.
#include <gtest/gtest.h>

#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace {

// The writer emits only what the timeline uses: every character is placed in the first frame.
void PlaceEveryCharacter(kvtest::LoadedMovie& movie)
{
    int32_t depth = 100;
    movie.dictionary->ForEachDefinition([&](int32_t id, KVRenderDefinition*) {
        if (id <= 0)
            return;
        auto* placement = new KVRenderPlaceObject(id, depth++, KVRenderMatrix());
        placement->EnableUndo();
        movie.root->GetFrame(0)->AddTag(placement);
    });
}

} // namespace

TEST(TagMovie, SideTagsJoinTheirOwnersAndSurviveAWrite)
{
    for (const char* name : {"font_records", "buttons", "text_records", "placements", "sound_records",
                             "video_records", "action_records"}) {
        kvtest::LoadedMovie movie = kvtest::LoadMovie(kvtest::FixtureMovie(name));
        ASSERT_TRUE(movie.ok) << name;
        PlaceEveryCharacter(movie);
        const std::string before = kvtest::DescribeMovie(movie);
        kvtest::LoadedMovie again = kvtest::LoadMovie(kvtest::WriteMovie(movie.dictionary.get(), false));
        ASSERT_TRUE(again.ok) << name;
        EXPECT_EQ(kvtest::DescribeMovie(again), before) << name;
    }

    kvtest::LoadedMovie read = kvtest::LoadMovie(kvtest::FixtureMovie("font_records"));
    PlaceEveryCharacter(read);
    kvtest::LoadedMovie fonts = kvtest::LoadMovie(kvtest::WriteMovie(read.dictionary.get(), false));
    auto* font = dynamic_cast<KVRenderFontDef*>(fonts.dictionary->Lookup(4));
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->GetFontInfo());
    auto* font3 = dynamic_cast<KVRenderFontDef*>(fonts.dictionary->Lookup(8));
    ASSERT_TRUE(font3);
    EXPECT_TRUE(font3->GetAlignZones());
    EXPECT_EQ(fonts.dictionary->Lookup(20), nullptr) << "settings without their text are dropped";

    kvtest::LoadedMovie readButtons = kvtest::LoadMovie(kvtest::FixtureMovie("buttons"));
    PlaceEveryCharacter(readButtons);
    kvtest::LoadedMovie buttons = kvtest::LoadMovie(kvtest::WriteMovie(readButtons.dictionary.get(), false));
    auto* button = dynamic_cast<KVRenderButtonDef*>(buttons.dictionary->Lookup(5));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->GetButtonSound());
    EXPECT_EQ(button->GetButtonSound()->GetSound(1).GetSoundId(), 3);
}
