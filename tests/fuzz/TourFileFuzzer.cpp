// Fuzzes the start page's tour-file reader: the input becomes the snapshot, theme record, older
// theme record and preview streams of a tour file (each prefixed by a 16-bit length), or with an
// odd first byte the whole file; the details and the stored preview are then read from it.
#include <cstddef>
#include <cstdint>

#include "document/model/KVDocumentStreams.h"
#include "document/model/KVTourFileInfo.h"
#include "document/model/KVTourPreview.h"
#include "presentation/RegisterPresentationClasses.h"
#include "tests/fuzz/FuzzTourFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterCoreClasses();
        RegisterModelClasses();
        return true;
    }();
    (void)registered;
    namespace S = KVDocumentStreams;
    const std::string& path = FuzzTempPath("tour-file");
    if (!WriteFuzzTourFile(path, data, size,
                           {S::kPreviewSnapshot, S::kPresentationTheme, S::kThemeInfo, S::kPreviewPresentation}))
        return 0;
    const KVString file = KVString::FromUtf8(path);
    KVTourFileInfo info;
    if (info.Read(file) == KVTourFileInfo::Result::kRead)
        (void)info.GetVersionText();
    KVTourPreview preview;
    preview.Load(file);
    return 0;
}
