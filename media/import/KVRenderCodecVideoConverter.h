// Turns a video file into SWF content: a video stream of Sorenson Spark frames, a sprite that
// shows it frame by frame, and the file's sound as the sprite's streamed sound.
#pragma once

#include <cstdint>
#include <memory>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "media/import/KVConverterProgress.h"
#include "media/import/KVConverterSound.h"

class KVMemoryDIB;
class KVMemoryFile;
class KVRenderCodecSorensonEncoder;
class KVRenderDictionary;
class KVRenderSpriteDef;
class KVRenderVideoStreamDef;

namespace kvp {
class MediaReader;
}

class KVRenderCodecVideoConverter {
public:
    // Stream flags of ProbeFile.
    static constexpr uint32_t kOpened = 0x1;
    static constexpr uint32_t kHasSound = 0x2;
    static constexpr uint32_t kHasVideo = 0x4;

    KVRenderCodecVideoConverter();
    KVRenderCodecVideoConverter(const KVRenderCodecVideoConverter&) = delete;
    KVRenderCodecVideoConverter& operator=(const KVRenderCodecVideoConverter&) = delete;
    virtual ~KVRenderCodecVideoConverter();

    // Video codec 0 asks for VP6 (absent here, so the own encoder is used), 1 the own encoder;
    // quality preset 0..4; audio codec 0 MP3, 1 SWF ADPCM; sound quality 0..3 picks the rate.
    void SetSource(const KVString& path, int videoCodec, int qualityPreset, int audioCodec, int soundQuality);
    // With an id base other than -1 the ids become the dictionary's first free ids above it.
    // A null dictionary makes Convert create one.
    void SetTarget(KVRenderDictionary* dictionary, int32_t idBase, int32_t streamId, int32_t spriteId);
    void SetProgressCallback(KVConverterProgressProc proc, uintptr_t context) { m_progress.Set(proc, context); }

    // kOpened, kHasSound, kHasVideo of what the file holds; 0 when it cannot be read.
    uint32_t ProbeFile(const KVString& path);
    // The whole conversion. False for a path that is not a regular file, a file that cannot be
    // read, has no video (unless it is named "avi" or "wav": then true with nothing made), has
    // more than 65,535 frames (nothing made), damaged data, or a cancel. Content made before a
    // cancel stays; content of a damaged file is taken out again.
    bool Convert();

    // Results: set before the first progress report.
    KVRenderSpriteDef* GetSprite() const { return m_sprite; }
    KVRenderVideoStreamDef* GetVideoStream() const { return m_stream; }
    KVRenderDictionary* GetDictionary() const { return m_dictionary.get(); }
    int32_t GetStreamId() const { return m_streamId; }
    int32_t GetSpriteId() const { return m_spriteId; }
    double GetFrameRate() const { return m_frameRate; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    int GetVideoCodec() const { return m_videoCodec; }
    int GetAudioCodec() const { return m_audioCodec; }
    uint32_t GetStreamFlags() const { return m_streamFlags; }
    // Whether the last Convert refused the file for holding more frames than a stream can count
    // (65,535); the frame count then says how many it holds.
    bool IsTooLong() const { return m_tooLong; }

private:
    enum class ReadResult { Done, Failed, Cancelled };

    bool ConvertFile(bool soundOnlyAllowed);
    void CreateResults(uint16_t frameCount, int width, int height);
    void RemoveResults();
    ReadResult ReadFrames(kvp::MediaReader& reader, bool havePicture);
    bool AddPicture(const kvp::MediaReader& reader);
    bool EncodeSound();

    KVString m_path;
    int m_audioCodec = 0;
    KVConverterPCM m_pcm;
    int m_soundQuality = -1;
    double m_frameRate = 0.0;
    uint32_t m_frameCount = 0;
    int m_videoCodec = 1;
    int m_qualityPreset = -1;
    KVString m_spriteName;
    std::unique_ptr<KVRenderCodecSorensonEncoder> m_encoder;
    std::unique_ptr<KVMemoryDIB> m_surface;
    std::unique_ptr<KVMemoryFile> m_output;
    int32_t m_producedFrames = 0;
    KVConverterProgress m_progress;
    KVRenderSpriteDef* m_sprite = nullptr;
    KVRenderVideoStreamDef* m_stream = nullptr;
    KVRef<KVRenderDictionary> m_dictionary;
    int32_t m_idBase = -1;
    int32_t m_streamId = 0;
    int32_t m_spriteId = 0;
    uint32_t m_streamFlags = 0;
    bool m_tooLong = false;
};
