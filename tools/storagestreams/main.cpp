// storagestreams: lists the named streams of a storage file (tours, themes) with their lengths and
// CRC-32s, or writes one stream's bytes to a file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"
#include "core/object/KVObject.h"

namespace kvtools {
namespace {

constexpr const char* kUsage =
    "usage: storagestreams FILE                  prints NAME<TAB>LENGTH<TAB>CRC32 per stream\n"
    "       storagestreams FILE STREAM OUT       writes that stream's bytes to OUT\n";

bool ReadStream(KVStorage& storage, const KVString& name, std::vector<uint8_t>& bytes)
{
    KVStreamFile part;
    if (!part.OpenStream(&storage, name, KVFile::modeRead))
        return false;
    bytes.resize(static_cast<size_t>(part.GetLength()));
    const size_t got = bytes.empty() ? 0 : part.Read(bytes.data(), bytes.size());
    part.Close();
    return got == bytes.size();
}

int Run(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::cerr << kUsage;
        return 2;
    }
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(argv[1]), KVFile::modeRead | KVFile::shareDenyWrite)) {
        std::cerr << "storagestreams: cannot open " << argv[1] << " as a storage file\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (argc == 4) {
        const KVString name = KVString::FromUtf8(argv[2]);
        if (!storage.HasStream(name) || !ReadStream(storage, name, bytes)) {
            std::cerr << "storagestreams: no readable stream " << argv[2] << "\n";
            return 1;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out.good() ? 0 : 1;
    }
    for (int i = 0; i < storage.GetStreamCount(); ++i) {
        const KVString name = storage.GetStreamName(i);
        if (!ReadStream(storage, name, bytes)) {
            std::cerr << "storagestreams: stream " << name.ToUtf8() << " is unreadable\n";
            return 1;
        }
        const auto crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
        std::printf("%s\t%zu\t%08lx\n", name.ToUtf8().c_str(), bytes.size(), static_cast<unsigned long>(crc));
    }
    return 0;
}

} // namespace
} // namespace kvtools

int main(int argc, char** argv)
{
    RegisterCoreClasses();
    try {
        return kvtools::Run(argc, argv);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        std::cerr << "storagestreams: the storage file is damaged\n";
        return 1;
    }
}
