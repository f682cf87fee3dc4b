// A growable array of strings.
#pragma once

#include "core/collections/KVArray.h"
#include "core/string/KVString.h"

class KVStringArray : public KVArray<KVString, const KVString&> {
    KV_DECLARE_SERIAL(KVStringArray)
public:
    using KVArray::KVArray;

    // A copy of the string at the index.
    KVString GetAt(int index) const { return KVArray::GetAt(index); }
    KVString& ElementAt(int index) { return KVArray::ElementAt(index); }

    // Count prefix, then each string in the archive's string format.
    void Serialize(KVArchive& ar) override;
};
