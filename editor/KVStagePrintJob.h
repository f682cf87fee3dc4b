// Printing a tour from the stage: one page per printable stop, each stop's snapshot rendered at
// the printer's size (at most 3200 pixels a side) and drawn fitted to the stage's aspect and
// centred on the page.
#pragma once

#include <cstdint>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "presentation/model/KVPresentationState.h"

class KVOPresentation;
class KVPresentationAspect;
class KVPresentationRenderer;
class QPainter;
class QString;

class KVStagePrintJob {
public:
    static constexpr int32_t kMaxRenderSide = 3200;

    KVStagePrintJob(KVOPresentation& presentation, KVPresentationRenderer& renderer);
    ~KVStagePrintJob();
    KVStagePrintJob(const KVStagePrintJob&) = delete;
    KVStagePrintJob& operator=(const KVStagePrintJob&) = delete;

    // Collects the printable stops with their snapshots; the page count.
    int Prepare();
    // The printer's printable area in device pixels and its resolution: the snapshots are taken
    // again at the render size and every page gets the fitted, centred rectangle.
    void Begin(int32_t pageWidth, int32_t pageHeight, int32_t dotsPerInchX, int32_t dotsPerInchY);
    // Draws the page (from 1); false (an empty page) beyond the list. Preview scales smoothly.
    bool PrintPage(int page, QPainter& painter, bool preview = false) const;
    // Forgets the pages and frees every stop's snapshot.
    void End();

    int GetPageCount() const { return m_pages.GetCount(); }
    KVPoint GetRenderSize() const { return m_renderSize; }
    KVRect GetPageRect() const { return m_pageRect; }
    double GetPointScale() const { return m_pointScale; }

    // The whole job onto a PDF file at the resolution, pages of the size in points (1/72 inch);
    // false when there was nothing to print or the file could not be written.
    static bool PrintToPdf(KVOPresentation& presentation, KVPresentationRenderer& renderer, const QString& path,
                           int dotsPerInch, double pageWidthPoints, double pageHeightPoints);

private:
    const KVPresentationAspect* StageAspect() const;
    KVPoint Fit(int32_t width, int32_t height) const;
    void TakeSnapshots();

    KVOPresentation& m_presentation;
    KVPresentationRenderer& m_renderer;
    KVPresentationOrderPointList m_pages;
    KVPoint m_renderSize;
    KVRect m_pageRect;
    int32_t m_dotsPerInchX = 0;
    int32_t m_dotsPerInchY = 0;
    double m_pointScale = 0;
};
