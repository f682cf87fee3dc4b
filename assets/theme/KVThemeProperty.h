// A theme's property record (id, value, caption, key) and the real-estate field table. The record
// is stored exactly as the presentation model's property record, which takes its place once the
// two models meet.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVArchive;

struct KVThemeProperty {
    int32_t id = -1;
    KVString value;
    KVString caption;
    KVString key;

    // u32 version 1, i32 id, value, caption, key.
    void Serialize(KVArchive& ar);
    void Reset() { *this = KVThemeProperty(); }
};

// The 25 rows of the real-estate table.
inline constexpr int kRealEstateFieldCount = 25;
// Fills the record from row `index` of the table (id, key, caption; empty value).
void FillRealEstateProperty(KVThemeProperty& record, int index);
