// The tour file the tour-file fuzzers read, made from their input.
#include "tests/fuzz/FuzzTourFile.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"

namespace {

bool WriteStreams(const std::string& path, const uint8_t* data, size_t size,
                  std::initializer_list<const char16_t*> streams)
{
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(path), KVFile::modeCreate | KVFile::modeReadWrite))
        return false;
    for (const char16_t* name : streams) {
        if (size < 2)
            break;
        size_t length = static_cast<size_t>(data[0] | (data[1] << 8));
        data += 2;
        size -= 2;
        if (length == 0xFFFF)
            continue;
        if (length > size)
            length = size;
        KVStreamFile stream;
        if (stream.OpenStream(&storage, KVString(name), KVFile::modeCreate | KVFile::modeReadWrite)) {
            if (length)
                stream.Write(data, length);
            stream.Close();
        }
        data += length;
        size -= length;
    }
    storage.Close();
    return true;
}

} // namespace

const std::string& FuzzTempPath(const char* name)
{
    static const FuzzTempFile file(name);
    return file.GetPath();
}

bool WriteFuzzTourFile(const std::string& path, const uint8_t* data, size_t size,
                       std::initializer_list<const char16_t*> streams)
{
    if (size > 0 && (data[0] & 1)) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            std::abort();
        std::fwrite(data + 1, 1, size - 1, out);
        std::fclose(out);
        return true;
    }
    try {
        return WriteStreams(path, size ? data + 1 : data, size ? size - 1 : 0, streams);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        return false;
    }
}
