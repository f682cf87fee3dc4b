// The path sets of the rasterizer benchmark: synthetic curved paths, and the filled outlines of
// the shapes in the conformance movies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvbench {

inline constexpr int kRasterWidth = 1024;
inline constexpr int kRasterHeight = 768;

// One quadratic piece in pixels (a straight piece has its control point halfway).
struct Segment {
    double x0, y0, cx, cy, x1, y1;
};
// A closed outline and its colour.
struct Path {
    std::vector<Segment> segments;
    uint8_t r, g, b, a;
};
struct PathSet {
    std::string name;
    std::vector<Path> paths;
};

// Closed paths of quadratic curves around random centres; `size` is the radius in pixels.
std::vector<Path> MakeCurvedPaths(int count, double size, uint32_t seed);

// The outlines of every fill of every shape in the movies <folder>/*/test.swf, at their own
// coordinates (pixels), chained edge to edge into closed contours. Empty when the folder is absent.
std::vector<Path> LoadMoviePaths(const std::string& folder, int* movieCount = nullptr, int* shapeCount = nullptr);

} // namespace kvbench
