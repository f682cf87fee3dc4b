// KVSharingSnapshot: choosing, drawing, scaling and writing the sharing snapshot.
#include "document/export/KVSharingSnapshot.h"

#include <new>

#include "assets/product/KVOPresentation.h"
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

} // namespace

std::unique_ptr<KVMemoryDIB> KVSharingSnapshot::ScaleForSharing(const KVMemoryDIB& picture)
{
    if (!picture.IsValid() || picture.GetWidth() < 1 || picture.GetHeight() < 1)
        return nullptr;
    const double ratio = double(picture.GetWidth()) / double(picture.GetHeight());
    const bool wide = ratio > kWideRatio;
    auto scaled = picture.CreateScaledCopy(wide ? kWideWidth : 0, wide ? 0 : kHeight, true, true, false, 0,
                                           KVMemoryDIB::kFilterTriangle);
    return scaled ? To24Bit(*scaled) : nullptr;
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
    KVPresentationLayout* layout = presentation.GetPresentationLayout();
    const KVPresentationAspect* aspect = layout && layout->GetAspect() ? layout->GetAspect() : presentation.GetOwnAspect();
    const KVPoint stage = aspect ? aspect->GetSizeInPixels() : KVPresentationAspect().GetSizeInPixels();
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
