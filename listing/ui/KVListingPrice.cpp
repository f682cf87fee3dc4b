// The fetched list price as the locale writes currency.
#include "listing/ui/KVListingPrice.h"

#include <cmath>

#include "listing/ui/KVAppREFormView.h"

namespace KVListingPrice {

KVString Format(const KVString& raw, const QLocale& locale)
{
    // RETS decimals are plain: digits with an optional '.' fraction, no grouping, no sign.
    const QString text = KVAppREFormView::ToQString(raw).trimmed();
    if (text.isEmpty() || text.size() > 32)
        return raw;
    int points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return raw;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (points > 1 || !ok || !std::isfinite(value) || value >= 1e15)
        return raw;
    const bool whole = std::floor(value) == value;
    QString formatted = locale.toCurrencyString(value, QString(), whole ? 0 : 2);
    if (formatted.size() > 1024)
        formatted.truncate(1024);
    return KVAppREFormView::FromQString(formatted);
}

} // namespace KVListingPrice
