// The stage view's print commands: print setup, print with the print dialog and quick print on the
// printer last chosen; one page per printable stop. The preview shows in the tour's frame.
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStagePrintJob.h"
#include "platform/ui/Cursors.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

constexpr uint32_t kPrintSetup = 57606;
constexpr uint32_t kPrint = 57607;
constexpr uint32_t kQuickPrint = 57608;

} // namespace

QPrinter& KVAppThemeSampleView::GetPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

int KVAppThemeSampleView::PrintTour(QPrinter& printer, bool preview)
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!presentation || !renderer)
        return 0;
    kvp::WaitCursor wait;
    KVStagePrintJob job(*presentation, *renderer);
    const int count = job.Prepare();
    if (count == 0)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        job.End();
        return 0;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    job.Begin(page.width(), page.height(), printer.logicalDpiX(), printer.logicalDpiY());
    // A range the dialog gave (0 when none) limits the pages.
    const int first = printer.fromPage() > 0 ? std::max(printer.fromPage(), 1) : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
    int printed = 0;
    for (int number = first; number <= last; ++number) {
        if (printed > 0 && !printer.newPage())
            break;
        job.PrintPage(number, painter, preview);
        ++printed;
    }
    painter.end();
    job.End();
    // The stage and the panes take their thumbnails again.
    RefreshStage(false);
    return printed;
}

void KVAppThemeSampleView::OnFilePrint(bool withDialog)
{
    QPrinter& printer = GetPrinter();
    if (withDialog) {
        KVOPresentation* presentation = GetPresentation();
        KVPresentationRenderer* renderer = GetRenderer();
        if (!presentation || !renderer)
            return;
        int count = 0;
        {
            KVStagePrintJob counting(*presentation, *renderer);
            count = counting.Prepare();
            counting.End();
        }
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, std::max(count, 1));
        dialog.setFromTo(1, std::max(count, 1));
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    PrintTour(printer, false);
}

void KVAppThemeSampleView::RegisterPrintCommands()
{
    OnCommand(kPrintSetup, [this](uint32_t) {
        QPageSetupDialog dialog(&GetPrinter(), this);
        dialog.exec();
    });
    OnCommand(kPrint, [this](uint32_t) { OnFilePrint(true); });
    OnCommand(kQuickPrint, [this](uint32_t) { OnFilePrint(false); });
}
