// KVSharingSnapshot: choosing, drawing, scaling and writing the sharing snapshot.
#include "document/export/KVSharingSnapshot.h"

#include <cstdlib>
#include <new>

#include "assets/product/KVOPresentation.h"
#include "core/file/KVFile.h"
#include "core/object/KVException.h"
#include "document/export/KVExportHost.h"
#include "document/export/KVExportStrings.h"
#include "document/export/KVStopSnapshots.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"

namespace {

// Colour channels only: the PNG is opaque.
std::unique_ptr<KVMemoryDIB> To24Bit(const KVMemoryDIB& picture)
{
    if (!picture.IsValid() || (picture.GetBitCount() != 32 && picture.GetBitCount() != 24))
        return nullptr;
    auto out = std::make_unique<KVMemoryDIB>();
    if (!out->Create(picture.GetWidth(), picture.GetHeight(), 24))
        return nullptr;
    const size_t inBytes = picture.GetBitCount() / 8;
    for (int32_t y = 0; y < picture.GetHeight(); ++y) {
        const uint8_t* in = picture.GetScanLine(y);
        uint8_t* to = out->GetScanLine(y);
        for (int32_t x = 0; x < picture.GetWidth(); ++x, in += inBytes, to += 3) {
            to[0] = in[0];
            to[1] = in[1];
            to[2] = in[2];
        }
    }
    return out;
}

KVPoint StageSize(const KVOPresentation& presentation)
{
    KVPresentationLayout* layout = presentation.GetPresentationLayout();
    const KVPresentationAspect* aspect = layout && layout->GetAspect() ? layout->GetAspect() : presentation.GetOwnAspect();
    return aspect ? aspect->GetSizeInPixels() : KVPresentationAspect().GetSizeInPixels();
}

} // namespace

std::unique_ptr<KVMemoryDIB> KVSharingSnapshot::ScaleKeepingRatio(const KVMemoryDIB& picture, double wideRatio,
                                                                  int32_t wideWidth, int32_t height)
{
    if (!picture.IsValid() || picture.GetWidth() < 1 || picture.GetHeight() < 1)
        return nullptr;
    const double ratio = double(picture.GetWidth()) / double(picture.GetHeight());
    const bool wide = ratio > wideRatio;
    auto scaled = picture.CreateScaledCopy(wide ? wideWidth : 0, wide ? 0 : height, true, true, false, 0,
                                           KVMemoryDIB::kFilterTriangle);
    return scaled ? To24Bit(*scaled) : nullptr;
}

std::unique_ptr<KVMemoryDIB> KVSharingSnapshot::ScaleForSharing(const KVMemoryDIB& picture)
{
    return ScaleKeepingRatio(picture, kWideRatio, kWideWidth, kHeight);
}

std::vector<uint8_t> KVSharingSnapshot::BuildUploadPreview(KVOPresentation& presentation,
                                                           KVPresentationRenderer& player)
{
    KVPresentationPlaybackPoint* root = presentation.GetPlaybackRoot();
    if (!root)
        return {};
    KVPresentationPlaybackPoint* stop = presentation.PlaybackShowsLayoutPoint() || !root->GetNext()
                                            ? root
                                            : root->GetNext();
    std::vector<uint8_t> png;
    try {
        KVMemoryDIB picture;
        const KVPoint stage = StageSize(presentation);
        if (KVStopSnapshots(presentation, player).TakeSnapshot(stop, stage.x, stage.y, picture)) {
            std::unique_ptr<KVMemoryDIB> scaled =
                ScaleKeepingRatio(picture, kPreviewWideRatio, kPreviewWideWidth, kPreviewHeight);
            KVMemoryFile file(0x10000);
            if (scaled && scaled->SaveToMemory(file, u"PNG", false)) {
                const auto length = static_cast<size_t>(file.GetLength());
                uint8_t* bytes = file.Detach();
                png.assign(bytes, bytes + length);
                std::free(bytes);
            }
        }
    } catch (KVException* e) {
        KVCaughtException guard(e);
        png.clear();
    } catch (const std::bad_alloc&) {
        png.clear();
    }
    presentation.FreeSnapshots();
    return png;
}

KVPresentationPlaybackPoint* KVSharingSnapshot::SnapshotStop(const KVOPresentation& presentation)
{
    KVPresentationPlaybackPoint* root = presentation.GetPlaybackRoot();
    if (!root)
        return nullptr;
    return presentation.PlaybackShowsLayoutPoint() ? root : root->GetNext();
}

bool KVSharingSnapshot::Export(KVOPresentation& presentation, KVPresentationRenderer& player, KVExportHost& host,
                               const KVString& path)
{
    KVPresentationPlaybackPoint* stop = SnapshotStop(presentation);
    if (!stop) {
        host.ShowExportError(KVExportStrings::Format(KVExportStrings::kSnapshotNoStop));
        return false;
    }
    const KVPoint stage = StageSize(presentation);
    bool written = false;
    try {
        KVMemoryDIB picture;
        std::unique_ptr<KVMemoryDIB> scaled;
        if (KVStopSnapshots(presentation, player).TakeSnapshot(stop, stage.x, stage.y, picture))
            scaled = ScaleForSharing(picture);
        written = scaled && scaled->SaveToFile(path, u"PNG", false);
    } catch (KVException* e) {
        KVCaughtException guard(e);
    } catch (const std::bad_alloc&) {
    }
    if (!written) {
        host.ShowExportError(KVExportStrings::Format(KVExportStrings::kSnapshotNotWritten, path));
        return false;
    }
    return true;
}
