// The directory of a storage file: its entries in directory order and the free-block list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/file/KVStorageStream.h"
#include "core/object/KVObject.h"
#include "core/string/KVString.h"

class KVStorage;

class KVStorageContents : public KVObject {
    KV_DECLARE_SERIAL(KVStorageContents)
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kEntrySize = 148;
    static constexpr int kMaxNameLength = 63;

    // One directory entry, kept as its stored bytes; its open-stream record lives with it.
    struct Entry {
        uint8_t m_bytes[kEntrySize] = {};
        std::unique_ptr<KVStorageStream> m_stream;

        static std::unique_ptr<Entry> Make(const KVString& name, uint32_t firstBlock);
        KVString GetName() const;
        uint32_t GetFirstBlock() const;
        void SetFirstBlock(uint32_t block);
    };

    KVStorageContents() = default;
    explicit KVStorageContents(KVStorage* storage) : m_storage(storage) {}
    ~KVStorageContents() override;

    // Written straight into the directory stream, without an object tag.
    void Serialize(KVArchive& ar) override;

    // The index of the entry of that name (exact comparison), or -1.
    int Find(const KVString& name) const;

    KVStorage* m_storage = nullptr;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<uint32_t> m_freeBlocks;
};

// Enters the storage's stored classes in the class registry.
void RegisterStorageClasses();
