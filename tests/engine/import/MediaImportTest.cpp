// Media import end to end: files made through libavformat become sprites with video streams
// and streamed sound, or event sounds; the movie is written, read back, and its pictures and
// sound decode. Damaged files fail and leave the dictionary as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "media/codec/KVSoundDecompressor.h"
#include "media/import/KVConverterSound.h"
#include "media/import/KVMediaCodecs.h"
#include "media/import/KVRenderCodecAudioConverter.h"
#include "media/import/KVRenderCodecVideoConverter.h"
#include "platform/mediaio/MediaReader.h"
#include "platform/mediaio/Mp3Encoder.h"
#include "platform/mediaio/VideoDecoder.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamBlock.h"
#include "swf/tags/KVRenderSoundStreamHead.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"
#include "tests/engine/import/MediaFileMaker.h"
#include "tests/engine/swf/SWFTestSupport.h"

namespace {

namespace fs = std::filesystem;
using kvtest::MediaFileRecipe;

class MediaImport : public testing::Test {
protected:
    void SetUp() override
    {
        ProbeMediaCodecs(483, KVString(u"C"));
        m_dir = fs::temp_directory_path() / ("ow-import-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Make(const std::string& name, const MediaFileRecipe& recipe)
    {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(kvtest::MakeMediaFile(path, recipe)) << name;
        return path;
    }
    std::string Write(const std::string& name, const std::vector<char>& bytes)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    static std::vector<char> Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

KVString Path(const std::string& path)
{
    return KVString::FromUtf8(path);
}

// Places the character on the root's only frame, so that the writer takes it along.
void PlaceOnRoot(KVRenderSpriteDef* root, int32_t id)
{
    root->SetFrameCount(1);
    auto* place = new KVRenderPlaceObject;
    place->m_flags = KVRenderPlaceObject::kHasCharacter;
    place->m_characterId = id;
    place->m_depth = 1;
    place->EnableUndo();
    root->AddTag(place);
}

// Root mean square of 16-bit samples.
double Loudness(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

std::vector<int16_t> DecodeSound(const uint8_t* data, uint32_t length, uint32_t format, int32_t frames, int channels)
{
    std::vector<int16_t> out(size_t(frames) * size_t(channels));
    auto decoder = CreateSoundDecompressor(format & 0xF0);
    if (!decoder || frames == 0)
        return {};
    decoder->Init({data, length, format}, true, 0);
    const int32_t got = decoder->Decode(reinterpret_cast<uint8_t*>(out.data()), frames);
    out.resize(size_t(got) * size_t(channels));
    return out;
}

struct VideoCase {
    const char* name;
    MediaFileRecipe recipe;
    int audioCodec;  // 0 MP3, 1 ADPCM
    int soundQuality;
};

// Shown in test listings and failures by its container and codecs.
void PrintTo(const VideoCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.recipe.container << ", " << c.recipe.videoCodec << ", "
         << (c.recipe.audioCodec.empty() ? "no sound" : c.recipe.audioCodec) << ")";
}

class VideoImport : public MediaImport, public testing::WithParamInterface<VideoCase> {};

TEST_P(VideoImport, BecomesASpriteThatSurvivesWritingAndDecodes)
{
    const VideoCase& c = GetParam();
    if (c.audioCodec == 0 && !IsMP3EncoderPresent())
        GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
    const std::string path = Make(std::string("clip.") + c.name, c.recipe);
    KVRenderSpriteDef* root = nullptr;
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary(&root);

    KVRenderCodecVideoConverter converter;
    const uint32_t expectedFlags = KVRenderCodecVideoConverter::kOpened | KVRenderCodecVideoConverter::kHasVideo
        | (c.recipe.audioCodec.empty() ? 0 : KVRenderCodecVideoConverter::kHasSound);
    EXPECT_EQ(converter.ProbeFile(Path(path)), expectedFlags);
    converter.SetSource(Path(path), 0, 2, c.audioCodec, c.soundQuality);
    converter.SetTarget(dictionary.get(), 0, 0, 0);
    ASSERT_TRUE(converter.Convert());
    EXPECT_EQ(converter.GetVideoCodec(), 1);  // no VP6 compressor here
    const int32_t streamId = converter.GetStreamId();
    const int32_t spriteId = converter.GetSpriteId();
    ASSERT_NE(converter.GetSprite(), nullptr);
    EXPECT_EQ(converter.GetSprite()->GetFrameRate(), uint32_t(c.recipe.frameRate * 256));
    // The encoders may leave out a picture that did not change: the file's own count rules.
    kvp::MediaReader source;
    ASSERT_TRUE(source.Open(path));
    const int frames = int(source.CountVideoPackets());
    EXPECT_GE(frames, c.recipe.frames - 1);
    PlaceOnRoot(root, spriteId);

    const kvtest::LoadedMovie movie = kvtest::LoadMovie(kvtest::WriteMovie(dictionary.get(), true));
    ASSERT_TRUE(movie.ok);
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(movie.dictionary->Lookup(spriteId));
    auto* stream = dynamic_cast<KVRenderVideoStreamDef*>(movie.dictionary->Lookup(streamId));
    ASSERT_TRUE(sprite && stream);
    EXPECT_EQ(sprite->GetFrameCount(), frames);
    EXPECT_EQ(stream->m_codecId, 2);
    EXPECT_EQ(stream->GetWidth(), c.recipe.width);
    EXPECT_EQ(stream->GetHeight(), c.recipe.height);

    // Every picture decodes; the first keeps its colours (red left, blue right).
    kvp::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kvp::VideoCodec::SorensonH263, 0, 0, true));
    for (int n = 0; n < frames; ++n) {
        const KVRenderVideoFrame* frame = stream->GetFrame(n);
        ASSERT_NE(frame, nullptr) << "frame " << n;
        ASSERT_EQ(decoder.Decode(frame->GetData(), frame->GetFrameByteCount()), kvp::VideoDecoder::Result::Picture);
        if (n == 0) {
            const int y = c.recipe.height - 4;
            const uint8_t* left = decoder.GetBGRA() + (size_t(y) * c.recipe.width + 2) * 4;
            const uint8_t* right = decoder.GetBGRA() + (size_t(y) * c.recipe.width + c.recipe.width - 3) * 4;
            EXPECT_GT(left[2], 160);
            EXPECT_LT(left[0], 60);
            EXPECT_GT(right[0], 160);
            EXPECT_LT(right[2], 60);
        }
    }

    // The streamed sound: a head on frame 0, a block on every frame, decoding to the tone.
    const KVRenderSoundStreamHead* head = nullptr;
    const KVRenderFrame* first = sprite->GetFrame(0);
    for (int k = 0; k < first->GetTagCount(); ++k)
        if (auto* tag = dynamic_cast<const KVRenderSoundStreamHead*>(first->GetTagAt(k)))
            head = tag;
    if (c.recipe.audioCodec.empty()) {
        EXPECT_EQ(head, nullptr);
        return;
    }
    ASSERT_NE(head, nullptr);
    const uint32_t compression = c.audioCodec == 0 ? 0x20u : 0x10u;
    const int channels = c.recipe.channels;
    const uint32_t rateIndex = uint32_t(c.soundQuality < 0 ? 2 : c.soundQuality);
    EXPECT_EQ(head->m_streamFormat, compression | rateIndex << 2 | 2 | (channels == 2 ? 1 : 0));
    std::vector<uint8_t> joined;
    std::vector<int16_t> pcm;
    int32_t samples = 0;
    for (int n = 0; n < sprite->GetFrameCount(); ++n) {
        auto* block = dynamic_cast<KVRenderSoundStreamBlock*>(sprite->GetSoundStreamBlock(n));
        ASSERT_NE(block, nullptr) << "frame " << n;
        samples += block->m_sampleCount;
        if (compression == 0x20) {
            joined.insert(joined.end(), block->GetData(), block->GetData() + block->GetLength());
        } else if (block->GetLength() != 0) {
            // Read back, an ADPCM block carries the head's average count: decode what it holds.
            const std::vector<int16_t> part =
                DecodeSound(block->GetData(), block->GetLength(), head->m_streamFormat, 8192, channels);
            EXPECT_GT(part.size(), 0u);
            pcm.insert(pcm.end(), part.begin(), part.end());
        }
    }
    if (compression == 0x20)
        pcm = DecodeSound(joined.data(), uint32_t(joined.size()), head->m_streamFormat, samples, channels);
    EXPECT_GT(samples, 0);
    EXPECT_GT(Loudness(pcm), 2000.0);
}

MediaFileRecipe Recipe(const char* container, const char* video, int width, int height, const char* audio, int channels)
{
    MediaFileRecipe recipe;
    recipe.container = container;
    recipe.videoCodec = video;
    recipe.width = width;
    recipe.height = height;
    recipe.audioCodec = audio;
    recipe.channels = channels;
    return recipe;
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoImport,
    testing::Values(VideoCase{"avi", Recipe("avi", "mpeg4", 64, 48, "pcm_s16le", 2), 1, 2},
                    VideoCase{"wmv", Recipe("asf", "wmv2", 64, 48, "wmav2", 2), 0, 2},
                    VideoCase{"mp4", Recipe("mp4", "mpeg4", 64, 48, "aac", 1), 0, 3},
                    VideoCase{"AVI", Recipe("avi", "rawvideo", 35, 29, "pcm_s16le", 1), 1, 1},
                    VideoCase{"mov", Recipe("mp4", "mpeg4", 48, 32, "", 1), 1, 2}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

// Reports come once per whole percent, in order, after the results exist, and end with 100.
TEST_F(MediaImport, ProgressReportsFollowTheResults)
{
    MediaFileRecipe recipe = Recipe("avi", "mpeg4", 32, 32, "pcm_s16le", 1);
    recipe.frames = 12;
    const std::string path = Make("progress.avi", recipe);
    struct Seen {
        KVRenderCodecVideoConverter* converter;
        std::vector<int> percents;
        bool resultsBeforeReport = true;
    } seen;
    KVRenderCodecVideoConverter converter;
    seen.converter = &converter;
    converter.SetSource(Path(path), 0, 0, 1, 2);
    converter.SetTarget(nullptr, -1, 0, 0);
    converter.SetProgressCallback(
        [](uintptr_t context, int percent) {
            auto* s = reinterpret_cast<Seen*>(context);
            s->percents.push_back(percent);
            const bool made = s->converter->GetSprite() && s->converter->GetVideoStream();
            s->resultsBeforeReport = s->resultsBeforeReport && made;
            return 1;
        },
        reinterpret_cast<uintptr_t>(&seen));
    ASSERT_TRUE(converter.Convert());
    ASSERT_GE(seen.percents.size(), 3u);
    EXPECT_TRUE(seen.resultsBeforeReport);
    EXPECT_EQ(seen.percents.back(), 100);
    for (size_t i = 1; i + 1 < seen.percents.size(); ++i)
        EXPECT_LT(seen.percents[i - 1], seen.percents[i]);
    EXPECT_EQ(converter.GetDictionary(), nullptr);  // released at the end
}

// A cancel stops the video loop; what was made so far stays in the dictionary.
TEST_F(MediaImport, CancelKeepsTheFramesMadeSoFar)
{
    MediaFileRecipe recipe = Recipe("avi", "mpeg4", 32, 32, "pcm_s16le", 1);
    recipe.frames = 10;
    const std::string path = Make("cancel.avi", recipe);
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    KVRenderCodecVideoConverter converter;
    converter.SetSource(Path(path), 1, 4, 1, 2);
    converter.SetTarget(dictionary.get(), 0, 0, 0);
    int calls = 0;
    converter.SetProgressCallback(
        [](uintptr_t context, int percent) { return percent < 100 && ++*reinterpret_cast<int*>(context) >= 3 ? 0 : 1; },
        reinterpret_cast<uintptr_t>(&calls));
    EXPECT_FALSE(converter.Convert());
    auto* stream = dynamic_cast<KVRenderVideoStreamDef*>(dictionary->Lookup(converter.GetStreamId()));
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(dictionary->Lookup(converter.GetSpriteId()), nullptr);
    EXPECT_NE(stream->GetFrame(0), nullptr);
    EXPECT_EQ(stream->GetFrame(9), nullptr);
}

// Sound-only files: nothing for the video converter ("wav" by name succeeds, others fail); the
// audio converter makes one event sound of the whole file.
TEST_F(MediaImport, SoundFilesBecomeEventSounds)
{
    MediaFileRecipe recipe = Recipe("wav", "", 0, 0, "pcm_s16le", 2);
    recipe.seconds = 0.4;
    const std::string wav = Make("tone.wav", recipe);
    const std::string named = Write("tone.wma", Read(wav));

    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    const int32_t before = dictionary->GetMaxId();
    KVRenderCodecVideoConverter video;
    video.SetSource(Path(wav), 0, 2, 0, 2);
    video.SetTarget(dictionary.get(), 0, 0, 0);
    EXPECT_TRUE(video.Convert());
    video.SetSource(Path(named), 0, 2, 0, 2);
    video.SetTarget(dictionary.get(), 0, 0, 0);
    EXPECT_FALSE(video.Convert());
    EXPECT_EQ(dictionary->GetMaxId(), before);

    struct Case {
        int codec;
        int quality;
        uint32_t compression;
    };
    for (const Case& c : {Case{1, 2, 0x10}, Case{1, 0, 0x10}, Case{0, 2, 0x20}, Case{0, 0, 0x10}}) {
        if (c.codec == 0 && !IsMP3EncoderPresent())
            continue;
        KVRenderCodecAudioConverter audio;
        EXPECT_EQ(audio.ProbeFile(Path(named)), 3u);
        audio.SetSource(Path(named), c.codec, c.quality);
        audio.SetTarget(dictionary.get(), 0, 0);
        ASSERT_TRUE(audio.Convert());
        auto* sound = dynamic_cast<KVRenderSoundDef*>(dictionary->Lookup(audio.GetSoundId()));
        ASSERT_NE(sound, nullptr);
        // MP3 has no 5512 Hz: that rate falls back to ADPCM.
        EXPECT_EQ(sound->m_format & 0xF0, c.compression) << c.codec << "/" << c.quality;
        EXPECT_EQ((sound->m_format >> 2) & 3, uint32_t(c.quality));
        EXPECT_EQ(sound->m_format & 3, 3u);
        const int rate = kvmedia::kSoundRates[c.quality];
        EXPECT_NEAR(double(sound->m_sampleCount), 0.4 * rate, 0.02 * rate);
        const std::vector<int16_t> pcm = DecodeSound(sound->GetSampleData(), sound->GetSampleDataLength(),
                                                     sound->m_format, int32_t(sound->m_sampleCount), 2);
        EXPECT_GT(Loudness(pcm), 2000.0) << c.codec << "/" << c.quality;
    }
}

// The audio converter takes the sound of a video file, and refuses a file without sound.
TEST_F(MediaImport, AudioConverterTakesTheSoundOfAVideo)
{
    const std::string withSound = Make("both.avi", Recipe("avi", "mpeg4", 32, 32, "pcm_s16le", 1));
    const std::string silent = Make("silent.avi", Recipe("avi", "mpeg4", 32, 32, "", 1));
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    KVRenderCodecAudioConverter audio;
    audio.SetSource(Path(withSound), 1, 1);
    audio.SetTarget(dictionary.get(), 0, 0);
    ASSERT_TRUE(audio.Convert());
    auto* sound = dynamic_cast<KVRenderSoundDef*>(dictionary->Lookup(audio.GetSoundId()));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_format, 0x10u | 1u << 2 | 2u);

    const int32_t before = dictionary->GetMaxId();
    EXPECT_EQ(audio.ProbeFile(Path(silent)), 1u);
    audio.SetSource(Path(silent), 1, 1);
    audio.SetTarget(dictionary.get(), 0, 0);
    EXPECT_FALSE(audio.Convert());
    EXPECT_EQ(dictionary->GetMaxId(), before);
}

// Damaged, empty and mislabelled files fail clearly and leave the dictionary as it was.
TEST_F(MediaImport, BadFilesFailAndLeaveNothingBehind)
{
    const std::string avi = Make("good.avi", Recipe("avi", "mpeg4", 64, 48, "pcm_s16le", 2));
    const std::string mp4 = Make("good.mp4", Recipe("mp4", "mpeg4", 64, 48, "aac", 2));
    const std::vector<char> aviBytes = Read(avi);
    const std::vector<char> mp4Bytes = Read(mp4);
    const std::vector<char> text = {'n', 'o', 't', ' ', 'm', 'e', 'd', 'i', 'a'};
    // An AVI whose picture header says 0 x 0.
    std::vector<char> zeroSize = Read(Make("raw.avi", Recipe("avi", "rawvideo", 16, 16, "", 1)));
    const std::string strf = "strf";
    const auto format = std::search(zeroSize.begin(), zeroSize.end(), strf.begin(), strf.end());
    ASSERT_NE(format, zeroSize.end());
    std::fill(format + 12, format + 20, 0);
    std::vector<std::string> files = {
        Write("empty.avi", {}),
        Write("zero.avi", zeroSize),
        Write("text.avi", text),
        Write("text.wmv", text),
        Write("half.avi", std::vector<char>(aviBytes.begin(), aviBytes.begin() + long(aviBytes.size() / 2))),
        Write("half.mp4", std::vector<char>(mp4Bytes.begin(), mp4Bytes.begin() + long(mp4Bytes.size() / 2))),
        Write("head.mp4", std::vector<char>(mp4Bytes.begin(), mp4Bytes.begin() + 64)),
        (m_dir / "missing.avi").string(),
    };
    // An AVI whose container is whole but whose third picture is garbage.
    std::vector<char> garbled = aviBytes;
    const std::string chunk = "00dc";
    auto at = garbled.begin();
    for (int n = 0; n < 3 && at != garbled.end(); ++n)
        at = std::search(at + 1, garbled.end(), chunk.begin(), chunk.end());
    ASSERT_NE(at, garbled.end());
    const uint32_t size = uint8_t(at[4]) | uint32_t(uint8_t(at[5])) << 8;
    ASSERT_GT(size, 4u);
    std::fill(at + 8, at + 8 + size, char(0x55));
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    for (const std::string& file : files) {
        KVRenderCodecVideoConverter video;
        int reports = 0;
        video.SetProgressCallback([](uintptr_t c, int) { return ++*reinterpret_cast<int*>(c), 1; },
                                  reinterpret_cast<uintptr_t>(&reports));
        video.SetSource(Path(file), 0, 2, 1, 2);
        video.SetTarget(dictionary.get(), 0, 0, 0);
        EXPECT_FALSE(video.Convert()) << file;
        EXPECT_EQ(reports, 1) << file;  // the closing report only
        KVRenderCodecAudioConverter audio;
        audio.SetSource(Path(file), 1, 2);
        audio.SetTarget(dictionary.get(), 0, 0);
        audio.Convert();
        EXPECT_EQ(dictionary->GetMaxId(), 0) << file;
    }

    // Found only while converting: what was made is taken out again. The sound is whole, so
    // the audio converter still takes it.
    KVRenderCodecVideoConverter video;
    video.SetSource(Path(Write("garbled.avi", garbled)), 0, 2, 1, 2);
    video.SetTarget(dictionary.get(), 0, 0, 0);
    EXPECT_FALSE(video.Convert());
    EXPECT_EQ(dictionary->GetMaxId(), 0);
}

// Only regular files reach the decoders: opening a FIFO would wait for a writer for good, and the
// window waits for the converter's first report. A link to a file is followed.
TEST_F(MediaImport, PathsThatAreNoRegularFilesAreRefusedAtOnce)
{
    const std::string good = Make("good.avi", Recipe("avi", "mpeg4", 32, 32, "pcm_s16le", 1));
    const fs::path fifo = m_dir / "pipe.avi";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = m_dir / "folder.avi";
    fs::create_directory(folder);
    const fs::path link = m_dir / "link.avi";
    fs::create_symlink(good, link);
    struct Case {
        std::string path;
        bool importable;
    } cases[] = {{fifo.string(), false}, {folder.string(), false}, {"/dev/zero", false}, {link.string(), true}};
    for (const Case& c : cases) {
        KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
        KVRenderCodecVideoConverter video;
        int reports = 0;
        video.SetProgressCallback([](uintptr_t r, int) { return ++*reinterpret_cast<int*>(r), 1; },
                                  reinterpret_cast<uintptr_t>(&reports));
        EXPECT_EQ(video.ProbeFile(Path(c.path)) != 0, c.importable) << c.path;
        video.SetSource(Path(c.path), 0, 2, 1, 2);
        video.SetTarget(dictionary.get(), 0, 0, 0);
        EXPECT_EQ(video.Convert(), c.importable) << c.path;
        if (!c.importable) {
            EXPECT_EQ(reports, 1) << c.path;  // the closing report only
            EXPECT_EQ(dictionary->GetMaxId(), 0) << c.path;
        }
        KVRenderCodecAudioConverter audio;
        EXPECT_EQ(audio.ProbeFile(Path(c.path)) != 0, c.importable) << c.path;
        audio.SetSource(Path(c.path), 1, 2);
        audio.SetTarget(dictionary.get(), 0, 0);
        EXPECT_EQ(audio.Convert(), c.importable) << c.path;
    }
}

// A stream and its sprite count frames in 16 bits: a longer video is refused, not cut short.
TEST_F(MediaImport, VideoOfMoreThan65535FramesIsRefusedWhole)
{
    // Raw pictures of 2 x 2 pixels keep the long file quick to make and to count.
    MediaFileRecipe recipe = Recipe("avi", "rawvideo", 2, 2, "", 1);
    recipe.frames = 65536;
    recipe.frameRate = 25;
    const std::string path = Make("long.avi", recipe);
    KVRef<KVRenderDictionary> dictionary = kvtest::NewMovieDictionary();
    KVRenderCodecVideoConverter video;
    int reports = 0;
    video.SetProgressCallback([](uintptr_t r, int) { return ++*reinterpret_cast<int*>(r), 1; },
                              reinterpret_cast<uintptr_t>(&reports));
    video.SetSource(Path(path), 0, 2, 1, 2);
    video.SetTarget(dictionary.get(), 0, 0, 0);
    EXPECT_FALSE(video.Convert());
    EXPECT_TRUE(video.IsTooLong());
    EXPECT_EQ(video.GetFrameCount(), 65536u);
    EXPECT_EQ(video.GetSprite(), nullptr);
    EXPECT_EQ(dictionary->GetMaxId(), 0);
    EXPECT_EQ(reports, 1);
}

// MP3 has no 5512 Hz and no more than two channels: the converters fall back to ADPCM then.
TEST(MediaImportSound, EncodersRefuseWhatTheyCannotMake)
{
    kvp::Mp3Encoder mp3;
    EXPECT_FALSE(mp3.Open(5512, 2, 16000));
    EXPECT_FALSE(mp3.Open(22050, 3, 64000));
    KVConverterPCM pcm;
    pcm.channels = 2;
    pcm.rate = 5512;
    EXPECT_FALSE(kvmedia::CanEncodeMP3(pcm));
}

} // namespace
