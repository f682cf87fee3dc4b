// Tooltip texts in rich text so that the title can be bold; both parts are escaped.
#include "platform/ui/ToolTip.h"

#include <QString>
#include <QWidget>

namespace kvp {

QString ToolTipText(const std::string& title, const std::string& description)
{
    const QString head = QString::fromStdString(title).toHtmlEscaped();
    QString body = QString::fromStdString(description).toHtmlEscaped();
    body.replace(u'\n', QStringLiteral("<br>"));
    if (head.isEmpty() && body.isEmpty())
        return {};
    if (body.isEmpty())
        return QStringLiteral("<b>%1</b>").arg(head);
    if (head.isEmpty())
        return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(body);
    return QStringLiteral("<b>%1</b><p style='white-space:pre-wrap'>%2</p>").arg(head, body);
}

void SetToolTip(QWidget& widget, const std::string& title, const std::string& description)
{
    widget.setToolTip(ToolTipText(title, description));
}

} // namespace kvp
