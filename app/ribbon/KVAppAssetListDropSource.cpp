// The asset drag source: feedback cursors and when the drag stops.
#include "app/ribbon/KVAppAssetListDropSource.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/util/KVModule.h"
#include "platform/ui/ClipboardFormats.h"

namespace {
constexpr int kCopyCursor = 538;
constexpr int kMoveCursor = 539;
} // namespace

int KVAppAssetListDropSource::FeedbackCursor(int effect)
{
    switch (effect) {
    case 0: return 0;
    case 1:
    case 4: return kCopyCursor;
    case 2: return kMoveCursor;
    default: return -1;
    }
}

KVAppAssetListDropSource::Next KVAppAssetListDropSource::QueryContinueDrag(bool escapePressed, Qt::MouseButtons buttons)
{
    if (escapePressed || (buttons & (Qt::RightButton | Qt::MiddleButton)))
        return Next::Cancel;
    return (buttons & Qt::LeftButton) ? Next::Continue : Next::Drop;
}

QPixmap KVAppAssetListDropSource::CursorPicture(int id)
{
    if (id <= 0)
        return {};
    const auto bytes = LoadResourceData(FindResourceHandle(static_cast<uint32_t>(id), u"PNG"), u"PNG", static_cast<uint32_t>(id));
    QImage picture;
    if (bytes.empty() || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return {};
    return QPixmap::fromImage(picture);
}

bool KVAppAssetListDropSource::GiveFeedback(int effect)
{
    m_lastEffect = effect;
    const int id = FeedbackCursor(effect);
    if (id == 0) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::ForbiddenCursor));
    } else if (id > 0) {
        const QPixmap picture = CursorPicture(id);
        if (!picture.isNull())
            QGuiApplication::changeOverrideCursor(QCursor(picture, 1, 1));
        else
            QGuiApplication::changeOverrideCursor(QCursor(id == kMoveCursor ? Qt::DragMoveCursor : Qt::DragCopyCursor));
    }
    return true;
}

void KVAppAssetListDropSource::OnBeginDrag()
{
    m_imageShown = true;
    if (m_image.begin)
        m_image.begin();
}

bool KVAppAssetListDropSource::Watcher::eventFilter(QObject* watched, QEvent* event)
{
    bool escape = false;
    Qt::MouseButtons buttons;
    switch (event->type()) {
    case QEvent::KeyPress:
        escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        buttons = QGuiApplication::mouseButtons() | Qt::LeftButton;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        buttons = static_cast<QMouseEvent*>(event)->buttons();
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    // The drop itself (the left button's release) is the toolkit's; only a cancel is taken here.
    if (m_source.m_cancelled || QueryContinueDrag(escape, buttons) != Next::Cancel)
        return QObject::eventFilter(watched, event);
    m_source.m_cancelled = true;
    m_source.Step(escape, buttons);
    m_source.m_imageShown = false;
    if (m_cancel)
        m_cancel();
    return true;
}

Qt::DropAction KVAppAssetListDropSource::DoDragDrop(QWidget& source, std::string_view format,
                                                    const std::vector<uint8_t>& payload, const QPixmap& picture,
                                                    Qt::DropActions actions)
{
    m_cancelled = false;
    m_lastEffect = 0;
    auto* drag = new QDrag(&source);  // the source owns it until the drag ends
    auto* mime = new QMimeData;
    kvp::SetFormatData(*mime, format, payload);
    drag->setMimeData(mime);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // The program's cursors: copy and link show one, move the other.
    for (const auto& [action, effect] : {std::pair{Qt::CopyAction, 1}, std::pair{Qt::MoveAction, 2}, std::pair{Qt::LinkAction, 4}})
        if (const QPixmap cursor = CursorPicture(FeedbackCursor(effect)); !cursor.isNull())
            drag->setDragCursor(cursor, action);
    QObject::connect(drag, &QDrag::actionChanged, drag, [this](Qt::DropAction action) {
        m_lastEffect = action == Qt::CopyAction ? 1 : action == Qt::MoveAction ? 2 : action == Qt::LinkAction ? 4 : 0;
    });
    OnBeginDrag();
    Watcher watcher(*this, [] { QDrag::cancel(); });
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(&watcher);
    // The toolkit's drag installs its own filter when its loop starts; installed again from
    // inside the loop, ours sees the buttons first.
    QPointer<Watcher> guard(&watcher);
    QTimer::singleShot(0, app, [guard, app] {
        if (guard)
            app->installEventFilter(guard.data());
    });
    const Qt::DropAction done = drag->exec(actions);
    app->removeEventFilter(&watcher);
    if (m_imageShown) {
        m_imageShown = false;
        if (m_image.end)
            m_image.end();
    }
    return m_cancelled ? Qt::IgnoreAction : done;
}

KVAppAssetListDropSource::Next KVAppAssetListDropSource::Step(bool escapePressed, Qt::MouseButtons buttons)
{
    const Next next = QueryContinueDrag(escapePressed, buttons);
    if (next == Next::Continue) {
        if (m_image.move)
            m_image.move();
    } else if (m_image.end) {
        m_image.end();
    }
    return next;
}
