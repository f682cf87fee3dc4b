// Printing a tour of the sample theme from the stage: the pages' geometry on a large printer and
// a print onto a PDF file with one page per printable stop.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "editor/KVStagePrintJob.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "tests/editor/StageTestSupport.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int found = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++found;
    return found;
}

class StagePrintTest : public StageTest {
protected:
    KVPresentationAspect* Aspect()
    {
        if (KVPresentationLayout* layout = Tour().GetPresentationLayout(); layout && layout->GetAspect())
            return layout->GetAspect();
        return Tour().GetOwnAspect();
    }
};

TEST_F(StagePrintTest, PagesAreRenderedCappedAndPrintedFittedAndCentred)
{
    KVPresentationAspect* aspect = Aspect();
    ASSERT_NE(aspect, nullptr);
    {
        KVUndoSuppressor quiet;
        aspect->SetSizeInPixels(800, 600);
    }
    KVStagePrintJob job(Tour(), *m_document->GetRenderer());
    const int pages = job.Prepare();
    EXPECT_GE(pages, 2) << "both stops of the fixture print";
    // A 600 dpi printer with a printable area of 4800 x 6600 pixels.
    job.Begin(4800, 6600, 600, 600);
    EXPECT_EQ(job.GetRenderSize(), KVPoint(3200, 2400));
    EXPECT_EQ(job.GetPageRect(), KVRect(0, 1500, 4800, 5100));
    EXPECT_DOUBLE_EQ(job.GetPointScale(), 600 / 72.0);
    EXPECT_EQ(job.GetPageCount(), pages);
    job.End();
    EXPECT_EQ(job.GetPageCount(), 0);
}

TEST_F(StagePrintTest, PrintsOnePdfPagePerPrintableStop)
{
    KVStagePrintJob counting(Tour(), *m_document->GetRenderer());
    const int pages = counting.Prepare();
    counting.End();
    ASSERT_GT(pages, 0);

    TempDir dir;
    const QString path = QString::fromStdString((dir.Path() / "tour.pdf").string());
    ASSERT_TRUE(KVStagePrintJob::PrintToPdf(Tour(), *m_document->GetRenderer(), path, 72, 612, 792));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int found = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
        ++found;
    EXPECT_EQ(found, pages);
    EXPECT_NE(ActorClip(m_title), nullptr) << "the stage shows its stop again";
}

TEST_F(StagePrintTest, ThePrintCommandsPrintEveryStopOrTheRangeAsked)
{
    KVStagePrintJob counting(Tour(), *m_document->GetRenderer());
    const int pages = counting.Prepare();
    counting.End();
    ASSERT_GE(pages, 2);

    TempDir dir;
    QPrinter& printer = View().GetPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString all = QString::fromStdString((dir.Path() / "all.pdf").string());
    printer.setOutputFileName(all);
    printer.setFromTo(2, 2);
    // Quick Print prints every stop, whatever range was asked before.
    ASSERT_TRUE(View().RouteCommand(57608));
    EXPECT_EQ(PdfPages(all), pages);
    EXPECT_NE(ActorClip(m_title), nullptr) << "the stage shows its stop again";

    const QString range = QString::fromStdString((dir.Path() / "range.pdf").string());
    printer.setOutputFileName(range);
    printer.setFromTo(2, pages + 5);
    EXPECT_EQ(View().PrintTour(printer, false), pages - 1) << "a range past the end stops at the last stop";
    EXPECT_EQ(PdfPages(range), pages - 1);
}

} // namespace
} // namespace kvtest
