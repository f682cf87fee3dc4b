// Fuzzes the tour reader: the input becomes the streams of a tour file (version, theme reference,
// tour media, presentation and their auto-save copies, each prefixed by a 16-bit length), or with
// an odd first byte the whole file, which a document then opens without windows.
#include <cstddef>
#include <cstdint>

#include "document/model/KVDocumentStreams.h"
#include "document/model/KVPresentationDocument.h"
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
    const std::string& path = FuzzTempPath("document");
    if (!WriteFuzzTourFile(path, data, size,
                           {S::kVersion, S::kPresentationTheme, S::kPresentationAsset, S::kPresentation,
                            S::kAutoSaveVersion, S::kAutoSavePresentationAsset, S::kAutoSavePresentation}))
        return 0;
    // Without a host every question is answered "No": the saved streams are read. Messages
    // come out empty without the program's string table, which is all the reader needs.
    KVPresentationDocument document;
    document.OpenDocument(KVString::FromUtf8(path));
    return 0;
}
