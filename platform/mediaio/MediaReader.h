// Demuxing and decoding of a media file (AVI, WAV, ASF/WMV, MP4, ...): pictures as upright
// 24-bit blue-green-red rows, sound as interleaved 16-bit PCM at a chosen rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace kvp {

class MediaReader {
public:
    enum class Sample { Video, Audio, End, Error };

    MediaReader() = default;
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;
    ~MediaReader();

    // Opens the file and its best video and sound stream (either may be absent). False when the
    // file cannot be read as media or its video has no decoder or no usable size; sound without
    // a decoder is left out.
    bool Open(const std::string& path);
    // Leaves the video stream alone (not decoded, HasVideo false); before Open.
    void SetVideoWanted(bool wanted) { m_videoWanted = wanted; }
    void Close();

    bool HasVideo() const { return m_videoIndex >= 0; }
    bool HasAudio() const { return m_audioIndex >= 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Frames per second of the video; 0 when unknown.
    double GetFrameRate() const { return m_frameRate; }
    int GetSourceSampleRate() const { return m_sourceRate; }
    // 1 or 2: more channels are mixed down to two.
    int GetChannels() const { return m_channels; }

    // The PCM rate of the sound samples; call before reading (default: the source's rate).
    void SetOutputSampleRate(int rate) { m_outputRate = rate; }
    int GetOutputSampleRate() const { return m_outputRate; }

    // Counts the video packets of the whole file, then starts over from the beginning. -1 on a
    // read error.
    int64_t CountVideoPackets();

    // Reads on until the next decoded picture or block of sound, or the end. A damaged packet
    // or a read error other than the end of the file gives Error.
    Sample Read();
    // The last picture: height rows of width x 3 bytes, top row first.
    const std::vector<uint8_t>& GetPicture() const { return m_picture; }
    // The last block of sound: interleaved 16-bit samples.
    const std::vector<int16_t>& GetSound() const { return m_sound; }
    // Position of the last sample read, in seconds (for progress when counts are unknown).
    double GetPosition() const { return m_position; }
    double GetDuration() const { return m_duration; }

private:
    bool OpenDecoder(int index, AVCodecContext*& context);
    bool Rewind();
    bool TakeVideoFrame();
    bool TakeAudioFrame();
    // Drains every decoder once the file has ended.
    Sample Drain();

    std::string m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    int m_width = 0;
    int m_height = 0;
    double m_frameRate = 0;
    int m_sourceRate = 0;
    int m_channels = 0;
    int m_outputRate = 0;
    int m_resamplerRate = 0;
    bool m_videoWanted = true;
    bool m_ended = false;
    bool m_videoDrained = false;
    bool m_audioDrained = false;
    double m_position = 0;
    double m_duration = 0;
    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_scaled;
    std::vector<int16_t> m_sound;
};

} // namespace kvp
