// One argument of KVString::Format: a typed value in place of a C variable argument.
#pragma once

#include <cstdint>
#include <type_traits>

class KVString;

class KVFormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, WideText, NarrowText, Pointer, IntPointer };

    KVFormatArg(int v) : m_kind(Kind::Signed) { m_value.i = v; }
    KVFormatArg(long v) : m_kind(Kind::Signed) { m_value.i = v; }
    KVFormatArg(long long v) : m_kind(Kind::Signed) { m_value.i = v; }
    KVFormatArg(unsigned v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(unsigned long v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(unsigned long long v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(short v) : m_kind(Kind::Signed) { m_value.i = v; }
    KVFormatArg(unsigned short v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(char v) : m_kind(Kind::Signed) { m_value.i = static_cast<unsigned char>(v); }
    KVFormatArg(unsigned char v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(char16_t v) : m_kind(Kind::Unsigned) { m_value.u = v; }
    KVFormatArg(bool v) : m_kind(Kind::Signed) { m_value.i = v ? 1 : 0; }
    KVFormatArg(double v) : m_kind(Kind::Double) { m_value.d = v; }
    KVFormatArg(float v) : m_kind(Kind::Double) { m_value.d = v; }
    KVFormatArg(const char16_t* v) : m_kind(Kind::WideText) { m_value.w = v; }
    KVFormatArg(char16_t* v) : m_kind(Kind::WideText) { m_value.w = v; }
    KVFormatArg(const char* v) : m_kind(Kind::NarrowText) { m_value.n = v; }
    KVFormatArg(char* v) : m_kind(Kind::NarrowText) { m_value.n = v; }
    KVFormatArg(const KVString& v);
    KVFormatArg(const void* v) : m_kind(Kind::Pointer) { m_value.p = v; }
    // %n stores the count written so far.
    KVFormatArg(int* v) : m_kind(Kind::IntPointer) { m_value.ip = v; }
    KVFormatArg(std::nullptr_t) : m_kind(Kind::Pointer) { m_value.p = nullptr; }

    Kind GetKind() const { return m_kind; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsDouble() const;
    const char16_t* AsWideText() const;  // null when the argument is not wide text
    const char* AsNarrowText() const;    // null when the argument is not narrow text
    const void* AsPointer() const;
    int* AsIntPointer() const;

private:
    Kind m_kind;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char16_t* w;
        const char* n;
        const void* p;
        int* ip;
    } m_value;
};
