// Placements: the three layouts, clip actions, filter records, copies and dictionary hooks.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;
using kvtest::WriteRecord;

namespace {

const Bytes kStop = {0x07, 0x00};
const Bytes kPlay = {0x06, 0x00};

Bytes ActionBytes(const KVRenderDoAction& action)
{
    return Bytes(action.GetActionBytes(), action.GetActionBytes() + action.GetLength());
}

} // namespace

TEST(PlaceObject, FixtureRecordsReadAndWriteBack)
{
    const auto records = FixtureRecords("placements");
    const auto written = FixtureRecords("placements_written");
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(written.size(), 3u);
    for (size_t i = 0; i < written.size(); ++i) {
        auto placement = ReadRecordAs<KVRenderPlaceObject>(records[i]);
        ASSERT_TRUE(placement) << i;
        EXPECT_EQ(WriteRecord(*placement), written[i]) << "record " << i;
    }
}

TEST(PlaceObject, FirstLayoutReadsTheThreeChannelTransform)
{
    const auto records = FixtureRecords("placements");
    auto withTransform = ReadRecordAs<KVRenderPlaceObject>(records[0]);
    ASSERT_TRUE(withTransform);
    EXPECT_EQ(withTransform->GetCode(), kTagPlaceObject);
    EXPECT_EQ(withTransform->m_flags, KVRenderPlaceObject::kUnnamed | KVRenderPlaceObject::kHasColorTransform);
    EXPECT_EQ(withTransform->m_characterId, 1);
    EXPECT_EQ(withTransform->m_depth, 2);
    EXPECT_EQ(withTransform->m_matrix.tx, 100);
    EXPECT_EQ(withTransform->m_matrix.ty, -40);
    EXPECT_EQ(withTransform->m_colorTransform.redMul, 128);
    EXPECT_EQ(withTransform->m_colorTransform.greenAdd, 10);
    EXPECT_EQ(withTransform->m_colorTransform.alphaMul, 256);
    EXPECT_FALSE(withTransform->m_colorTransform.IsIdentity());

    auto plain = ReadRecordAs<KVRenderPlaceObject>(records[1]);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->m_flags, KVRenderPlaceObject::kUnnamed);
    EXPECT_TRUE(plain->m_colorTransform.IsIdentity());
}

TEST(PlaceObject, ThirdLayoutReadsEveryFilterKind)
{
    auto placement = ReadRecordAs<KVRenderPlaceObject>(FixtureRecords("placements")[2]);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->GetCode(), kTagPlaceObject3);
    EXPECT_EQ(placement->m_className, KVString(u"Thing"));
    EXPECT_EQ(placement->m_blendMode, 0) << "blend mode 1 is kept as 0";
    EXPECT_TRUE(placement->HasFlag(KVRenderPlaceObject::kCacheAsBitmap));
    const auto& filters = placement->GetFilters();
    ASSERT_EQ(filters.size(), 8u);
    for (int32_t id = 0; id < 8; ++id)
        EXPECT_EQ(filters[static_cast<size_t>(id)]->GetFilterId(), id);

    const auto& shadow = static_cast<const KVRenderSurfaceFilterDropShadow&>(*filters[0]);
    EXPECT_EQ(shadow.m_color, 0x00000080u);
    EXPECT_EQ(shadow.m_distance, 0x40000);
    const auto& blur = static_cast<const KVRenderSurfaceFilterBlur&>(*filters[1]);
    EXPECT_EQ(blur.GetQuality(), 3);
    const auto& glow = static_cast<const KVRenderSurfaceFilterGlow&>(*filters[2]);
    EXPECT_EQ(glow.m_color, 0xFF0000FFu);
    EXPECT_EQ(glow.m_strength, 0x200);
    const auto& bevel = static_cast<const KVRenderSurfaceFilterBevel&>(*filters[3]);
    EXPECT_EQ(bevel.m_shadowColor, 0x000000FFu);
    EXPECT_EQ(bevel.m_color, 0xFFFFFFFFu);
    EXPECT_EQ(bevel.GetQuality(), 1);
    const auto& gradientGlow = static_cast<const KVRenderSurfaceFilterGradientGlow&>(*filters[4]);
    EXPECT_EQ(gradientGlow.m_gradient.m_count, 15);
    EXPECT_EQ(gradientGlow.m_gradient.m_ratios[14], 238);
    const auto& convolution = static_cast<const KVRenderSurfaceFilterConvolution&>(*filters[5]);
    ASSERT_EQ(convolution.m_matrix.size(), 9u);
    EXPECT_EQ(convolution.m_matrix[4], 5.0f);
    EXPECT_EQ(convolution.m_bias, 0.25f);
    EXPECT_EQ(convolution.m_defaultColor, 0x01020304u);
    const auto& colorMatrix = static_cast<const KVRenderSurfaceFilterColor&>(*filters[6]);
    EXPECT_EQ(colorMatrix.m_matrix[18], 0.5f);
    const auto& gradientBevel = static_cast<const KVRenderSurfaceFilterGradientBevel&>(*filters[7]);
    EXPECT_EQ(gradientBevel.m_gradient.m_count, 3);
}

TEST(PlaceObject, FilterListsEndAtUnknownIdsAndKeepFifteenStops)
{
    const auto records = FixtureRecords("placements");
    auto unknownId = ReadRecordAs<KVRenderPlaceObject>(records[3]);
    ASSERT_TRUE(unknownId);
    ASSERT_EQ(unknownId->GetFilters().size(), 1u);
    EXPECT_EQ(unknownId->GetFilters()[0]->GetFilterId(), kFilterBlur);

    auto sixteenStops = ReadRecordAs<KVRenderPlaceObject>(records[4]);
    ASSERT_TRUE(sixteenStops);
    ASSERT_EQ(sixteenStops->GetFilters().size(), 2u);
    const auto& gradient = static_cast<const KVRenderSurfaceFilterGradientGlow&>(*sixteenStops->GetFilters()[0]);
    EXPECT_EQ(gradient.m_gradient.m_count, 15);
    // The record after the sixteen stops is read in step.
    const auto& blur = static_cast<const KVRenderSurfaceFilterBlur&>(*sixteenStops->GetFilters()[1]);
    EXPECT_EQ(blur.m_flags, 0x08);
    EXPECT_EQ(blur.m_blurY, 0x28000);
}

TEST(PlaceObject, VersionFiveClipActionsUseShortFlagsAndWriteWideInVersionEight)
{
    auto placement = ReadRecordAs<KVRenderPlaceObject>(FixtureRecords("clip_events_v5")[0], 5);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->m_instanceName, KVString(u"clip"));
    EXPECT_FALSE(placement->HasFlag(KVRenderPlaceObject::kUnnamed));
    EXPECT_EQ(ActionBytes(placement->GetClipActions().GetSlot(0)), kStop);
    EXPECT_EQ(ActionBytes(placement->GetClipActions().GetSlot(1)), kPlay);
    EXPECT_EQ(WriteRecord(*placement, 8), FixtureRecords("clip_events_v8")[0]);
}

TEST(PlaceObject, KeyPressLoadAndConstructShareTheirBytes)
{
    auto placement = ReadRecordAs<KVRenderPlaceObject>(FixtureRecords("clip_events_v8")[1]);
    ASSERT_TRUE(placement);
    const KVRenderClipActions& actions = placement->GetClipActions();
    ASSERT_TRUE(actions.GetKeyPressAction(13));
    EXPECT_EQ(ActionBytes(*actions.GetKeyPressAction(13)), kPlay);
    EXPECT_EQ(ActionBytes(actions.GetSlot(0)), kPlay);
    EXPECT_EQ(ActionBytes(actions.GetSlot(KVRenderClipActions::kConstructSlot)), kStop);
    EXPECT_EQ(WriteRecord(*placement), FixtureRecords("clip_events_v8_written")[1]);
}

TEST(PlaceObject, EventsLeftOutOfTheAllEventsFieldAreKeptButNotDeclared)
{
    // Load (stop) and enterFrame (play) records under an all-events field that names load only.
    const Bytes record = {0xA3, 0x06, 0x82, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                          0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00,
                          0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00};
    auto placement = ReadRecordAs<KVRenderPlaceObject>(record);
    ASSERT_TRUE(placement);
    const KVRenderClipActions& actions = placement->GetClipActions();
    EXPECT_TRUE(actions.Declares(0));
    EXPECT_FALSE(actions.Declares(1));
    EXPECT_EQ(ActionBytes(actions.GetSlot(1)), kPlay);
    // Written back with the same field (clip actions always take the long header).
    Bytes written = {0xBF, 0x06, 35, 0x00, 0x00, 0x00};
    written.insert(written.end(), record.begin() + 2, record.end());
    EXPECT_EQ(WriteRecord(*placement), written);
}

TEST(PlaceObject, BrokenClipActionLengthIsAnArchiveError)
{
    // PlaceObject2 with a name-less clip action whose length runs far past the record.
    const Bytes record = kvtest::MakeBytes({0xBF, 0x06, 21, 0, 0, 0, 0x82, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                            1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x07, 0x00});
    EXPECT_EQ(kvtest::ReadRecordError(record), KVArchiveException::endOfFile);
}

TEST(PlaceObject, ShortHeaderOnlyForWhatAlwaysFits)
{
    KVRenderPlaceObject plain(5, 1, KVRenderMatrix(0x10000, 0, 0, 0x10000, 200, 300));
    Bytes bytes = WriteRecord(plain);
    EXPECT_NE(bytes[0] & 0x3F, 0x3F);
    EXPECT_EQ(size_t{bytes[0] & 0x3Fu} + 2, bytes.size());

    KVRenderPlaceObject named(5, 1, KVRenderMatrix());
    named.m_instanceName = u"name";
    named.m_flags |= KVRenderPlaceObject::kHasName;
    EXPECT_EQ(WriteRecord(named)[0] & 0x3F, 0x3F);
}

TEST(PlaceObject, CopiesShareClipActionsUntilClonedAndOwnTheirFilters)
{
    auto source = ReadRecordAs<KVRenderPlaceObject>(FixtureRecords("clip_events_v8")[1]);
    source->GetFilters().push_back(std::make_unique<KVRenderSurfaceFilterBlur>());
    KVRenderPlaceObject copy(*source);
    EXPECT_TRUE(copy.SharesClipActionsWith(*source));
    ASSERT_EQ(copy.GetFilters().size(), 1u);
    EXPECT_NE(copy.GetFilters()[0].get(), source->GetFilters()[0].get());

    KVRenderControlTag* clone = source->Clone();
    auto* placement = static_cast<KVRenderPlaceObject*>(clone);
    EXPECT_FALSE(placement->SharesClipActionsWith(*source));
    EXPECT_EQ(ActionBytes(*placement->GetClipActions().GetKeyPressAction(13)), kPlay);
    clone->AddRef();
    clone->Release();

    // The copy keeps the shared actions alive after the source is gone.
    source.reset();
    EXPECT_EQ(ActionBytes(copy.GetClipActions().GetSlot(0)), kPlay);
}

TEST(PlaceObject, FilterExtentFollowsTheListOrder)
{
    KVRenderPlaceObject placement;
    int32_t x = -1;
    int32_t y = -1;
    placement.GetFilterExtent(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    auto blur = std::make_unique<KVRenderSurfaceFilterBlur>();
    blur->m_blurX = 0x20000;
    placement.GetFilters().push_back(std::move(blur));
    placement.GetFilterExtent(x, y);
    EXPECT_EQ(x, 0x20000);
    EXPECT_EQ(y, 0x10000) << "a zero blur still reaches one pixel";

    auto shadow = std::make_unique<KVRenderSurfaceFilterDropShadow>();
    shadow->m_blurX = 0x40000;
    shadow->m_distance = -0x40000;
    placement.GetFilters().push_back(std::move(shadow));
    placement.GetFilterExtent(x, y);
    EXPECT_EQ(x, 0x80000);
    EXPECT_EQ(y, 0x40000);

    placement.GetFilters().push_back(std::make_unique<KVRenderSurfaceFilterColor>());
    placement.GetFilterExtent(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(PlaceObject, DictionaryHooks)
{
    KVRenderPlaceObject placement(3, 1, KVRenderMatrix());
    placement.m_instanceName = u"a__KVb";
    KVRenderIdMap map;
    map.SetAt(3, 30);
    placement.RemapCharacterIds(map);
    EXPECT_EQ(placement.m_characterId, 30);
    placement.ReplaceNamePrefix(KVString(), KVString(u"__XY"));
    EXPECT_EQ(placement.m_instanceName, KVString(u"a__XYb"));

    KVRenderIdList ids;
    placement.CollectDependencies(nullptr, ids);
    EXPECT_EQ(ids.GetCount(), 1);
    EXPECT_EQ(ids.Peek(), 30);
    placement.m_flags = KVRenderPlaceObject::kMove;
    KVRenderIdList none;
    placement.CollectDependencies(nullptr, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(PlaceObject, OwnFormatKeepsFiltersAndShortEventFlags)
{
    auto placement = ReadRecordAs<KVRenderPlaceObject>(FixtureRecords("placements")[2]);
    placement->m_flags |= KVRenderPlaceObject::kHasClipActions;
    placement->GetClipActions().GetSlot(1).SetActionBytes(kPlay.data(), 2);
    placement->GetClipActions().GetSlot(16).SetActionBytes(kStop.data(), 2);
    const Bytes stored = kvtest::StoreObject(*placement);
    std::unique_ptr<KVObject> loaded = kvtest::LoadObject(stored);
    auto* copy = dynamic_cast<KVRenderPlaceObject*>(loaded.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFilters().size(), 8u);
    EXPECT_EQ(copy->m_className, KVString(u"Thing"));
    EXPECT_EQ(ActionBytes(copy->GetClipActions().GetSlot(1)), kPlay);
    EXPECT_EQ(kvtest::StoreObject(*copy), stored);
}

// An instance name is in the ANSI code page for movies before version 6 and UTF-8 from then on,
// both ways.
TEST(PlaceObject, InstanceNameEncodingFollowsTheVersion)
{
    KVRenderPlaceObject named(5, 1, KVRenderMatrix());
    named.m_instanceName = u"c\u00E9\u20AC";
    named.m_flags |= KVRenderPlaceObject::kHasName;
    const struct {
        uint16_t version;
        Bytes name;
    } cases[] = {{5, {'c', 0xE9, 0x80, 0}}, {6, {'c', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0}}};
    for (const auto& c : cases) {
        const Bytes bytes = WriteRecord(named, c.version);
        ASSERT_GE(bytes.size(), c.name.size());
        EXPECT_TRUE(std::equal(c.name.begin(), c.name.end(), bytes.end() - static_cast<long>(c.name.size())))
            << c.version;
        auto back = ReadRecordAs<KVRenderPlaceObject>(bytes, c.version);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_instanceName, named.m_instanceName) << c.version;
    }
}
