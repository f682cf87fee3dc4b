// SoundStreamBlock: one frame's share of a timeline's streamed sound.
#pragma once

#include <cstdint>
#include <memory>

#include "core/object/KVObject.h"
#include "swf/model/KVRenderTagCode.h"

class KVRenderSoundStreamBlock : public KVObject {
    KV_DECLARE_SERIAL(KVRenderSoundStreamBlock)
public:
    static constexpr uint16_t kFirstBlock = 0x0001;   // first block of its sprite's stream
    static constexpr uint16_t kBorrowed = 0x0002;     // the data belongs to someone else

    KVRenderSoundStreamBlock() = default;
    KVRenderSoundStreamBlock(const KVRenderSoundStreamBlock& other);
    KVRenderSoundStreamBlock& operator=(const KVRenderSoundStreamBlock& other) { return Assign(other); }
    ~KVRenderSoundStreamBlock() override = default;

    // The layout follows the current stream head (MP3 blocks carry sample count and seek samples).
    void Serialize(KVArchive& ar) override;

    KVRenderSoundStreamBlock& Assign(const KVRenderSoundStreamBlock& other);
    // An owned copy of the bytes (at most 65535).
    void SetData(const uint8_t* bytes, uint16_t length);
    // Points at the caller's bytes, which must outlive the block or be copied first.
    void SetBorrowedData(const uint8_t* bytes, uint16_t length);
    // A borrowed block copies its bytes and owns them from then on.
    void MakeDataOwned();

    const uint8_t* GetData() const { return m_data; }
    uint16_t GetLength() const { return m_length; }
    bool IsFirstBlock() const { return (m_flags & kFirstBlock) != 0; }
    void SetFirstBlock(bool first)
    {
        m_flags = static_cast<uint16_t>(first ? (m_flags | kFirstBlock) : (m_flags & ~kFirstBlock));
    }
    bool IsBorrowed() const { return (m_flags & kBorrowed) != 0; }

    uint16_t m_sampleCount = 0;
    uint16_t m_seekSamples = 0;
    uint16_t m_flags = 0;

private:
    void TakeCopy(const uint8_t* bytes, uint16_t length);

    std::unique_ptr<uint8_t[]> m_owned;
    const uint8_t* m_data = nullptr;
    uint16_t m_length = 0;
};
