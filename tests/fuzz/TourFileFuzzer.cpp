// Fuzzes the start page's tour-file reader: the input becomes the snapshot, theme record, older
// theme record and preview streams of a tour file (each prefixed by a 16-bit length), or with an
// odd first byte the whole file; the details and the stored preview are then read from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/file/KVStorage.h"
#include "core/file/KVStreamFile.h"
#include "core/object/KVException.h"
#include "document/model/KVDocumentStreams.h"
#include "document/model/KVTourFileInfo.h"
#include "document/model/KVTourPreview.h"
#include "presentation/RegisterPresentationClasses.h"

namespace {

const std::string& TempPath()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/ow-fuzz-tour-file-XXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return pattern;
    }();
    return path;
}

bool WriteStreams(const std::string& path, const uint8_t* data, size_t size)
{
    namespace S = KVDocumentStreams;
    KVStorage storage;
    if (!storage.Open(KVString::FromUtf8(path), KVFile::modeCreate | KVFile::modeReadWrite))
        return false;
    const char16_t* names[] = {S::kPreviewSnapshot, S::kPresentationTheme, S::kThemeInfo, S::kPreviewPresentation};
    for (const char16_t* name : names) {
        if (size < 2)
            break;
        size_t length = static_cast<size_t>(data[0] | (data[1] << 8));
        data += 2;
        size -= 2;
        // A length of 0xFFFF leaves the stream out.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterCoreClasses();
        RegisterModelClasses();
        return true;
    }();
    (void)registered;
    const std::string& path = TempPath();
    if (size > 0 && (data[0] & 1)) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            std::abort();
        std::fwrite(data + 1, 1, size - 1, out);
        std::fclose(out);
    } else {
        try {
            if (!WriteStreams(path, size ? data + 1 : data, size ? size - 1 : 0))
                return 0;
        } catch (KVException* e) {
            KVCaughtException guard(e);
            return 0;
        }
    }
    const KVString file = KVString::FromUtf8(path);
    KVTourFileInfo info;
    if (info.Read(file) == KVTourFileInfo::Result::kRead)
        (void)info.GetVersionText();
    KVTourPreview preview;
    preview.Load(file);
    return 0;
}
