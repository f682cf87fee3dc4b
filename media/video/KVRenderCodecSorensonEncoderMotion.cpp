// KVRenderCodecSorensonEncoder: motion estimation, half-pel prediction, vector prediction and the
// row-wise rate control of inter pictures.
#include "media/video/KVRenderCodecSorensonEncoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A size x size block at half-pel position (px, py) of a plane: averages of neighbours rounded
// up, samples past the last column and row repeat the edge.
void Interpolate(const uint8_t* plane, int width, int height, int px, int py, int size, uint8_t* out)
{
    const int baseX = px >> 1;
    const int baseY = py >> 1;
    const int fracX = px & 1;
    const int fracY = py & 1;
    if (baseX >= 0 && baseY >= 0 && baseX + size + fracX <= width && baseY + size + fracY <= height) {
        // Inside the plane: no edge to repeat.
        const size_t stride = size_t(width);
        const uint8_t* a = plane + size_t(baseY) * stride + size_t(baseX);
        for (int r = 0; r < size; ++r, a += stride, out += size) {
            const uint8_t* c = a + stride;
            if (fracX && fracY) {
                for (int i = 0; i < size; ++i)
                    out[i] = static_cast<uint8_t>((a[i] + a[i + 1] + c[i] + c[i + 1] + 2) >> 2);
            } else if (fracX) {
                for (int i = 0; i < size; ++i)
                    out[i] = static_cast<uint8_t>((a[i] + a[i + 1] + 1) >> 1);
            } else if (fracY) {
                for (int i = 0; i < size; ++i)
                    out[i] = static_cast<uint8_t>((a[i] + c[i] + 1) >> 1);
            } else {
                for (int i = 0; i < size; ++i)
                    out[i] = a[i];
            }
        }
        return;
    }
    auto at = [&](int x, int y) -> int {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return plane[size_t(y) * size_t(width) + size_t(x)];
    };
    for (int r = 0; r < size; ++r) {
        const int y = baseY + r;
        for (int c = 0; c < size; ++c) {
            const int x = baseX + c;
            const int a = at(x, y);
            int value = a;
            if (fracX && fracY)
                value = (a + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1) + 2) >> 2;
            else if (fracX)
                value = (a + at(x + 1, y) + 1) >> 1;
            else if (fracY)
                value = (a + at(x, y + 1) + 1) >> 1;
            out[r * size + c] = static_cast<uint8_t>(value);
        }
    }
}

// A luma vector component in half pixels -> the chroma component in half chroma pixels.
int ChromaComponent(int v)
{
    if (v % 4 != 0)
        v |= 2;
    return v >> 1;
}

int Median(int a, int b, int c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

} // namespace

void KVRenderCodecSorensonEncoder::PrepareMotionTable()
{
    const int columns = m_mbColumns + 2;
    const int rows = m_mbRows + 2;
    MotionEntry unavailable;
    unavailable.x = unavailable.y = kUnavailable;
    unavailable.mode = kModeIntra;
    MotionEntry zero;
    zero.mode = kModeIntra;
    for (int c = 0; c < columns; ++c) {
        m_motion[size_t(c)] = unavailable;
        m_motion[size_t(rows - 1) * columns + c] = unavailable;
    }
    for (int r = 1; r < rows - 1; ++r) {
        m_motion[size_t(r) * columns] = zero;
        m_motion[size_t(r) * columns + columns - 1] = zero;
    }
}

int32_t KVRenderCodecSorensonEncoder::FullPelSAD(int x, int y, int dx, int dy, int32_t limit) const
{
    const uint8_t* ref = m_reference.y.data() + size_t(y + dy) * m_paddedWidth + size_t(x + dx);
    int32_t sum = 0;
    for (int r = 0; r < 16; ++r, ref += m_paddedWidth) {
        const uint8_t* cur = m_currentLuma + r * 16;
        for (int c = 0; c < 16; ++c)
            sum += std::abs(int{cur[c]} - int{ref[c]});
        // The position cannot win any more.
        if (sum > limit)
            return sum;
    }
    return sum;
}

int32_t KVRenderCodecSorensonEncoder::HalfPelSAD(int x, int y, int halfX, int halfY) const
{
    uint8_t block[256];
    Interpolate(m_reference.y.data(), m_paddedWidth, m_paddedHeight, 2 * x + halfX, 2 * y + halfY, 16, block);
    int32_t sum = 0;
    for (int i = 0; i < 256; ++i)
        sum += std::abs(int{m_currentLuma[i]} - int{block[i]});
    return sum;
}

void KVRenderCodecSorensonEncoder::EstimateMotion(int row, int column)
{
    const int x = column * 16;
    const int y = row * 16;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            m_currentLuma[r * 16 + c] = m_source.y[size_t(y + r) * m_paddedWidth + size_t(x + c)];

    // Full-pel spiral search around (0, 0), the zero vector biased by 100.
    const int32_t zeroSAD = FullPelSAD(x, y, 0, 0, INT32_MAX);
    int32_t best = zeroSAD - 100;
    int bestX = 0;
    int bestY = 0;
    const int minX = std::max(-m_searchRange, -x);
    const int maxX = std::min(m_searchRange, m_paddedWidth - 16 - x);
    const int minY = std::max(-m_searchRange, -y);
    const int maxY = std::min(m_searchRange, m_paddedHeight - 16 - y);
    const int reach = std::max({-minX, maxX, -minY, maxY});
    auto visit = [&](int dx, int dy) {
        // A best below 0 (a perfect zero vector with its bias) cannot be beaten.
        if (best < 0 || dx < minX || dx > maxX || dy < minY || dy > maxY)
            return;
        const int32_t sad = FullPelSAD(x, y, dx, dy, best);
        if (sad < best) {
            best = sad;
            bestX = dx;
            bestY = dy;
        }
    };
    for (int k = 1; k <= std::min(m_searchRange, reach); ++k) {
        int dx = -k;
        int dy = -k;
        visit(dx, dy);
        for (int s = 0; s < 2 * k; ++s)
            visit(++dx, dy);
        for (int s = 0; s < 2 * k; ++s)
            visit(dx, ++dy);
        for (int s = 0; s < 2 * k; ++s)
            visit(--dx, dy);
        for (int s = 0; s < 2 * k - 1; ++s)
            visit(dx, --dy);
    }

    MotionEntry& entry = Motion(row, column);
    entry = MotionEntry{};
    entry.sad = best;

    // Intra when the block is flat compared with how badly it is predicted.
    int32_t sum = 0;
    for (uint8_t sample : m_currentLuma)
        sum += sample;
    const int32_t mean = sum / 256;
    int32_t deviation = 0;
    for (uint8_t sample : m_currentLuma)
        deviation += std::abs(int32_t{sample} - mean);
    if (deviation < best - 500) {
        entry.mode = kModeIntra;
        return;
    }
    entry.mode = kModeInter;

    // Half-pel refinement around the full-pel vector, never past the picture's edges.
    static constexpr int kSteps[9][2] = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const int px = x + bestX;
    const int py = y + bestY;
    int32_t bestHalf = INT32_MAX;
    int halfX = 0;
    int halfY = 0;
    for (const auto& step : kSteps) {
        // Nothing beats a perfect match (the first of equals wins).
        if (bestHalf == 0)
            break;
        int hx = step[0];
        int hy = step[1];
        if ((hx < 0 && px < 1) || (hx > 0 && px >= m_paddedWidth - 16))
            hx = 0;
        if ((hy < 0 && py < 1) || (hy > 0 && py >= m_paddedHeight - 16))
            hy = 0;
        const int32_t sad = HalfPelSAD(px, py, hx, hy);
        if (sad < bestHalf) {
            bestHalf = sad;
            halfX = hx;
            halfY = hy;
        }
    }
    if (zeroSAD - 100 < bestHalf) {
        entry.sad = zeroSAD;
        return;
    }
    entry.x = static_cast<int16_t>(bestX);
    entry.y = static_cast<int16_t>(bestY);
    entry.halfX = static_cast<int8_t>(halfX);
    entry.halfY = static_cast<int8_t>(halfY);
    entry.sad = bestHalf;
}

void KVRenderCodecSorensonEncoder::Predict(int row, int column, const MotionEntry& motion, Macroblock& mb) const
{
    const int x = column * 16;
    const int y = row * 16;
    const int vx = 2 * motion.x + motion.halfX;
    const int vy = 2 * motion.y + motion.halfY;
    uint8_t luma[256];
    Interpolate(m_reference.y.data(), m_paddedWidth, m_paddedHeight, 2 * x + vx, 2 * y + vy, 16, luma);
    for (int block = 0; block < 4; ++block) {
        const int bx = (block & 1) * 8;
        const int by = (block >> 1) * 8;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                mb.prediction[block][r * 8 + c] = luma[(by + r) * 16 + bx + c];
    }
    const int cx = x + ChromaComponent(vx);   // 2 * (x / 2) + chroma vector
    const int cy = y + ChromaComponent(vy);
    const int chromaWidth = m_paddedWidth / 2;
    const int chromaHeight = m_paddedHeight / 2;
    Interpolate(m_reference.cb.data(), chromaWidth, chromaHeight, cx, cy, 8, mb.prediction[4]);
    Interpolate(m_reference.cr.data(), chromaWidth, chromaHeight, cx, cy, 8, mb.prediction[5]);
}

void KVRenderCodecSorensonEncoder::PredictVector(int row, int column, int& predX, int& predY) const
{
    auto halfX = [](const MotionEntry& e) { return 2 * e.x + e.halfX; };
    auto halfY = [](const MotionEntry& e) { return 2 * e.y + e.halfY; };
    const MotionEntry& left = Motion(row, column - 1);
    const MotionEntry& above = Motion(row - 1, column);
    if (above.x == kUnavailable) {
        predX = halfX(left);
        predY = halfY(left);
        return;
    }
    const MotionEntry& aboveRight = Motion(row - 1, column + 1);
    predX = Median(halfX(left), halfX(above), halfX(aboveRight));
    predY = Median(halfY(left), halfY(above), halfY(aboveRight));
}

void KVRenderCodecSorensonEncoder::BeginRateControl()
{
    const double frameRate = m_frameRateValue > 0 ? m_frameRateValue : 1.0;
    m_bitsPerPicture = m_targetBitRate / frameRate;
    m_overshoot = 0;
    if (m_lastSizeMeasure != 0 && m_bitsPerPicture > 0)
        m_overshoot = (m_lastSizeMeasure - m_bitsPerPicture) / (2 * m_bitsPerPicture);
}

int KVRenderCodecSorensonEncoder::RowQuantizer(uint64_t bitsSoFar, int macroblocksSoFar) const
{
    const double total = double(m_mbRows) * double(m_mbColumns);
    const double rate = m_targetBitRate;
    const double deviation = double(bitsSoFar) - m_bitsPerPicture * macroblocksSoFar / total;
    double q = m_meanQuantizer * (1 + m_overshoot + 12 * deviation / rate) + 0.5;
    q = std::clamp(q, 1.0, 31.0);
    return static_cast<int>(std::trunc(q));
}
