// Text comparison of the asset model: ASCII letters folded, as stored paths are compared.
#pragma once

#include "core/string/KVString.h"

// Negative, zero or positive, comparing code units after folding A-Z to a-z.
inline int CompareNoCase(const KVString& a, const KVString& b)
{
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.GetLength() - b.GetLength();
}
