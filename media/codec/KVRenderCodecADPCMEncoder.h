// The SWF ADPCM encoder: 8- or 16-bit PCM in, the bit stream the ADPCM decoder reads out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class KVArchive;
class KVMemoryFile;

class KVRenderCodecADPCMEncoder {
public:
    // The code size is kept within 2..5 bits, the range the 2-bit field of the stream can name.
    KVRenderCodecADPCMEncoder(bool stereo, bool input8Bit, int32_t codeSize);
    KVRenderCodecADPCMEncoder(const KVRenderCodecADPCMEncoder&) = delete;
    KVRenderCodecADPCMEncoder& operator=(const KVRenderCodecADPCMEncoder&) = delete;
    virtual ~KVRenderCodecADPCMEncoder();

    // Appends the frames' codes; samples are int16_t (or uint8_t for 8-bit input), channels
    // interleaved left first. With moreToCome false the stream is finished and padded to a byte.
    void Encode(const void* samples, int32_t frames, bool moreToCome);
    // Pads to a whole byte and returns the bytes so far (valid until the next call).
    const uint8_t* GetOutput(uint32_t* size = nullptr);
    // Empties the output; the next Encode starts a new stream with its own code-size field.
    void Reset();

    int32_t GetCodeSize() const { return m_codeSize; }

private:
    // following: the frame after the input, when known (a packet header looks one frame ahead).
    void EncodeFrames(const int16_t* samples, int32_t frames, const int16_t* following);
    void WriteHeader(const int16_t* frame, const int16_t* nextFrame);
    void WriteCode(int32_t channel, int32_t sample);

    bool m_stereo;
    bool m_input8Bit;
    int32_t m_codeSize;
    uint32_t m_counter = 0;
    int32_t m_predicted[2] = {0, 0};
    int32_t m_stepIndex[2] = {0, 0};
    std::unique_ptr<KVMemoryFile> m_file;
    std::unique_ptr<KVArchive> m_archive;
    std::vector<int16_t> m_widened;
};
