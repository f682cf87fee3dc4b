// The small picture of a tour for a social-network page, exported as a PNG file.
#pragma once

#include <cstdint>
#include <memory>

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

    // A 24-bit copy of the picture scaled with its ratio kept; null when it cannot be made.
    static std::unique_ptr<KVMemoryDIB> ScaleForSharing(const KVMemoryDIB& picture);

    // The stop the snapshot shows: the root stop when the root layout shows its own stop, else
    // the stop after it; null when there is none.
    static KVPresentationPlaybackPoint* SnapshotStop(const KVOPresentation& presentation);

    // Draws that stop at the stage size, scales it and writes it to the path as PNG through a
    // temporary file. Every reason for writing nothing is shown to the user; true when written.
    static bool Export(KVOPresentation& presentation, KVPresentationRenderer& player, KVExportHost& host,
                       const KVString& path);
};
