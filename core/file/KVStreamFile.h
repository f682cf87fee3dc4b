// One named stream of a storage file, seen through the file interface.
#pragma once

#include "core/file/KVFile.h"

class KVStorage;
class KVStorageStream;

class KVStreamFile : public KVFile {
    KV_DECLARE_RUNTIME_CLASS(KVStreamFile)
public:
    KVStreamFile();
    // Closes an open stream; errors are swallowed.
    ~KVStreamFile() override;

    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, int origin) override;
    int Abort() override;
    void Flush() override;
    void Close() override;
    bool IsOpen() const override;

    // Opens (or with 0x1000 creates) the named stream; the record gets the failure's cause.
    virtual bool OpenStream(KVStorage* storage, const KVString& name, uint32_t openFlags,
                            KVFileException* error = nullptr);

    // Works on an already opened record (the storage's own directory).
    void Attach(KVStorage* storage, KVStorageStream* record);
    // Called when the record goes away with its storage.
    void ForgetRecord() { m_record = nullptr; }

    KVStorage* GetStorage() const { return m_storage; }

private:
    KVStorageStream& Record() const;
    void Detach();

    KVStorage* m_storage = nullptr;
    KVStorageStream* m_record = nullptr;
    bool m_attached = false;
};
