// KVMemoryDIB: creation and release, row access and the pixel operations of 32-bit surfaces.
#include "core/pixels/KVMemoryDIB.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

KV_IMPLEMENT_SERIAL(KVMemoryDIB, KVBaseDIB, 3008, 0x80000001)

void RegisterPixelClasses()
{
    RegisterRuntimeClass(KV_RUNTIME_CLASS(KVMemoryDIB));
}

namespace {

// dpi to pixels per metre as the header holds them: rounded to a float, then truncated.
int32_t PelsPerMeter(int32_t dpi)
{
    return static_cast<int32_t>(static_cast<float>(dpi * 39.37009811401367));
}

} // namespace

void KVMemoryDIB::AlignedFree::operator()(uint8_t* p) const { std::free(p); }

KVMemoryDIB::~KVMemoryDIB() { Destroy(); }

bool KVMemoryDIB::Create(int32_t width, int32_t height, int bitCount, bool colorBuffer, int32_t dpiX, int32_t dpiY,
                         int)
{
    Destroy();
    m_width = width;
    m_height = height;
    m_bitCount = static_cast<uint16_t>(bitCount);
    m_colorBufferFlag = colorBuffer;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    return Build();
}

bool KVMemoryDIB::Build()
{
    BuildHeader();
    if (!CreateSection())
        return false;
    if (m_colorBufferFlag) {
        const size_t count = size_t(m_width) * size_t(m_height);
        m_colorBuffer.reset(new (std::nothrow) KVRGBAColor[count]);
        if (!m_colorBuffer) {
            Destroy();
            return false;
        }
    }
    return true;
}

void KVMemoryDIB::BuildHeader()
{
    auto info = std::make_unique<KVBitmapInfo>();
    KVBitmapInfoHeader& h = info->header;
    const uint64_t stride = GetDIBStride(m_bitCount, m_width);
    const uint64_t size = m_height > 0 ? stride * uint64_t(m_height) : 0;
    h.biWidth = m_width;
    h.biHeight = m_height;
    h.biBitCount = m_bitCount;
    h.biSizeImage = size <= kMaxImageSize ? static_cast<uint32_t>(size) : 0;
    h.biXPelsPerMeter = PelsPerMeter(m_dpiX);
    h.biYPelsPerMeter = PelsPerMeter(m_dpiY);
    if (m_bitCount == 8) {
        h.biClrUsed = 256;
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t red = (i & 7) * 255 / 7;
            const uint32_t green = ((i >> 3) & 7) * 255 / 7;
            const uint32_t blue = (i >> 6) * 255 / 3;
            info->colors.push_back(blue | (green << 8) | (red << 16));
        }
    } else if (m_bitCount == 4) {
        h.biClrUsed = 16;
        for (uint32_t i = 0; i < 16; ++i) {
            const uint32_t red = (i & 1) ? 255 : 0;
            const uint32_t green = (i & 2) ? 255 : 0;
            const uint32_t blue = (i & 4) ? 255 : 0;
            info->colors.push_back(blue | (green << 8) | (red << 16));
        }
    } else if (m_bitCount == 16) {
        h.biClrUsed = 3;
        info->colors = {0x7C00, 0x03E0, 0x001F};
    }
    m_stride = static_cast<uint32_t>(std::min<uint64_t>(stride, UINT32_MAX));
    m_infoSize = static_cast<uint32_t>(info->GetSize());
    m_ownedInfo = std::move(info);
    m_info = m_ownedInfo.get();
}

bool KVMemoryDIB::CreateSection()
{
    if (!m_ownedInfo)
        BuildHeader();
    const KVBitmapInfoHeader& h = m_info->header;
    const uint64_t size = GetDIBStride(h.biBitCount, h.biWidth) * uint64_t(std::max(h.biHeight, 0));
    if (!IsValidDIBDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight <= 0 || size > kMaxImageSize) {
        Destroy();
        return false;
    }
    // Sections start zeroed; the block is rounded up to whole units of its alignment. Large ones
    // start on a page, so that a row of a page's width (a 1024-pixel surface's) lies in one page
    // rather than two: rows written whole, one after another, then cost one page each. Small ones
    // keep 16 bytes, which wastes less.
    const size_t alignment = size >= 65536 ? 4096 : 16;
    const size_t rounded = (size + alignment - 1) & ~(alignment - 1);
    auto* bits = static_cast<uint8_t*>(std::aligned_alloc(alignment, rounded));
    if (!bits) {
        Destroy();
        return false;
    }
    std::memset(bits, 0, rounded);
    m_ownedBits.reset(bits);
    m_bits = bits;
    m_width = h.biWidth;
    m_height = h.biHeight;
    m_bitCount = h.biBitCount;
    m_stride = static_cast<uint32_t>(GetDIBStride(h.biBitCount, h.biWidth));
    return true;
}

bool KVMemoryDIB::SetSize(int32_t width, int32_t height)
{
    return Create(width, height, m_bitCount, m_colorBufferFlag, m_dpiX, m_dpiY);
}

bool KVMemoryDIB::Destroy()
{
    m_ownedBits.reset();
    m_ownedInfo.reset();
    m_colorBuffer.reset();
    m_bits = nullptr;
    m_info = nullptr;
    m_width = 0;
    m_height = 0;
    return true;
}

bool KVMemoryDIB::CreateFromSpans(const KVSpanPixel* spans, int32_t width, int32_t height, bool storedOrder,
                                  bool invertAlpha)
{
    if (!spans || !Create(width, height, 32))
        return false;
    bool transparent = false;
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* out = storedOrder ? GetStoredScanLine(r) : GetScanLine(r);
        const KVSpanPixel* in = spans + size_t(r) * size_t(width);
        for (int32_t c = 0; c < width; ++c) {
            uint8_t alpha = static_cast<uint8_t>(in[c].A());
            if (invertAlpha)
                alpha = static_cast<uint8_t>(255 - alpha);
            out[4 * c + 0] = static_cast<uint8_t>(in[c].B());
            out[4 * c + 1] = static_cast<uint8_t>(in[c].G());
            out[4 * c + 2] = static_cast<uint8_t>(in[c].R());
            out[4 * c + 3] = alpha;
            transparent = transparent || alpha < 255;
        }
    }
    if (transparent)
        SetTransparency();
    return true;
}

uint8_t* KVMemoryDIB::GetStoredScanLine(int32_t y) const
{
    if (!m_bits)
        return nullptr;
    return m_bits + size_t(m_stride) * size_t(y);
}

uint8_t* KVMemoryDIB::GetPixelPtr24(int32_t y, int32_t x) const
{
    if (!IsValid() || m_bitCount != 24)
        return nullptr;
    const int32_t row = std::clamp(y >> 16, 0, m_height - 1);
    const int32_t column = std::clamp(x >> 16, 0, m_width - 1);
    return GetStoredScanLine(row) + 3 * size_t(column);
}

uint8_t* KVMemoryDIB::GetPixelPtr32(int32_t y, int32_t x) const
{
    if (!IsValid() || m_bitCount != 32)
        return nullptr;
    const int32_t row = std::clamp(y >> 16, 0, m_height - 1);
    const int32_t column = std::clamp(x >> 16, 0, m_width - 1);
    return GetStoredScanLine(row) + 4 * size_t(column);
}

bool KVMemoryDIB::Fill(uint32_t color)
{
    if (!Is32())
        return false;
    const size_t pixels = GetImageSize() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = m_bits + 4 * i;
        p[0] = static_cast<uint8_t>(color);
        p[1] = static_cast<uint8_t>(color >> 8);
        p[2] = static_cast<uint8_t>(color >> 16);
        p[3] = static_cast<uint8_t>(color >> 24);
    }
    return true;
}

bool KVMemoryDIB::Clear()
{
    if (!IsValid())
        return false;
    std::memset(m_bits, 0, GetImageSize());
    return true;
}

bool KVMemoryDIB::SetAlpha(uint32_t color)
{
    if (!Is32())
        return false;
    const uint8_t alpha = static_cast<uint8_t>(color >> 24);
    const size_t pixels = GetImageSize() / 4;
    for (size_t i = 0; i < pixels; ++i)
        m_bits[4 * i + 3] = alpha;
    if (alpha < 255)
        SetTransparency();
    else
        ClearTransparency();
    return true;
}

bool KVMemoryDIB::UpdateTransparency()
{
    if (!Is32())
        return false;
    ClearTransparency();
    const size_t pixels = GetImageSize() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        if (m_bits[4 * i + 3] < 255) {
            SetTransparency();
            break;
        }
    }
    return true;
}

bool KVMemoryDIB::InvertAlpha()
{
    if (!Is32())
        return false;
    const size_t pixels = GetImageSize() / 4;
    for (size_t i = 0; i < pixels; ++i)
        m_bits[4 * i + 3] = static_cast<uint8_t>(255 - m_bits[4 * i + 3]);
    return true;
}

namespace {

void PremultiplyPixel(uint8_t* p, uint32_t alpha)
{
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>((p[i] * alpha) >> 8);
}

} // namespace

bool KVMemoryDIB::PremultiplyAlpha()
{
    if (!Is32())
        return false;
    const size_t pixels = GetImageSize() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t* p = m_bits + 4 * i;
        if (p[3] < 255)
            PremultiplyPixel(p, p[3]);
    }
    return true;
}

bool KVMemoryDIB::ApplyAlphaGradient(uint8_t fromAlpha, uint8_t toAlpha, bool horizontal)
{
    if (!Is32())
        return false;
    const int32_t count = horizontal ? m_width : m_height;
    const double step = (double(toAlpha) - double(fromAlpha)) / count;
    std::vector<uint8_t> table(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        table[size_t(i)] = static_cast<uint8_t>(std::trunc(i * step + fromAlpha));
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = GetScanLine(y);
        for (int32_t x = 0; x < m_width; ++x) {
            uint8_t* p = row + 4 * size_t(x);
            p[3] = table[size_t(horizontal ? x : y)];
            if (p[3] < 255)
                PremultiplyPixel(p, p[3]);
        }
    }
    return true;
}
