// A two-square stage shared by the redraw tests: building it, reading its pixels, and a whole redraw to compare with.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "tests/engine/player/PlayerTestSupport.h"

namespace kvtest {

inline std::vector<uint8_t> Pixels(KVMemoryDIB& output)
{
    return std::vector<uint8_t>(output.GetBits(), output.GetBits() + output.GetImageSize());
}

inline uint8_t* PixelPtr(KVMemoryDIB& output, int32_t x, int32_t y)
{
    return output.GetPixelPtr32((output.GetHeight() - 1 - y) << 16, x << 16);
}

// 40 × 30 px stage: a red 6 px square at (1, 1) px (depth 1) and a blue one at (30, 20) px (depth 2).
inline void BuildCorners(TestMovie& movie)
{
    movie.NewSquare(1, 120, 0xFF0000FF);
    movie.NewSquare(2, 120, 0x0000FFFF);
    TestMovie::Place(movie.root, 0, 1, 1, "", 20, 20);
    TestMovie::Place(movie.root, 0, 2, 2, "", 600, 400);
}

// The corners movie loaded into host and its first frame run (not drawn yet).
inline void LoadCorners(TestMovie& movie, RecordingPlayer& host)
{
    BuildCorners(movie);
    host.Load(movie);
    host.Frames(1);
}

// The corners movie loaded into host and drawn whole; answers the stage's pixels.
inline KVMemoryDIB& ShowCorners(TestMovie& movie, RecordingPlayer& host)
{
    LoadCorners(movie, host);
    host.player.RedrawAll();
    return host.player.GetRasterizer().GetOutput();
}

inline KVRenderActionDisplayObject* AtDepth(RecordingPlayer& host, int32_t swfDepth)
{
    KVRenderActionMovieClip* root = host.player.GetLevelClip(0);
    return root ? root->GetChildren().FindDepth(KVRenderActionDisplayObject::FromPlacementDepth(swfDepth)) : nullptr;
}

// The pixels of a fresh corners stage with the blue square at blueMatrix, drawn whole.
inline std::vector<uint8_t> CornersRedrawnWhole(const KVRenderMatrix& blueMatrix)
{
    TestMovie fresh(1);
    RecordingPlayer full;
    LoadCorners(fresh, full);
    AtDepth(full, 2)->SetMatrix(blueMatrix);
    full.player.RedrawAll();
    return Pixels(full.player.GetRasterizer().GetOutput());
}

} // namespace kvtest
