// The real-estate field table a real-estate theme fills its first property records from.
#pragma once

class KVPresentationProperty;

// The 25 rows of the real-estate table.
inline constexpr int kRealEstateFieldCount = 25;
// Fills the record from row `index` of the table (id, key, caption; empty value).
void FillRealEstateProperty(KVPresentationProperty& record, int index);
