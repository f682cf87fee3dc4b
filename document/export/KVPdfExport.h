// The PDF export: every print stop drawn at three times the stage size, one JPEG page each.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixels/KVImageLibrary.h"
#include "core/string/KVString.h"
#include "document/export/KVPdfPageLayout.h"

class KVAppSettings;
class KVExportHost;
class KVOPresentation;
class KVPresentationRenderer;

struct KVImageChainFree {
    void operator()(KVLibraryImage* image) const { FreeImageChain(image); }
};
// The head of an image list of the image library; freeing it frees the whole list.
using KVImageChain = std::unique_ptr<KVLibraryImage, KVImageChainFree>;

class KVPdfExport {
public:
    // The JPEG quality of the upload's print PDF.
    static constexpr uint32_t kPrintQuality = 50;

    KVPdfExport(KVOPresentation& presentation, KVPresentationRenderer& player, KVExportHost& host);

    // The document title the file's metadata carries.
    void SetTitle(const KVString& title) { m_title = title; }

    // One image per print stop in print order, drawn at the layout's render size; the player's
    // view comes back afterwards. Null when there is no stop, or when a page could not be made
    // (`failed` tells which).
    KVImageChain BuildPages(KVPdfPageLayout& layout, bool* failed = nullptr);

    // Builds the pages and writes them to the path (through a temporary file) at the quality.
    // Every reason for writing nothing is shown to the user; true only when the file was written.
    bool WritePdf(const KVString& path, uint32_t quality);

    // The pages as the bytes of a PDF file, for the upload; empty when none could be made.
    std::vector<uint8_t> BuildPdfBytes(uint32_t quality);

    // The "PDF Quality" setting (default 100), kept within the JPEG range 1 to 100.
    static uint32_t ReadQuality(const KVAppSettings& settings);
    // The quality slider's position becomes the setting.
    static void WriteQuality(KVAppSettings& settings, int32_t position);

private:
    KVOPresentation& m_presentation;
    KVPresentationRenderer& m_player;
    KVExportHost& m_host;
    KVString m_title;
};
