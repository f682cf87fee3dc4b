// Reading a fetched MP3 file into a sound definition.
#include "media/codec/KVLoadedSound.h"

#include <cmath>

#include "media/codec/KVMP3FrameHeader.h"
#include "media/sound/KVSoundFormat.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

// The length of an ID3 version 2 tag at the start (its ten-byte header, a size in seven-bit
// bytes and a footer when flagged), or 0.
uint32_t ID3Length(const uint8_t* data, uint32_t length)
{
    if (length < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3')
        return 0;
    uint32_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80)
            return 0;
        size = size << 7 | data[i];
    }
    const uint32_t footer = (data[5] & 0x10) ? 10 : 0;
    const uint64_t total = uint64_t{10} + size + footer;
    return total <= length ? static_cast<uint32_t>(total) : length;
}

// The format's rate code for a sample rate, or -1 when it has none.
int RateCode(int32_t rate)
{
    for (uint32_t code = 1; code <= 3; ++code)
        if (kvsound::RateOfCode(code) == rate)
            return static_cast<int>(code);
    return -1;
}

} // namespace

KVLoadedSound ReadLoadedSound(std::string_view bytes)
{
    KVLoadedSound loaded;
    if (bytes.size() > UINT32_MAX)
        return loaded;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<uint32_t>(bytes.size());
    KVMP3FrameHeader first;
    const uint32_t start = FindMP3Frame(data, length, ID3Length(data, length), first);
    if (start >= length)
        return loaded;
    const int code = RateCode(first.sampleRate);
    if (code < 0)
        return loaded;
    // Whole frames of the first frame's kind; what follows the last one (a trailing tag) is left out.
    uint64_t samples = 0;
    uint32_t end = start;
    KVMP3FrameHeader header;
    while (end < length && header.Parse(data + end) && header.sampleRate == first.sampleRate &&
           header.channels == first.channels && header.frameLength <= static_cast<int64_t>(length - end)) {
        samples += static_cast<uint64_t>(header.samplesPerFrame);
        end += static_cast<uint32_t>(header.frameLength);
        if (length - end < 4)
            break;
    }
    if (samples == 0 || samples > UINT32_MAX)
        return loaded;
    const uint32_t format = kvsound::kMP3 | static_cast<uint32_t>(code) << 2 | kvsound::k16Bit |
                            (first.channels == 2 ? kvsound::kStereo : 0);
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    loaded.dictionary = KVRef<KVRenderDictionary>(dictionary);
    auto* sound = new KVRenderSoundDef(1, dictionary, format, static_cast<uint32_t>(samples), 0);
    sound->EnableUndo();
    sound->SetTagData(data + start, end - start);
    dictionary->SetAt(1, sound);
    loaded.sound = sound;
    loaded.duration = std::round(static_cast<double>(samples) * 1000.0 / first.sampleRate);
    return loaded;
}
