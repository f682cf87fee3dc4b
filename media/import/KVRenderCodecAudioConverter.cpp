// The audio converter: a file's sound decoded through the media layer into one event sound.
#include "media/import/KVRenderCodecAudioConverter.h"

#include <algorithm>

#include "media/import/KVImportFile.h"
#include "media/import/KVMediaCodecs.h"
#include "platform/mediaio/MediaReader.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"

KVRenderCodecAudioConverter::~KVRenderCodecAudioConverter() = default;

void KVRenderCodecAudioConverter::SetSource(const KVString& path, int audioCodec, int soundQuality)
{
    m_path = path;
    m_audioCodec = audioCodec;
    m_soundQuality = soundQuality;
}

void KVRenderCodecAudioConverter::SetTarget(KVRenderDictionary* dictionary, int32_t idBase, int32_t soundId)
{
    m_idBase = idBase;
    m_soundId = soundId;
    if (dictionary && idBase != -1)
        m_soundId = dictionary->GetNextFreeId(idBase);
    m_dictionary = KVRef<KVRenderDictionary>(dictionary);
}

uint32_t KVRenderCodecAudioConverter::ProbeFile(const KVString& path)
{
    m_streamFlags = 0;
    kvp::MediaReader reader;
    reader.SetVideoWanted(false);
    if (OpenImportFile(reader, path))
        m_streamFlags = kOpened | (reader.HasAudio() ? kHasSound : 0);
    return m_streamFlags;
}

bool KVRenderCodecAudioConverter::Convert()
{
    m_progress.Start();
    m_sound = nullptr;
    if (m_soundQuality >= 0 && m_soundQuality <= 3) {
        m_pcm.rateIndex = m_soundQuality;
        m_pcm.rate = kvmedia::kSoundRates[m_soundQuality];
        m_pcm.chunkReference = kvmedia::kChunkReference[m_soundQuality];
    }
    if (!IsMP3EncoderPresent() && m_audioCodec == 0)
        m_audioCodec = 1;
    const bool result = ConvertFile();
    m_pcm.samples.clear();
    m_pcm.samples.shrink_to_fit();
    m_progress.Finish();
    m_dictionary = nullptr;
    m_sound = nullptr;
    return result;
}

bool KVRenderCodecAudioConverter::ConvertFile()
{
    kvp::MediaReader reader;
    reader.SetVideoWanted(false);
    reader.SetOutputSampleRate(m_pcm.rate);
    if (!OpenImportFile(reader, m_path))
        return false;
    m_streamFlags = kOpened | (reader.HasAudio() ? kHasSound : 0);
    if (!reader.HasAudio())
        return false;
    m_pcm.channels = reader.GetChannels();

    // The first block of sound is decoded before the definition exists, so that a file that is
    // not what its name says leaves nothing behind.
    kvp::MediaReader::Sample sample = reader.Read();
    if (sample == kvp::MediaReader::Sample::Error)
        return false;
    CreateSound();
    const double duration = reader.GetDuration();
    for (; sample != kvp::MediaReader::Sample::End; sample = reader.Read()) {
        if (sample == kvp::MediaReader::Sample::Error) {
            m_dictionary->RemoveAt(m_soundId);
            m_sound = nullptr;
            return false;
        }
        m_pcm.samples.insert(m_pcm.samples.end(), reader.GetSound().begin(), reader.GetSound().end());
        const double done = duration > 0 ? std::min(reader.GetPosition() / duration, 1.0) : 0.0;
        if (!m_progress.Report(done * 0.5 * 100.0))
            return false;
    }
    return EncodeSound();
}

void KVRenderCodecAudioConverter::CreateSound()
{
    if (!m_dictionary) {
        auto* dictionary = new KVRenderDictionary();
        dictionary->EnableUndo();
        m_dictionary = KVRef<KVRenderDictionary>(dictionary);
        m_soundId = dictionary->GetNextFreeId(m_soundId);
    }
    if (m_soundId <= 0 || m_dictionary->Lookup(m_soundId))
        m_soundId = m_dictionary->GetNextFreeId(std::max(m_soundId, 0));
    auto* sound = new KVRenderSoundDef(m_soundId, m_dictionary.get(), 0, 0, 0);
    sound->EnableUndo();
    m_dictionary->SetAt(m_soundId, sound);
    m_sound = sound;
}

bool KVRenderCodecAudioConverter::EncodeSound()
{
    if (m_pcm.samples.empty())
        return true;
    if (m_audioCodec == 0 && IsMP3EncoderPresent() && kvmedia::CanEncodeMP3(m_pcm))
        return kvmedia::EncodeSoundMP3(*m_sound, m_pcm, m_progress);
    return kvmedia::EncodeSoundADPCM(*m_sound, m_pcm, m_soundQuality + 2, m_progress);
}
