// Linear, radial and focal gradient fills with their precomputed 256-entry colour ramp.
#include "player/shape/KVFillStyleGradient.h"

#include <algorithm>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderColorTransform.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVFillStyleGradient, KVFillStyle)

namespace {

KVRampEntry EntryOf(uint32_t color)
{
    return {ColorBlue(color), ColorGreen(color), ColorRed(color), ColorAlpha(color)};
}

} // namespace

bool KVFillStyleGradient::UpdateTransparency()
{
    m_transparent = 0;
    for (int i = 0; i < m_stopCount; ++i) {
        if (ColorAlpha(m_colors[static_cast<size_t>(i)]) < 255)
            m_transparent = 1;
    }
    return m_transparent != 0;
}

void KVFillStyleGradient::CopyFrom(const KVFillStyleGradient& other)
{
    m_type = other.m_type;
    m_stopCount = other.m_stopCount;
    m_spreadMode = other.m_spreadMode;
    m_interpolationMode = other.m_interpolationMode;
    m_ratios = other.m_ratios;
    m_colors = other.m_colors;
    m_ramp = other.m_ramp;
    m_matrix = other.m_matrix;
    m_focalPoint = other.m_focalPoint;
}

bool KVFillStyleGradient::IsSame(const KVFillStyleGradient& other) const
{
    if (m_type != other.m_type || !KVRenderMatrix::IsEqual(m_matrix, other.m_matrix) ||
        m_stopCount != other.m_stopCount)
        return false;
    for (int i = 0; i < m_stopCount; ++i) {
        size_t s = static_cast<size_t>(i);
        if (m_ratios[s] != other.m_ratios[s] || ColorsDiffer(m_colors[s], other.m_colors[s]))
            return false;
    }
    return true;
}

bool KVFillStyleGradient::IsEqual(const KVFillStyle& other) const
{
    return other.IsKindOf(KV_RUNTIME_CLASS(KVFillStyleGradient)) &&
           IsSame(static_cast<const KVFillStyleGradient&>(other));
}

bool KVFillStyleGradient::AddStop(uint8_t ratio, uint32_t color)
{
    if (m_stopCount >= kMaxStops)
        return false;
    m_ratios[m_stopCount] = ratio;
    m_colors[m_stopCount] = color;
    ++m_stopCount;
    return true;
}

void KVFillStyleGradient::BuildRamp(const uint32_t* colors, bool premultiply, KVColorRamp& ramp) const
{
    int n = m_stopCount;
    if (n == 0) {
        // Nothing to draw: a fully transparent ramp.
        ramp.fill(KVRampEntry{});
        return;
    }
    if (n == 1) {
        ramp.fill(EntryOf(colors[0]));
        return;
    }
    const uint8_t* r = m_ratios.data();
    for (int e = 0; e < r[0]; ++e)
        ramp[static_cast<size_t>(e)] = EntryOf(colors[0]);
    for (int i = 0; i + 1 < n; ++i) {
        int e0 = i == 0 ? r[0] : r[i] + 1;
        int count = r[i + 1] - e0 + 1;
        if (count <= 0)
            continue;   // ratios out of order contribute nothing
        uint32_t c0 = colors[i];
        uint32_t c1 = colors[i + 1];
        // Lanes red, green, blue, alpha stepped in 16.16.
        int64_t value[4] = {int64_t{ColorRed(c0)} << 16, int64_t{ColorGreen(c0)} << 16, int64_t{ColorBlue(c0)} << 16,
                            int64_t{ColorAlpha(c0)} << 16};
        int64_t step[4] = {((int64_t{ColorRed(c1)} - ColorRed(c0)) << 16) / count,
                           ((int64_t{ColorGreen(c1)} - ColorGreen(c0)) << 16) / count,
                           ((int64_t{ColorBlue(c1)} - ColorBlue(c0)) << 16) / count,
                           ((int64_t{ColorAlpha(c1)} - ColorAlpha(c0)) << 16) / count};
        for (int e = e0; e <= r[i + 1]; ++e) {
            KVRampEntry& entry = ramp[static_cast<size_t>(e)];
            entry.r = static_cast<uint16_t>(value[0] >> 16);
            entry.g = static_cast<uint16_t>(value[1] >> 16);
            entry.b = static_cast<uint16_t>(value[2] >> 16);
            entry.a = static_cast<uint16_t>(value[3] >> 16);
            for (int lane = 0; lane < 4; ++lane)
                value[lane] += step[lane];
        }
    }
    for (int e = r[n - 1] + 1; e <= 255; ++e)
        ramp[static_cast<size_t>(e)] = EntryOf(colors[n - 1]);

    bool anyAlpha = false;
    for (int i = 0; i < n; ++i)
        anyAlpha = anyAlpha || ColorAlpha(colors[i]) < 255;
    if (premultiply && anyAlpha) {
        for (KVRampEntry& entry : ramp) {
            if (entry.a < 255) {
                entry.r = static_cast<uint16_t>((entry.r * entry.a) >> 8);
                entry.g = static_cast<uint16_t>((entry.g * entry.a) >> 8);
                entry.b = static_cast<uint16_t>((entry.b * entry.a) >> 8);
            }
        }
    }
}

bool KVFillStyleGradient::BuildTransformedRamp(const KVRenderColorTransform& transform, KVColorRamp& ramp) const
{
    std::array<uint32_t, kMaxStops> colors{};
    bool transparent = transform.ApplyToPixels(m_colors.data(), colors.data(), m_stopCount);
    BuildRamp(colors.data(), true, ramp);
    return transparent;
}

void KVFillStyleGradient::ReadSWF(KVArchive& ar)
{
    ReadSWFMatrix(ar, m_matrix);
    ar.ResetBits();
    m_spreadMode = static_cast<uint8_t>(ar.ReadUBits(2));
    m_interpolationMode = static_cast<uint8_t>(ar.ReadUBits(2));
    m_stopCount = static_cast<uint8_t>(ar.ReadUBits(4));
    for (int i = 0; i < m_stopCount; ++i) {
        m_ratios[static_cast<size_t>(i)] = ar.ReadByte();
        m_colors[static_cast<size_t>(i)] = ar.ReadColor();
    }
    if (m_type == kFillFocalGradient)
        m_focalPoint = ar.ReadWord();
    UpdateTransparency();
    BuildColorRamp(true);
}

void KVFillStyleGradient::WriteSWF(KVArchive& ar) const
{
    WriteSWFMatrix(ar, m_matrix);
    ar.FlushBits();
    ar.WriteBits(m_spreadMode & 3, 2);
    ar.WriteBits(m_interpolationMode & 3, 2);
    ar.WriteBits(m_stopCount & 15, 4);
    for (int i = 0; i < m_stopCount; ++i) {
        ar.WriteByte(m_ratios[static_cast<size_t>(i)]);
        ar.WriteColor(m_colors[static_cast<size_t>(i)]);
    }
    if (m_type == kFillFocalGradient)
        ar.WriteWord(m_focalPoint);
}
