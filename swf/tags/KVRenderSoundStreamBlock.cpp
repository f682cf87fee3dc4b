// KVRenderSoundStreamBlock: the block's bytes, owned or borrowed, and its two record layouts.
#include "swf/tags/KVRenderSoundStreamBlock.h"

#include <cstring>
#include <vector>

#include "core/file/KVArchive.h"
#include "swf/tags/KVRenderSoundStreamHead.h"

KV_IMPLEMENT_SERIAL(KVRenderSoundStreamBlock, KVObject, kTagSoundStreamBlock, kKVTagSchema)

KVRenderSoundStreamBlock::KVRenderSoundStreamBlock(const KVRenderSoundStreamBlock& other) : KVObject(other)
{
    Assign(other);
}

KVRenderSoundStreamBlock& KVRenderSoundStreamBlock::Assign(const KVRenderSoundStreamBlock& other)
{
    if (&other == this)
        return *this;
    m_owned.reset();
    m_data = nullptr;
    m_length = 0;
    m_flags = static_cast<uint16_t>(m_flags & ~kBorrowed);
    // The copy owns its bytes whatever the source did.
    if (other.m_data && other.m_length != 0)
        TakeCopy(other.m_data, other.m_length);
    m_sampleCount = other.m_sampleCount;
    m_seekSamples = other.m_seekSamples;
    m_flags = static_cast<uint16_t>(other.m_flags & ~kBorrowed);
    return *this;
}

void KVRenderSoundStreamBlock::TakeCopy(const uint8_t* bytes, uint16_t length)
{
    auto copy = std::make_unique<uint8_t[]>(length);
    std::memcpy(copy.get(), bytes, length);
    m_owned = std::move(copy);
    m_data = m_owned.get();
    m_length = length;
}

void KVRenderSoundStreamBlock::SetData(const uint8_t* bytes, uint16_t length)
{
    std::unique_ptr<uint8_t[]> old = std::move(m_owned);   // the bytes may be this block's own
    m_data = nullptr;
    m_length = 0;
    m_flags = static_cast<uint16_t>(m_flags & ~kBorrowed);
    if (bytes && length != 0)
        TakeCopy(bytes, length);
}

void KVRenderSoundStreamBlock::SetBorrowedData(const uint8_t* bytes, uint16_t length)
{
    m_owned.reset();
    m_data = bytes;
    m_length = bytes ? length : 0;
    m_flags = static_cast<uint16_t>(m_flags | kBorrowed);
}

void KVRenderSoundStreamBlock::MakeDataOwned()
{
    if (!IsBorrowed())
        return;
    const uint8_t* bytes = m_data;
    const uint16_t length = m_length;
    m_data = nullptr;
    m_length = 0;
    if (bytes && length != 0)
        TakeCopy(bytes, length);
    m_flags = static_cast<uint16_t>(m_flags & ~kBorrowed);
}

void KVRenderSoundStreamBlock::Serialize(KVArchive& ar)
{
    const KVRenderSoundStreamHead* head = GetCurrentSoundStreamHead();
    if (ar.IsStoring()) {
        if (head && head->IsMP3()) {
            ar.WriteWord(m_sampleCount);
            ar.WriteWord(m_seekSamples);
        }
        if (m_length != 0)
            ar.Write(m_data, m_length);
        return;
    }
    if (!head) {
        m_sampleCount = 0;
        m_seekSamples = 0;
    } else if (head->IsMP3()) {
        m_sampleCount = ar.ReadWord();
        m_seekSamples = ar.ReadWord();
    } else {
        m_sampleCount = static_cast<uint16_t>(head->m_streamSampleCount);
        m_seekSamples = 0;
    }
    // The block's length is a 16-bit field: a longer block keeps no data (the record is skipped).
    if (ar.GetTagBytesLeft() > UINT16_MAX) {
        SetData(nullptr, 0);
        return;
    }
    std::vector<uint8_t> rest = ar.ReadRestOfTag();
    SetData(rest.data(), static_cast<uint16_t>(rest.size()));
}
