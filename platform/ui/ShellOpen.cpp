// Shell opening through the toolkit's desktop services (xdg-open on Linux).
#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace kvp {

bool IsWebAddress(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool OpenWebAddress(const std::string& address)
{
    if (!IsWebAddress(address))
        return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

bool OpenLocalPage(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace kvp
