// Drags through QDrag with the stamped format data.
#include "platform/ui/DragSource.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace kvp {

Qt::DropAction StartDrag(QWidget& source, std::string_view format, const Bytes& bytes, const QPixmap& picture,
                         Qt::DropActions actions)
{
    auto* drag = new QDrag(&source);  // the source owns it until the drag ends
    auto* mime = new QMimeData;
    SetFormatData(*mime, format, bytes);
    drag->setMimeData(mime);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    return drag->exec(actions);
}

bool AcceptsFormat(const QMimeData* mime, std::string_view format)
{
    return mime && GetFormatData(*mime, format).has_value();
}

} // namespace kvp
