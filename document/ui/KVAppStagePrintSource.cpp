// The stage's pages for printing and the print preview command.
#include "document/ui/KVAppStagePrintSource.h"

#include <QPrinter>

#include "assets/product/KVOPresentation.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStagePrintJob.h"
#include "presentation/player/KVPresentationRenderer.h"

KVAppStagePrintSource::KVAppStagePrintSource(KVOPresentation& presentation, KVPresentationRenderer& renderer)
    : m_presentation(presentation), m_renderer(renderer)
{
}

KVAppStagePrintSource::~KVAppStagePrintSource()
{
    EndPrinting();
}

int KVAppStagePrintSource::BeginPrinting(QPrinter& printer)
{
    EndPrinting();
    m_job = std::make_unique<KVStagePrintJob>(m_presentation, m_renderer);
    const int pages = m_job->Prepare();
    if (pages > 0)
        m_job->Begin(printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY());
    return pages;
}

void KVAppStagePrintSource::PrintPage(int page, QPainter& painter, bool preview)
{
    if (m_job)
        m_job->PrintPage(page, painter, preview);
}

void KVAppStagePrintSource::EndPrinting()
{
    if (m_job) {
        m_job->End();
        m_job.reset();
    }
}

bool KVAppStagePrintSource::StartPreview(KVAppThemeDoc& document)
{
    KVAppThemeFrame* frame = document.GetFrame();
    KVAppThemeSampleView* stage = document.GetStageView();
    KVOPresentation* presentation = document.GetDocument().GetPresentation();
    KVPresentationRenderer* renderer = document.GetDocument().GetRenderer();
    if (!frame)
        return false;
    std::unique_ptr<KVAppPrintSource> source;
    if (stage && presentation && renderer)
        source = std::make_unique<KVAppStagePrintSource>(*presentation, *renderer);
    return KVAppPrintPreviewView::StartPrintPreview(*frame, std::move(source));
}

void KVAppStagePrintSource::RegisterCommands(KVAppThemeDoc& document)
{
    document.OnCommand(kPrintPreview, [&document](uint32_t) { StartPreview(document); });
    document.OnUpdate(kPrintPreview, [&document](kvp::CommandUI& state) {
        const KVAppThemeSampleView* stage = document.GetStageView();
        state.Enable(stage && stage->OnUpdateFilePrint());
    });
}
