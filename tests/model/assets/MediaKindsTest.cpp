// The media kinds: details texts, the sound's actions and the movie clip's scan length.
#include <gtest/gtest.h>

#include "assets/kinds/KVAssetDuration.h"
#include "assets/kinds/KVOAssetMovieClip.h"
#include "assets/kinds/KVOAssetSound.h"
#include "assets/theme/KVOAssetTheme.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "tests/model/assets/AssetTestSupport.h"

namespace {

class MediaKindsTest : public kvtest::AssetTest {};

TEST_F(MediaKindsTest, DurationsShowDaysOnlyPastADay)
{
    const std::pair<int64_t, const char16_t*> cases[] = {
        {0, u"00:00:00"}, {59, u"00:00:59"}, {3661, u"01:01:01"}, {24 * 3600, u"24:00:00"}, {26 * 3600, u"1:02:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatMediaDuration(seconds), text) << seconds;
}

TEST_F(MediaKindsTest, SoundDetailsGiveDurationRateAndChannels)
{
    KVRef<KVOAssetTheme> theme(new KVOAssetTheme);
    theme->EnableUndo();
    KVUndoSuppressor quiet;
    theme->CreateRenderers();
    struct Case {
        uint32_t format;  // rate bits 2-3, stereo bit 0
        uint32_t samples;
        const char16_t* details;
    };
    const Case cases[] = {
        {0x3, 5512 * 90, u"Duration:\t\t\t00:01:30\nSample Rate:\t5KHz\nChannels:\t\t\t\t2"},
        {0x9, 22050 * 2, u"Duration:\t\t\t00:00:02\nSample Rate:\t22KHz\nChannels:\t\t\t\t2"},
        {0xE, 44100 * 3600, u"Duration:\t\t\t01:00:00\nSample Rate:\t44KHz\nChannels:\t\t\t\t1"},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        auto* sound = new KVRenderSoundDef(id, theme->GetDictionary(), c.format, c.samples, 0);
        sound->EnableUndo();
        theme->GetDictionary()->SetAt(id, sound);
        KVString name;
        name.Format(u"Bell%d", id);
        theme->GetDictionary()->SetName(name, id);
        ++id;
        KVRef<KVOAssetSound> asset(new KVOAssetSound);
        asset->EnableUndo();
        asset->SetName(name);
        asset->SetLinkageName(name);
        theme->AddChild(asset.get(), true);
        asset->UpdateDetailsText();
        EXPECT_EQ(asset->GetDetails(), c.details);
    }
}

TEST_F(MediaKindsTest, MovieClipsScanAtLeastAHundredAndAtMostAThousandFrames)
{
    struct Case {
        int32_t total, longest, scanned;
    };
    const Case cases[] = {{40, 40, 100}, {40, 30, 100}, {150, 120, 150}, {5000, 800, 1000}, {5000, 1200, 1200},
                          {1000, 10, 1000}, {99, 150, 150}};
    for (const Case& c : cases)
        EXPECT_EQ(KVOAssetMovieClip::ScanFrameCount(c.total, c.longest), c.scanned) << c.total << "/" << c.longest;
}

} // namespace
