// The video converter: a media file read through the media layer, pictures encoded with the own
// Sorenson Spark encoder, sound made into the sprite's streamed sound.
#include "media/import/KVRenderCodecVideoConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/file/KVFile.h"
#include "core/pixels/KVMemoryDIB.h"
#include "media/import/KVImportFile.h"
#include "media/import/KVMediaCodecs.h"
#include "media/video/KVRenderCodecSorensonEncoder.h"
#include "platform/mediaio/MediaReader.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderVideoFrame.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

namespace {

constexpr uint8_t kCodecSorensonH263 = 2;
// Used when the file does not say how fast its pictures come.
constexpr double kDefaultFrameRate = 15.0;
// The most frames a video stream and the sprite showing it can count.
constexpr int64_t kMaxFrames = 0xFFFF;

struct EncoderPreset {
    int keyFrameInterval;
    int quantizer;
    int bitRate;
};

constexpr EncoderPreset kPresets[5] = {
    {32, 16, 300000}, {24, 12, 600000}, {18, 8, 900000}, {12, 3, 1250000}, {6, 1, 2500000},
};

// The text after the last '.', lower-cased; the whole path when it has no '.' after its first character.
std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos || dot == 0 ? path : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension;
}

} // namespace

KVRenderCodecVideoConverter::KVRenderCodecVideoConverter() : m_output(std::make_unique<KVMemoryFile>(0x10000)) {}

KVRenderCodecVideoConverter::~KVRenderCodecVideoConverter() = default;

void KVRenderCodecVideoConverter::SetSource(const KVString& path, int videoCodec, int qualityPreset, int audioCodec,
                                            int soundQuality)
{
    m_path = path;
    m_videoCodec = videoCodec;
    m_qualityPreset = qualityPreset;
    m_audioCodec = audioCodec;
    m_soundQuality = soundQuality;
}

void KVRenderCodecVideoConverter::SetTarget(KVRenderDictionary* dictionary, int32_t idBase, int32_t streamId,
                                            int32_t spriteId)
{
    m_idBase = idBase;
    m_streamId = streamId;
    m_spriteId = spriteId;
    if (dictionary && idBase != -1) {
        m_streamId = dictionary->GetNextFreeId(idBase);
        m_spriteId = dictionary->GetNextFreeId(m_streamId);
    }
    m_dictionary = KVRef<KVRenderDictionary>(dictionary);
}

uint32_t KVRenderCodecVideoConverter::ProbeFile(const KVString& path)
{
    m_streamFlags = 0;
    kvp::MediaReader reader;
    if (!OpenImportFile(reader, path))
        return 0;
    m_streamFlags = kOpened | (reader.HasAudio() ? kHasSound : 0) | (reader.HasVideo() ? kHasVideo : 0);
    return m_streamFlags;
}

bool KVRenderCodecVideoConverter::Convert()
{
    m_progress.Start();
    m_producedFrames = 0;
    m_tooLong = false;
    m_sprite = nullptr;
    m_stream = nullptr;
    if (m_soundQuality >= 0 && m_soundQuality <= 3) {
        m_pcm.rateIndex = m_soundQuality;
        m_pcm.rate = kvmedia::kSoundRates[m_soundQuality];
        m_pcm.chunkReference = kvmedia::kChunkReference[m_soundQuality];
    }
    if (!IsMP3EncoderPresent() && m_audioCodec == 0)
        m_audioCodec = 1;
    if (!IsVP6CompressorPresent() && m_videoCodec == 0)
        m_videoCodec = 1;
    const std::string extension = ExtensionOf(m_path.ToUtf8());
    const bool result = ConvertFile(extension == "avi" || extension == "wav");
    if (m_encoder) {
        m_encoder->Close();
        m_encoder.reset();
    }
    m_surface.reset();
    m_pcm.samples.clear();
    m_pcm.samples.shrink_to_fit();
    m_progress.Finish();
    m_dictionary = nullptr;
    return result;
}

bool KVRenderCodecVideoConverter::ConvertFile(bool soundOnlyAllowed)
{
    kvp::MediaReader reader;
    reader.SetOutputSampleRate(m_pcm.rate);
    if (!OpenImportFile(reader, m_path))
        return false;
    m_streamFlags = kOpened | (reader.HasAudio() ? kHasSound : 0) | (reader.HasVideo() ? kHasVideo : 0);
    if (!reader.HasVideo())
        return soundOnlyAllowed;
    m_pcm.channels = reader.GetChannels();

    // Damaged files are found before anything is made: the counting pass reads every packet,
    // and the first picture is decoded before the results exist.
    const int64_t counted = reader.CountVideoPackets();
    if (counted <= 0)
        return false;
    // A video stream and its sprite count frames in 16 bits: a longer video is refused whole
    // rather than cut short with success.
    if (counted > kMaxFrames) {
        m_frameCount = uint32_t(std::min<int64_t>(counted, UINT32_MAX));
        m_tooLong = true;
        return false;
    }
    m_frameCount = uint32_t(counted);
    m_frameRate = reader.GetFrameRate() > 0 ? reader.GetFrameRate() : kDefaultFrameRate;
    for (;;) {
        const kvp::MediaReader::Sample sample = reader.Read();
        if (sample == kvp::MediaReader::Sample::Video)
            break;
        if (sample != kvp::MediaReader::Sample::Audio)
            return false;
        m_pcm.samples.insert(m_pcm.samples.end(), reader.GetSound().begin(), reader.GetSound().end());
    }

    const int width = reader.GetWidth();
    const int height = reader.GetHeight();
    const EncoderPreset& preset = kPresets[std::clamp(m_qualityPreset < 0 ? 2 : m_qualityPreset, 0, 4)];
    m_encoder = std::make_unique<KVRenderCodecSorensonEncoder>(int(m_frameRate + 0.5), reader.HasAudio(), true);
    m_encoder->SetKeyFrameInterval(preset.keyFrameInterval);
    m_encoder->SetQuantizer(preset.quantizer);
    m_encoder->SetTargetBitRate(preset.bitRate);
    m_encoder->SetSize(width, height);
    m_surface = std::make_unique<KVMemoryDIB>();
    if (!m_encoder->Open() || !m_surface->Create(width, height, 24))
        return false;

    CreateResults(uint16_t(m_frameCount), width, height);
    switch (ReadFrames(reader, true)) {
    case ReadResult::Done:
        break;
    case ReadResult::Cancelled:
        return false;
    case ReadResult::Failed:
        RemoveResults();
        return false;
    }
    m_encoder->Close();
    m_encoder.reset();
    if (!EncodeSound()) {
        return false;
    }
    return true;
}

void KVRenderCodecVideoConverter::CreateResults(uint16_t frameCount, int width, int height)
{
    if (!m_dictionary) {
        auto* dictionary = new KVRenderDictionary();
        dictionary->EnableUndo();
        m_dictionary = KVRef<KVRenderDictionary>(dictionary);
    }
    if (m_streamId <= 0 || m_dictionary->Lookup(m_streamId))
        m_streamId = m_dictionary->GetNextFreeId(std::max(m_idBase, 0));
    if (m_spriteId <= 0 || m_spriteId == m_streamId || m_dictionary->Lookup(m_spriteId))
        m_spriteId = m_dictionary->GetNextFreeId(m_streamId);
    auto* stream = new KVRenderVideoStreamDef(m_streamId, m_dictionary.get(), frameCount, uint16_t(width),
                                              uint16_t(height));
    stream->EnableUndo();
    stream->m_codecId = kCodecSorensonH263;
    m_dictionary->SetAt(m_streamId, stream);
    m_stream = stream;
    KVRect bounds;
    stream->GetShapeBounds(bounds);
    m_sprite = stream->CreateSprite(m_dictionary.get(), m_spriteId, m_spriteName, KVString(), bounds, bounds, false,
                                   false, false);
    m_sprite->SetFrameRate(uint32_t(m_frameRate * 256.0));
}

void KVRenderCodecVideoConverter::RemoveResults()
{
    if (!m_dictionary)
        return;
    if (m_sprite)
        m_dictionary->RemoveAt(m_spriteId);
    if (m_stream)
        m_dictionary->RemoveAt(m_streamId);
    m_sprite = nullptr;
    m_stream = nullptr;
}

bool KVRenderCodecVideoConverter::AddPicture(const kvp::MediaReader& reader)
{
    if (m_producedFrames >= int32_t(m_frameCount))
        return true;
    const int width = reader.GetWidth();
    const std::vector<uint8_t>& picture = reader.GetPicture();
    for (int y = 0; y < reader.GetHeight(); ++y)
        std::memcpy(m_surface->GetStoredScanLine(y), picture.data() + size_t(y) * size_t(width) * 3,
                    size_t(width) * 3);
    m_output->SetLength(0);
    m_output->Seek(0, KVFile::begin);
    if (!m_encoder->EncodeFrame(m_surface.get(), *m_output))
        return false;
    std::vector<uint8_t> bytes(size_t(m_output->GetLength()));
    m_output->Seek(0, KVFile::begin);
    if (!bytes.empty())
        m_output->Read(bytes.data(), bytes.size());
    auto* frame = new KVRenderVideoFrame(bytes.data(), uint32_t(bytes.size()), m_streamId, m_producedFrames);
    frame->EnableUndo();
    m_stream->AddFrame(frame, m_producedFrames, m_sprite);
    ++m_producedFrames;
    return true;
}

KVRenderCodecVideoConverter::ReadResult KVRenderCodecVideoConverter::ReadFrames(kvp::MediaReader& reader,
                                                                                  bool havePicture)
{
    for (;;) {
        if (havePicture) {
            if (!AddPicture(reader))
                return ReadResult::Failed;
            if (!m_progress.Report(double(m_producedFrames) / double(m_frameCount) * 0.95 * 100.0))
                return ReadResult::Cancelled;
        }
        havePicture = false;
        switch (reader.Read()) {
        case kvp::MediaReader::Sample::Video:
            havePicture = true;
            break;
        case kvp::MediaReader::Sample::Audio:
            m_pcm.samples.insert(m_pcm.samples.end(), reader.GetSound().begin(), reader.GetSound().end());
            break;
        case kvp::MediaReader::Sample::End:
            return ReadResult::Done;
        case kvp::MediaReader::Sample::Error:
            return ReadResult::Failed;
        }
    }
}

bool KVRenderCodecVideoConverter::EncodeSound()
{
    if (m_pcm.samples.empty() || !m_sprite)
        return true;
    if (m_audioCodec == 0 && IsMP3EncoderPresent() && kvmedia::CanEncodeMP3(m_pcm))
        return kvmedia::EncodeSoundStreamMP3(*m_sprite, m_frameRate, m_pcm, m_progress);
    return kvmedia::EncodeSoundStreamADPCM(*m_sprite, m_frameRate, m_pcm, m_soundQuality + 2, m_progress);
}
