// Sounds, sound streams, video streams and frames: records, layouts and the current stream head.
#include <gtest/gtest.h>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "tests/engine/tags/TagTestSupport.h"

using kvtest::Bytes;
using kvtest::FixtureRecords;
using kvtest::ReadRecordAs;
using kvtest::WriteRecord;

TEST(Sound, RecordsReadInFileOrderAndWriteBackByteForByte)
{
    SetCurrentSoundStreamHead(nullptr);
    const auto records = FixtureRecords("sound_records");
    ASSERT_EQ(records.size(), 6u);
    // Blocks take their layout from the head read before them, so all stay alive until written.
    std::vector<std::unique_ptr<KVObject>> objects;
    for (const Bytes& record : records)
        objects.push_back(kvtest::ReadRecord(record));

    auto* mp3 = dynamic_cast<KVRenderSoundDef*>(objects[0].get());
    ASSERT_TRUE(mp3);
    EXPECT_TRUE(mp3->IsMP3());
    EXPECT_EQ(mp3->m_sampleCount, 1152u);
    EXPECT_EQ(mp3->m_seekSamples, 576u);
    EXPECT_EQ(mp3->GetSampleDataLength(), 10u);
    auto* adpcm = dynamic_cast<KVRenderSoundDef*>(objects[1].get());
    ASSERT_TRUE(adpcm);
    EXPECT_EQ(adpcm->m_seekSamples, 0u);
    EXPECT_EQ(adpcm->GetSampleDataLength(), 7u);

    auto* head = dynamic_cast<KVRenderSoundStreamHead*>(objects[2].get());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->GetCode(), kTagSoundStreamHead2);
    EXPECT_EQ(head->m_latencySeek, 0x10u);
    auto* mp3Block = dynamic_cast<KVRenderSoundStreamBlock*>(objects[3].get());
    ASSERT_TRUE(mp3Block);
    EXPECT_EQ(mp3Block->m_sampleCount, 1152);
    EXPECT_EQ(mp3Block->m_seekSamples, 32);
    EXPECT_EQ(mp3Block->GetLength(), 4);
    auto* adpcmBlock = dynamic_cast<KVRenderSoundStreamBlock*>(objects[5].get());
    ASSERT_TRUE(adpcmBlock);
    EXPECT_EQ(adpcmBlock->m_sampleCount, 1470) << "taken from the head";
    EXPECT_EQ(adpcmBlock->GetLength(), 3);
    EXPECT_EQ(static_cast<KVRenderSoundStreamHead*>(objects[4].get())->GetCode(), kTagSoundStreamHead);

    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(WriteRecord(*objects[i]), records[i]) << "record " << i;
    objects.clear();
    EXPECT_EQ(GetCurrentSoundStreamHead(), nullptr) << "a head that goes away is not current";
}

TEST(Sound, BlockBeforeAnyHeadKeepsAllItsBytes)
{
    SetCurrentSoundStreamHead(nullptr);
    auto block = ReadRecordAs<KVRenderSoundStreamBlock>(FixtureRecords("sound_records")[3]);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->m_sampleCount, 0);
    EXPECT_EQ(block->m_seekSamples, 0);
    EXPECT_EQ(block->GetLength(), 8);
}

TEST(Sound, OversizedBlockKeepsNoData)
{
    SetCurrentSoundStreamHead(nullptr);
    Bytes record = kvtest::MakeBytes({0xFF, 0x04});
    const uint32_t length = 70000;
    for (int i = 0; i < 4; ++i)
        record.push_back(static_cast<uint8_t>(length >> (8 * i)));
    record.resize(record.size() + length, 0x55);
    auto block = ReadRecordAs<KVRenderSoundStreamBlock>(record);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetLength(), 0);
    EXPECT_EQ(block->GetData(), nullptr);
}

TEST(Sound, BorrowedBlocksCopyOnAssignAndOnRequest)
{
    const uint8_t bytes[] = {1, 2, 3};
    KVRenderSoundStreamBlock borrowed;
    borrowed.SetBorrowedData(bytes, 3);
    EXPECT_TRUE(borrowed.IsBorrowed());
    KVRenderSoundStreamBlock copy(borrowed);
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.GetData(), bytes);
    EXPECT_EQ(copy.GetData()[2], 3);
    borrowed.MakeDataOwned();
    EXPECT_FALSE(borrowed.IsBorrowed());
    EXPECT_NE(borrowed.GetData(), bytes);
    EXPECT_EQ(borrowed.GetData()[0], 1);
}

TEST(Video, RecordsKeepTheirFrameBytesAndTrailer)
{
    const auto records = FixtureRecords("video_records");
    ASSERT_EQ(records.size(), 2u);
    auto stream = ReadRecordAs<KVRenderVideoStreamDef>(records[0]);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetFrameCount(), 3);
    EXPECT_EQ(stream->GetWidth(), 160);
    EXPECT_EQ(stream->GetBoundsRect(), KVRect(0, 0, 3200, 2400));
    EXPECT_EQ(stream->m_codecId, 2);
    EXPECT_EQ(WriteRecord(*stream), records[0]);

    auto frame = ReadRecordAs<KVRenderVideoFrame>(records[1]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetDataLength(), 112u);
    EXPECT_EQ(frame->GetData()[111], 0xFC);
    EXPECT_EQ(frame->m_streamId, 7);
    EXPECT_EQ(WriteRecord(*frame), records[1]);

    KVRenderIdMap map;
    map.SetAt(7, 70);
    frame->RemapCharacterIds(map);
    EXPECT_EQ(frame->m_streamId, 70);
}

TEST(Video, FrameTableGrowsAndClonesEmpty)
{
    KVRenderVideoStreamDef stream(7, nullptr, 2, 16, 16);
    auto* frame = new KVRenderVideoFrame("abc", 3, 7, 4);
    frame->EnableUndo();
    stream.StoreFrame(frame, 4);
    EXPECT_EQ(stream.GetFrameCount(), 5);
    EXPECT_EQ(stream.GetFrame(4), frame);
    EXPECT_EQ(stream.GetFrame(5), nullptr);
    std::unique_ptr<KVRenderDefinition> clone(stream.Clone());
    auto* copy = static_cast<KVRenderVideoStreamDef*>(clone.get());
    EXPECT_EQ(copy->GetFrameCount(), 5);
    EXPECT_EQ(copy->GetFrame(4), nullptr);
}

TEST(Video, AddFrameMovesTheVideoFromFrameOne)
{
    KVRenderSpriteDef sprite(9, 2, nullptr);
    KVRenderVideoStreamDef stream(7, nullptr, 2, 16, 16);
    for (int n = 0; n < 2; ++n) {
        auto* frame = new KVRenderVideoFrame("x", 1, 7, n);
        frame->EnableUndo();
        stream.AddFrame(frame, n, &sprite);
    }
    ASSERT_EQ(sprite.GetFrame(0)->GetTagCount(), 1);
    ASSERT_EQ(sprite.GetFrame(1)->GetTagCount(), 2);
    auto* move = dynamic_cast<KVRenderPlaceObject*>(sprite.GetFrame(1)->GetTagAt(0));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->m_flags, KVRenderPlaceObject::kMove | KVRenderPlaceObject::kHasRatio);
    EXPECT_EQ(move->m_ratio, 1);
    EXPECT_EQ(sprite.GetFrame(1)->GetTagAt(1), stream.GetFrame(1));
}
