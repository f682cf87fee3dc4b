// Fuzzes the storage reader: the input is written to a temporary file, opened as a storage, every
// stream listed and read; then the file is opened for writing and a stream added and one deleted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"
#include "tests/fuzz/FuzzTempFile.h"

namespace {

const std::string& TempPath()
{
    static const FuzzTempFile file("storage");
    return file.GetPath();
}

void ReadEveryStream(KVStorage& storage)
{
    std::vector<uint8_t> buffer(4096);
    for (int i = 0; i < storage.GetStreamCount(); ++i) {
        KVString name = storage.GetStreamName(i);
        storage.HasStream(name);
        KVStreamFile file;
        if (!file.OpenStream(&storage, name, KVFile::modeRead))
            continue;
        try {
            while (file.Read(buffer.data(), buffer.size()) == buffer.size()) {
            }
        } catch (KVException* e) {
            KVCaughtException guard(e);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = TempPath();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size != 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
    KVString storagePath = KVString::FromUtf8(path);
    try {
        KVStorage storage;
        if (storage.Open(storagePath, KVFile::modeRead | KVFile::shareDenyNone))
            ReadEveryStream(storage);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    try {
        KVStorage storage;
        if (storage.Open(storagePath, KVFile::modeReadWrite | KVFile::modeNoTruncate | KVFile::shareDenyNone)) {
            KVStreamFile file;
            if (file.OpenStream(&storage, u"FuzzStream", KVFile::modeCreate | KVFile::modeReadWrite)) {
                std::vector<uint8_t> bytes(5000, 0x5A);
                file.Write(bytes.data(), bytes.size());
                file.Close();
            }
            if (storage.GetStreamCount() > 1)
                storage.DeleteStream(storage.GetStreamName(1));
            ReadEveryStream(storage);
            storage.Close();
        }
    } catch (KVException* e) {
        KVCaughtException guard(e);
    }
    return 0;
}
