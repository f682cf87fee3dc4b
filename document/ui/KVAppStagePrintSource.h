// What the tour's tab view prints: the printable stops of the stage, one a page. Also the print
// preview command of the tour document.
#pragma once

#include <memory>

#include "app/KVAppPrintPreviewView.h"

class KVAppThemeDoc;
class KVOPresentation;
class KVPresentationRenderer;
class KVStagePrintJob;

class KVAppStagePrintSource : public KVAppPrintSource {
public:
    static constexpr uint32_t kPrintPreview = 57609;

    KVAppStagePrintSource(KVOPresentation& presentation, KVPresentationRenderer& renderer);
    ~KVAppStagePrintSource() override;

    int BeginPrinting(QPrinter& printer) override;
    void PrintPage(int page, QPainter& painter, bool preview) override;
    void EndPrinting() override;

    // Print Preview on the tour document: the stage's pages in the tour's frame.
    static void RegisterCommands(KVAppThemeDoc& document);
    static bool StartPreview(KVAppThemeDoc& document);

private:
    KVOPresentation& m_presentation;
    KVPresentationRenderer& m_renderer;
    std::unique_ptr<KVStagePrintJob> m_job;
};
