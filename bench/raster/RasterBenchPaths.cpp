// The benchmark's path sets: random curved outlines, and the shapes of the conformance movies.
#include "bench/raster/RasterBenchPaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <utility>

#include "core/undo/KVRef.h"
#include "player/shape/KVFillStyle.h"
#include "player/shape/KVRenderMorphDef.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "tests/support/FileBytes.h"

namespace kvbench {

std::vector<Path> MakeCurvedPaths(int count, double size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Path> paths;
    for (int i = 0; i < count; ++i) {
        Path p;
        p.r = static_cast<uint8_t>(random());
        p.g = static_cast<uint8_t>(random());
        p.b = static_cast<uint8_t>(random());
        p.a = static_cast<uint8_t>(128 + random() % 128);
        const double cx = unit(random) * kRasterWidth, cy = unit(random) * kRasterHeight;
        const int n = 6 + static_cast<int>(random() % 6);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k < 2 * n; ++k) {
            const double angle = 2 * M_PI * k / (2 * n);
            const double radius = size * (0.4 + 0.6 * unit(random));
            pts.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        for (int k = 0; k < n; ++k) {
            const auto& a = pts[static_cast<size_t>(2 * k)];
            const auto& c = pts[static_cast<size_t>(2 * k + 1)];
            const auto& b = pts[static_cast<size_t>((2 * k + 2) % (2 * n))];
            p.segments.push_back({a.first, a.second, c.first, c.second, b.first, b.second});
        }
        paths.push_back(std::move(p));
    }
    return paths;
}

namespace {

struct DirectedEdge {
    KVPoint start, control, end;
    bool used = false;
};

int64_t Key(const KVPoint& p)
{
    return (int64_t{p.x} << 32) ^ static_cast<uint32_t>(p.y);
}

Segment ToSegment(const DirectedEdge& e)
{
    constexpr double kTwips = 20;
    return {e.start.x / kTwips, e.start.y / kTwips, e.control.x / kTwips,
            e.control.y / kTwips, e.end.x / kTwips,  e.end.y / kTwips};
}

// Every fill of the shape as closed contours: the edges with the fill on one side, turned so the
// fill lies on their left, joined end to start.
void AddShapePaths(KVRenderShapeDef& shape, std::vector<Path>& out)
{
    if (!shape.ParseTagData())
        return;
    const KVPointArray& points = shape.GetPoints();
    const int fillCount = shape.GetFillStyles().GetSize();
    auto point = [&](uint32_t index, KVPoint& p) {
        if (index >= static_cast<uint32_t>(points.GetSize()))
            return false;
        p = points[static_cast<int>(index)];
        return true;
    };
    for (int fill = 0; fill < fillCount; ++fill) {
        std::vector<DirectedEdge> edges;
        for (const KVRenderEdge& edge : shape.GetEdges()) {
            if ((edge.m_fill0 == fill) == (edge.m_fill1 == fill))
                continue;
            DirectedEdge d;
            if (!point(edge.m_start, d.start) || !point(edge.m_end, d.end))
                continue;
            if (!edge.IsCurved() || !point(edge.m_control, d.control))
                d.control = KVPoint((d.start.x + d.end.x) / 2, (d.start.y + d.end.y) / 2);
            if (edge.m_fill1 == fill)
                std::swap(d.start, d.end);
            edges.push_back(d);
        }
        std::multimap<int64_t, size_t> byStart;
        for (size_t i = 0; i < edges.size(); ++i)
            byStart.emplace(Key(edges[i].start), i);
        const uint32_t color = shape.GetFillStyles().GetAt(fill)->GetColor();
        for (size_t first = 0; first < edges.size(); ++first) {
            if (edges[first].used)
                continue;
            Path path;
            path.r = static_cast<uint8_t>(color >> 24);
            path.g = static_cast<uint8_t>(color >> 16);
            path.b = static_cast<uint8_t>(color >> 8);
            path.a = static_cast<uint8_t>(color);
            size_t current = first;
            while (true) {
                edges[current].used = true;
                path.segments.push_back(ToSegment(edges[current]));
                if (edges[current].end == edges[first].start)
                    break;
                size_t next = edges.size();
                auto [from, to] = byStart.equal_range(Key(edges[current].end));
                for (auto it = from; it != to; ++it)
                    if (!edges[it->second].used) {
                        next = it->second;
                        break;
                    }
                if (next == edges.size())
                    break;
                current = next;
            }
            out.push_back(std::move(path));
        }
    }
}

} // namespace

std::vector<Path> LoadMoviePaths(const std::string& folder, int* movieCount, int* shapeCount)
{
    std::vector<Path> paths;
    int movies = 0, shapes = 0;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (std::filesystem::exists(entry.path() / "test.swf"))
                files.push_back(entry.path() / "test.swf");
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const kvtest::Bytes bytes = kvtest::ReadFileBytes(file);
            KVRenderSpriteDef* root = nullptr;
            KVRef<KVRenderDictionary> held = CreateMovieDictionary(&root);
            KVRenderDictionary* dictionary = held.get();
            KVRenderSWFFilter filter;
            if (bytes.empty() || !filter.LoadMemory(bytes.data(), bytes.size(), 0, nullptr, dictionary, root, false))
                continue;
            ++movies;
            dictionary->ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
                auto* shape = dynamic_cast<KVRenderShapeDef*>(definition);
                if (!shape || dynamic_cast<KVRenderMorphDef*>(definition))
                    return;
                ++shapes;
                AddShapePaths(*shape, paths);
            });
        }
    }
    if (movieCount)
        *movieCount = movies;
    if (shapeCount)
        *shapeCount = shapes;
    return paths;
}

} // namespace kvbench
