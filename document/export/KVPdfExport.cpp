// KVPdfExport: the pages of the PDF file, the file itself and the quality setting.
#include "document/export/KVPdfExport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <unistd.h>

#include "assets/product/KVOPresentation.h"
#include "core/object/KVException.h"
#include "document/export/KVExportHost.h"
#include "document/export/KVExportStrings.h"
#include "document/export/KVStopSnapshots.h"
#include "document/settings/KVAppSettings.h"
#include "document/settings/KVSettingNames.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

const KVPresentationAspect& StageAspect(const KVOPresentation& presentation)
{
    static const KVPresentationAspect fallback;
    if (KVPresentationLayout* layout = presentation.GetPresentationLayout(); layout && layout->GetAspect())
        return *layout->GetAspect();
    return presentation.GetOwnAspect() ? *presentation.GetOwnAspect() : fallback;
}

// Gives the player its view back however the pages end.
class ViewKept {
public:
    explicit ViewKept(KVPresentationRenderer& player) : m_player(player), m_view(player.GetViewRect()) {}
    ~ViewKept()
    {
        m_player.SetViewRect(m_view);
        m_player.RedrawAll();
    }
    ViewKept(const ViewKept&) = delete;
    ViewKept& operator=(const ViewKept&) = delete;

private:
    KVPresentationRenderer& m_player;
    KVRect m_view;
};

// Hides the progress display however the export ends.
class ProgressShown {
public:
    explicit ProgressShown(KVExportHost& host) : m_host(host) { m_host.ShowProgress(true, true); }
    ~ProgressShown() { m_host.ShowProgress(false, false); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

private:
    KVExportHost& m_host;
};

} // namespace

KVPdfExport::KVPdfExport(KVOPresentation& presentation, KVPresentationRenderer& player, KVExportHost& host)
    : m_presentation(presentation), m_player(player), m_host(host)
{
}

KVImageChain KVPdfExport::BuildPages(KVPdfPageLayout& layout, bool* failed)
{
    if (failed)
        *failed = false;
    layout = KVPdfPageLayout::ForAspect(StageAspect(m_presentation));
    if (layout.renderWidth < 1 || layout.renderHeight < 1) {
        if (failed)
            *failed = true;
        return nullptr;
    }

    KVPresentationOrderPointList points;
    {
        ViewKept kept(m_player);
        m_player.SetViewRect(KVRect(0, 0, layout.renderWidth, layout.renderHeight));
        m_player.RedrawAll();
        m_host.SetProgressText(u"Generating PDF Pages...");
        KVStopSnapshots(m_presentation, m_player).TakeAllSnapshots(points, KVString());
    }

    KVPresentationPlaybackPoint* root = m_presentation.GetPlaybackRoot();
    KVImageChain pages;
    int number = 1;
    bool complete = true;
    for (const auto& point : points.GetPoints()) {
        KVString text;
        text.Format(u"Building PDF Page: %d", number++);
        m_host.SetProgressText(text);
        KVPresentationPlaybackPoint* stop = root ? root->FindById(point->m_stopId) : nullptr;
        KVLibraryImage* image = stop ? stop->GetSnapshot().CreateImage(false, false) : nullptr;
        // The full-size picture is not needed once the page holds it.
        if (stop)
            stop->GetSnapshot().Destroy();
        if (!image) {
            complete = false;
            continue;
        }
        if (!pages)
            pages.reset(image);
        else
            AppendImageToList(pages.get(), image);
    }
    // The stops that print no page let go of their full-size pictures too.
    m_presentation.FreeSnapshots();
    if (!complete) {
        // A file with pages missing is no export; nothing is kept.
        if (failed)
            *failed = true;
        return nullptr;
    }
    if (pages)
        m_host.SetProgressText(u"Saving PDF File...");
    return pages;
}

bool KVPdfExport::WritePdf(const KVString& path, uint32_t quality)
{
    ProgressShown progress(m_host);
    KVPdfPageLayout layout;
    bool failed = false;
    KVImageChain pages;
    try {
        pages = BuildPages(layout, &failed);
    } catch (KVException* e) {
        KVCaughtException guard(e);
        failed = true;
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (!pages) {
        m_host.ShowExportError(KVExportStrings::Format(failed ? KVExportStrings::kPdfPagesFailed
                                                              : KVExportStrings::kPdfNoStops,
                                                       path));
        return false;
    }
    const bool written = WriteImageList(path, pages.get(), static_cast<uint32_t>(layout.pageWidth),
                                        static_cast<uint32_t>(layout.pageHeight), quality, u"PDF", m_title);
    if (!written)
        m_host.ShowExportError(KVExportStrings::Format(KVExportStrings::kPdfNotWritten, path));
    return written;
}

std::vector<uint8_t> KVPdfExport::BuildPdfBytes(uint32_t quality)
{
    KVPdfPageLayout layout;
    KVImageChain pages;
    try {
        pages = BuildPages(layout);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    } catch (const std::bad_alloc&) {
    }
    if (!pages)
        return {};
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string name = (folder / "pdfXXXXXX").string();
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return {};
    ::close(descriptor);
    std::vector<uint8_t> bytes;
    if (WriteImageList(KVString::FromUtf8(name), pages.get(), static_cast<uint32_t>(layout.pageWidth),
                       static_cast<uint32_t>(layout.pageHeight), quality, u"PDF", m_title)) {
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            bytes.clear();
    }
    std::filesystem::remove(name, error);
    return bytes;
}

uint32_t KVPdfExport::ReadQuality(const KVAppSettings& settings)
{
    const uint32_t stored = settings.GetSettingsInt(KVSettingNames::kPdfQuality, KVSettingNames::kPdfQualityDefault);
    return std::clamp<uint32_t>(stored, 1, 100);
}

void KVPdfExport::WriteQuality(KVAppSettings& settings, int32_t position)
{
    settings.WriteSettingsInt(KVSettingNames::kPdfQuality, static_cast<uint32_t>(std::clamp(position, 1, 100)));
}
