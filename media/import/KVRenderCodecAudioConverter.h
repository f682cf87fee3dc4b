// Turns a sound file (or the sound of a video file) into one event sound of a dictionary,
// compressed to MP3 or SWF ADPCM.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "media/import/KVConverterProgress.h"
#include "media/import/KVConverterSound.h"

class KVRenderDictionary;
class KVRenderSoundDef;

class KVRenderCodecAudioConverter {
public:
    // Stream flags of ProbeFile.
    static constexpr uint32_t kOpened = 0x1;
    static constexpr uint32_t kHasSound = 0x2;

    KVRenderCodecAudioConverter() = default;
    KVRenderCodecAudioConverter(const KVRenderCodecAudioConverter&) = delete;
    KVRenderCodecAudioConverter& operator=(const KVRenderCodecAudioConverter&) = delete;
    virtual ~KVRenderCodecAudioConverter();

    // Audio codec 0 MP3 (ADPCM when no MP3 encoder exists), 1 SWF ADPCM; sound quality 0..3
    // picks the rate, and quality + 2 is the ADPCM code size.
    void SetSource(const KVString& path, int audioCodec, int soundQuality);
    // With an id base other than -1 the sound id becomes the dictionary's first free id above it.
    void SetTarget(KVRenderDictionary* dictionary, int32_t idBase, int32_t soundId);
    void SetProgressCallback(KVConverterProgressProc proc, uintptr_t context) { m_progress.Set(proc, context); }

    uint32_t ProbeFile(const KVString& path);
    // False for a file that cannot be read or holds no sound, damaged data, or a cancel during
    // reading or MP3 encoding. The sound definition exists from the first progress report on; it
    // stays after a cancel and is taken out again when the data proves damaged.
    bool Convert();

    KVRenderSoundDef* GetSound() const { return m_sound; }
    KVRenderDictionary* GetDictionary() const { return m_dictionary.get(); }
    int32_t GetSoundId() const { return m_soundId; }
    int GetAudioCodec() const { return m_audioCodec; }
    uint32_t GetStreamFlags() const { return m_streamFlags; }

private:
    bool ConvertFile();
    void CreateSound();
    bool EncodeSound();

    KVString m_path;
    int m_audioCodec = 0;
    KVConverterPCM m_pcm;
    int m_soundQuality = -1;
    uint32_t m_streamFlags = 0;
    KVConverterProgress m_progress;
    KVRenderSoundDef* m_sound = nullptr;
    KVRef<KVRenderDictionary> m_dictionary;
    int32_t m_idBase = -1;
    int32_t m_soundId = 0;
};
