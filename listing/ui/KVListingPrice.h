// The fetched list price as the locale writes currency.
#pragma once

#include <QLocale>

#include "core/string/KVString.h"

namespace KVListingPrice {

// The server's price text ("250000", "1234.5") as currency of the locale: a whole amount without
// its fraction ("$250,000", "250.000 €"), any other amount with the locale's fraction digits
// ("$1,234.50", "1.234,50 €"). A text that is not a plain non-negative number stays as it is.
KVString Format(const KVString& raw, const QLocale& locale);

} // namespace KVListingPrice
