// KVFormatArg: reading an argument as the conversion that consumes it asks.
#include "core/string/KVFormatArg.h"

#include <cmath>
#include <cstdint>

#include "core/string/KVString.h"

namespace {

// A double truncated toward zero, saturated to the 64-bit range; NaN gives 0.
int64_t SaturatedTruncation(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

} // namespace

KVFormatArg::KVFormatArg(const KVString& v) : m_kind(Kind::WideText)
{
    m_value.w = v.GetString();
}

int64_t KVFormatArg::AsSigned() const
{
    return static_cast<int64_t>(AsUnsigned());
}

uint64_t KVFormatArg::AsUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<uint64_t>(m_value.i);
    case Kind::Unsigned:
        return m_value.u;
    case Kind::Double:
        return static_cast<uint64_t>(SaturatedTruncation(m_value.d));
    case Kind::WideText:
    case Kind::NarrowText:
    case Kind::Pointer:
    case Kind::IntPointer:
        return reinterpret_cast<uintptr_t>(AsPointer());
    }
    return 0;
}

double KVFormatArg::AsDouble() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_value.i);
    case Kind::Unsigned:
        return static_cast<double>(m_value.u);
    case Kind::Double:
        return m_value.d;
    default:
        return 0.0;
    }
}

const char16_t* KVFormatArg::AsWideText() const
{
    return m_kind == Kind::WideText ? m_value.w : nullptr;
}

const char* KVFormatArg::AsNarrowText() const
{
    return m_kind == Kind::NarrowText ? m_value.n : nullptr;
}

const void* KVFormatArg::AsPointer() const
{
    switch (m_kind) {
    case Kind::WideText:
        return m_value.w;
    case Kind::NarrowText:
        return m_value.n;
    case Kind::Pointer:
        return m_value.p;
    case Kind::IntPointer:
        return m_value.ip;
    case Kind::Signed:
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(m_value.i));
    case Kind::Unsigned:
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(m_value.u));
    case Kind::Double:
        break;
    }
    return nullptr;
}

int* KVFormatArg::AsIntPointer() const
{
    return m_kind == Kind::IntPointer ? m_value.ip : nullptr;
}
