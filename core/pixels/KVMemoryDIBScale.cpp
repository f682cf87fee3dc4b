// KVMemoryDIB: scaled copies through the image library's resize, with aspect keeping and padding.
#include <cmath>

#include "core/pixels/KVMemoryDIB.h"

std::unique_ptr<KVMemoryDIB> KVMemoryDIB::CreateScaledByFactor(double factor, bool opacity) const
{
    if (factor == 0.0)
        factor = 1.0;
    auto result = CreateResized(static_cast<int32_t>(std::trunc(factor * m_width)),
                                static_cast<int32_t>(std::trunc(factor * m_height)), opacity, kFilterTriangle);
    if (result && HasTransparency())
        result->SetTransparency();
    return result;
}

std::unique_ptr<KVMemoryDIB> KVMemoryDIB::CreateScaledCopy(int32_t width, int32_t height, bool keepAspect,
                                                           bool opacity, bool pad, uint32_t background,
                                                           int filter) const
{
    if (!IsValid())
        return nullptr;
    if (!keepAspect) {
        width = width < 1 ? 1 : width;
        height = height < 1 ? 1 : height;
    } else if (width < 1 && height < 1) {
        return nullptr;
    }
    int32_t targetWidth = width;
    int32_t targetHeight = height;
    if (keepAspect) {
        const double aspect = double(m_width) / double(m_height);
        if (width < 1) {
            targetWidth = width = static_cast<int32_t>(std::trunc(aspect * height + 0.5));
        } else if (height < 1) {
            targetHeight = height = static_cast<int32_t>(std::trunc(width / aspect + 0.5));
        } else {
            const double r = double(width) / double(height);
            if (std::fabs(r - aspect) > 0.01) {
                if (r > aspect)
                    targetWidth = static_cast<int32_t>(std::trunc(aspect * height + 0.5));
                else
                    targetHeight = static_cast<int32_t>(std::trunc(width / aspect + 0.5));
            }
        }
    }
    auto scaled = CreateResized(targetWidth, targetHeight, opacity, filter);
    if (!scaled)
        return nullptr;
    if (keepAspect && pad) {
        auto padded = std::make_unique<KVMemoryDIB>();
        if (!padded->Create(width, height, scaled->GetBitCount(), false, m_dpiX, m_dpiY))
            return nullptr;
        padded->Fill(background);
        if (targetHeight == height)
            padded->BitBlt(*scaled, (width - targetWidth) / 2, 0);
        else
            padded->BitBlt(*scaled, 0, (height - targetHeight) / 2);
        padded->UpdateTransparency();
        return padded;
    }
    if (HasTransparency())
        scaled->SetTransparency();
    return scaled;
}

void KVMemoryDIB::ScaleFrom(const KVMemoryDIB& source, int32_t width, int32_t height, bool keepAspect,
                            bool opacity, bool pad, uint32_t background, int filter)
{
    if (!source.IsValid() || source.m_width == 0 || source.m_height == 0)
        return;
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    int32_t targetWidth = width;
    int32_t targetHeight = height;
    if (keepAspect) {
        const double aspect = double(source.m_width) / double(source.m_height);
        const double r = double(width) / double(height);
        if (r > aspect)
            targetWidth = static_cast<int32_t>(std::trunc(aspect * height));
        else
            targetHeight = static_cast<int32_t>(std::trunc(width / aspect));
    }
    auto scaled = source.CreateResized(targetWidth, targetHeight, opacity, filter);
    if (!scaled)
        return;
    if (keepAspect && pad) {
        const bool wasTransparent = HasTransparency();
        if (!Create(width, height, scaled->GetBitCount(), m_colorBufferFlag, m_dpiX, m_dpiY))
            return;
        Fill(background);
        if (targetHeight == height)
            BitBlt(*scaled, (width - targetWidth) / 2, 0);
        else
            BitBlt(*scaled, 0, (height - targetHeight) / 2);
        if (wasTransparent || (background >> 24) < 255)
            SetTransparency();
        return;
    }
    CopyFrom(*scaled);
    if (source.HasTransparency())
        SetTransparency();
    else
        ClearTransparency();
}
