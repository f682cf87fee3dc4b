// KVStagePrintJob: the pages of a printed tour and the print onto a PDF file.
#include "editor/KVStagePrintJob.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

#include "assets/product/KVOPresentation.h"
#include "document/export/KVStopSnapshots.h"
#include "platform/ui/SurfaceImage.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationRenderer.h"

KVStagePrintJob::KVStagePrintJob(KVOPresentation& presentation, KVPresentationRenderer& renderer)
    : m_presentation(presentation), m_renderer(renderer)
{
}

KVStagePrintJob::~KVStagePrintJob()
{
    End();
}

const KVPresentationAspect* KVStagePrintJob::StageAspect() const
{
    if (KVPresentationLayout* layout = m_presentation.GetPresentationLayout(); layout && layout->GetAspect())
        return layout->GetAspect();
    return m_presentation.GetOwnAspect();
}

KVPoint KVStagePrintJob::Fit(int32_t width, int32_t height) const
{
    const KVPresentationAspect* aspect = StageAspect();
    return aspect ? aspect->FitSize(width, height) : KVPoint(width, height);
}

void KVStagePrintJob::TakeSnapshots()
{
    m_pages.DeleteAll();
    KVStopSnapshots(m_presentation, m_renderer).TakeAllSnapshots(m_pages, KVString(u"%s"));
}

int KVStagePrintJob::Prepare()
{
    TakeSnapshots();
    return GetPageCount();
}

void KVStagePrintJob::Begin(int32_t pageWidth, int32_t pageHeight, int32_t dotsPerInchX, int32_t dotsPerInchY)
{
    m_dotsPerInchX = dotsPerInchX;
    m_dotsPerInchY = dotsPerInchY;
    m_pointScale = dotsPerInchY / 72.0;
    m_renderSize = Fit(std::min(pageWidth, kMaxRenderSide), std::min(pageHeight, kMaxRenderSide));
    {
        const KVRect view = m_renderer.GetViewRect();
        m_renderer.SetViewRect(KVRect(0, 0, m_renderSize.x, m_renderSize.y));
        m_renderer.RedrawAll();
        TakeSnapshots();
        m_renderer.SetViewRect(view);
        m_renderer.RedrawAll();
    }
    const KVPoint fitted = Fit(pageWidth, pageHeight);
    const int32_t x = (pageWidth - fitted.x) / 2;
    const int32_t y = (pageHeight - fitted.y) / 2;
    m_pageRect = KVRect(x, y, x + fitted.x, y + fitted.y);
}

bool KVStagePrintJob::PrintPage(int page, QPainter& painter, bool preview) const
{
    if (page < 1 || page > GetPageCount())
        return false;
    auto it = m_pages.GetPoints().begin();
    std::advance(it, page - 1);
    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    KVPresentationPlaybackPoint* stop = root ? root->FindById((*it)->m_stopId) : nullptr;
    if (!stop)
        return false;
    const QImage picture = kvp::CopySurface(stop->GetSnapshot());
    if (picture.isNull())
        return false;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, preview);
    painter.drawImage(QRect(m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height()), picture);
    painter.restore();
    return true;
}

void KVStagePrintJob::End()
{
    if (m_pages.GetCount() == 0)
        return;
    m_pages.DeleteAll();
    m_presentation.FreeSnapshots();
}

bool KVStagePrintJob::PrintToPdf(KVOPresentation& presentation, KVPresentationRenderer& renderer,
                                 const QString& path, int dotsPerInch, double pageWidthPoints,
                                 double pageHeightPoints)
{
    KVStagePrintJob job(presentation, renderer);
    if (job.Prepare() == 0)
        return false;
    // The file appears only once every page is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(dotsPerInch);
    writer.setPageSize(QPageSize(QSizeF(pageWidthPoints, pageHeightPoints), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    job.Begin(writer.width(), writer.height(), writer.logicalDpiX(), writer.logicalDpiY());
    for (int page = 1; page <= job.GetPageCount(); ++page) {
        if (page > 1 && !writer.newPage())
            return false;
        job.PrintPage(page, painter);
    }
    return painter.end() && file.commit();
}
