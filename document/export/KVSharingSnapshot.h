// The small picture of a tour for a social-network page, exported as a PNG file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"

class KVExportHost;
class KVOPresentation;
class KVPresentationPlaybackPoint;
class KVPresentationRenderer;

class KVSharingSnapshot {
public:
    static constexpr int32_t kWideWidth = 111;   // pictures wider than 1.5 : 1
    static constexpr int32_t kHeight = 74;       // every other picture
    static constexpr double kWideRatio = 1.5;
    // The upload's preview picture.
    static constexpr int32_t kPreviewWideWidth = 300;  // pictures wider than 2.5 : 1
    static constexpr int32_t kPreviewHeight = 150;
    static constexpr double kPreviewWideRatio = 2.5;

    // A 24-bit copy scaled with its ratio kept: to `wideWidth` wide when the picture is wider than
    // `wideRatio`, else to `height` high; null when it cannot be made.
    static std::unique_ptr<KVMemoryDIB> ScaleKeepingRatio(const KVMemoryDIB& picture, double wideRatio,
                                                          int32_t wideWidth, int32_t height);

    // A 24-bit copy of the picture scaled with its ratio kept; null when it cannot be made.
    static std::unique_ptr<KVMemoryDIB> ScaleForSharing(const KVMemoryDIB& picture);

    // The upload's preview: the root stop when the root layout shows its own stop (or has no next
    // stop), else the stop after it, drawn at the stage size, scaled and encoded as PNG; the
    // presentation's snapshots are dropped afterwards. Empty when no picture could be made.
    static std::vector<uint8_t> BuildUploadPreview(KVOPresentation& presentation, KVPresentationRenderer& player);

    // The stop the snapshot shows: the root stop when the root layout shows its own stop, else
    // the stop after it; null when there is none.
    static KVPresentationPlaybackPoint* SnapshotStop(const KVOPresentation& presentation);

    // Draws that stop at the stage size, scales it and writes it to the path as PNG through a
    // temporary file. Every reason for writing nothing is shown to the user; true when written.
    static bool Export(KVOPresentation& presentation, KVPresentationRenderer& player, KVExportHost& host,
                       const KVString& path);
};
