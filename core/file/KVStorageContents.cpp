// KVStorageContents: directory entries, the free-block list and their stored form.
#include "core/file/KVStorageContents.h"

#include <algorithm>
#include <cstring>

#include "core/file/KVArchive.h"
#include "core/file/KVLittleEndian.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVStorageContents, KVObject, 2007, 1)

namespace {

constexpr uint8_t kEntryMagic[4] = {'E', 'C', 'V', 'K'};
constexpr uint32_t kEntryVersion = 0x00010001;
constexpr size_t kNameOffset = 10;
constexpr size_t kNameUnits = 64;
constexpr size_t kFirstBlockOffset = 140;

} // namespace

std::unique_ptr<KVStorageContents::Entry> KVStorageContents::Entry::Make(const KVString& name, uint32_t firstBlock)
{
    auto entry = std::make_unique<Entry>();
    uint8_t* bytes = entry->m_bytes;
    std::memcpy(bytes, kEntryMagic, 4);
    KVPutU32(bytes + 4, kEntryVersion);
    KVPutU16(bytes + 8, static_cast<uint16_t>(kEntrySize));
    int length = std::min(name.GetLength(), kMaxNameLength);
    for (int i = 0; i < length; ++i)
        KVPutU16(bytes + kNameOffset + 2 * i, name.GetAt(i));
    KVPutU32(bytes + kFirstBlockOffset, firstBlock);
    return entry;
}

KVString KVStorageContents::Entry::GetName() const
{
    // A stored name without its terminator keeps all 64 units and so is never found.
    char16_t units[kNameUnits];
    size_t length = 0;
    while (length < kNameUnits) {
        char16_t unit = KVGetU16(m_bytes + kNameOffset + 2 * length);
        if (unit == 0)
            break;
        units[length++] = unit;
    }
    return KVString(units, static_cast<int>(length));
}

uint32_t KVStorageContents::Entry::GetFirstBlock() const
{
    return KVGetU32(m_bytes + kFirstBlockOffset);
}

void KVStorageContents::Entry::SetFirstBlock(uint32_t block)
{
    KVPutU32(m_bytes + kFirstBlockOffset, block);
}

KVStorageContents::~KVStorageContents() = default;

void KVStorageContents::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        ar.WriteDWord(static_cast<uint32_t>(m_entries.size()));
        for (const auto& entry : m_entries)
            ar.Write(entry->m_bytes, kEntrySize);
        ar.WriteCount(static_cast<uint32_t>(m_freeBlocks.size()));
        for (uint32_t block : m_freeBlocks)
            ar.WriteDWord(block);
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    // Counts are trusted only as far as the data goes: entries are read one at a time.
    uint32_t count = ar.ReadDWord();
    m_entries.clear();
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<Entry>();
        if (ar.Read(entry->m_bytes, kEntrySize) != kEntrySize)
            ThrowArchiveException(KVArchiveException::endOfFile);
        m_entries.push_back(std::move(entry));
    }
    uint32_t freeCount = ar.ReadCount();
    m_freeBlocks.clear();
    for (uint32_t i = 0; i < freeCount; ++i)
        m_freeBlocks.push_back(ar.ReadDWord());
}

int KVStorageContents::Find(const KVString& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void RegisterStorageClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVStorageContents));
}
