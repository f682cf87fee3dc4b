// The filter parameter classes: runtime records, copies and how far each filter reaches.
#include "swf/tags/KVRenderSurfaceFilter.h"

#include <algorithm>
#include <cstdlib>

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilter, KVObject)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterBlur, KVRenderSurfaceFilter)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterGlow, KVRenderSurfaceFilterBlur)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterDropShadow, KVRenderSurfaceFilterBlur)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterBevel, KVRenderSurfaceFilterDropShadow)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterGradientGlow, KVRenderSurfaceFilterBevel)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterGradientBevel, KVRenderSurfaceFilterBevel)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterConvolution, KVRenderSurfaceFilter)
KV_IMPLEMENT_RUNTIME_CLASS(KVRenderSurfaceFilterColor, KVRenderSurfaceFilter)

namespace {

constexpr int32_t kOnePixel = 0x10000;

// A reach of 0 still counts as one pixel, so that a filtered object is never clipped tight.
int32_t ReachOrOne(int64_t reach)
{
    if (reach == 0)
        return kOnePixel;
    return static_cast<int32_t>(std::clamp<int64_t>(reach, INT32_MIN, INT32_MAX));
}

} // namespace

void KVRenderSurfaceFilter::GetExtent(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
}

void KVRenderSurfaceFilterBlur::GetExtent(int32_t& x, int32_t& y) const
{
    x = std::max(x, ReachOrOne(m_blurX));
    y = std::max(y, ReachOrOne(m_blurY));
}

void KVRenderSurfaceFilterDropShadow::GetExtent(int32_t& x, int32_t& y) const
{
    const int64_t distance = std::llabs(int64_t{m_distance});
    x = std::max(x, ReachOrOne(int64_t{m_blurX} + distance));
    y = std::max(y, ReachOrOne(int64_t{m_blurY} + distance));
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterBlur::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterBlur>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterGlow::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterGlow>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterDropShadow::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterDropShadow>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterBevel::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterBevel>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterGradientGlow::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterGradientGlow>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterGradientBevel::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterGradientBevel>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterConvolution::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterConvolution>(*this);
}

std::unique_ptr<KVRenderSurfaceFilter> KVRenderSurfaceFilterColor::Clone() const
{
    return std::make_unique<KVRenderSurfaceFilterColor>(*this);
}

KVRenderFilterList CloneFilterList(const KVRenderFilterList& filters)
{
    KVRenderFilterList copy;
    copy.reserve(filters.size());
    for (const auto& filter : filters)
        copy.push_back(filter->Clone());
    return copy;
}
