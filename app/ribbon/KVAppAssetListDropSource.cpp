// The asset drag source: feedback cursors and when the drag stops.
#include "app/ribbon/KVAppAssetListDropSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include "core/util/KVModule.h"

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

bool KVAppAssetListDropSource::GiveFeedback(int effect)
{
    m_lastEffect = effect;
    const int id = FeedbackCursor(effect);
    if (id == 0) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::ForbiddenCursor));
    } else if (id > 0) {
        const auto bytes = LoadResourceData(FindResourceHandle(static_cast<uint32_t>(id), u"PNG"), u"PNG", static_cast<uint32_t>(id));
        QImage picture;
        if (!bytes.empty() && picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
            QGuiApplication::changeOverrideCursor(QCursor(QPixmap::fromImage(picture), 1, 1));
        else
            QGuiApplication::changeOverrideCursor(QCursor(id == kMoveCursor ? Qt::DragMoveCursor : Qt::DragCopyCursor));
    }
    return true;
}

void KVAppAssetListDropSource::OnBeginDrag()
{
    if (m_image.begin)
        m_image.begin();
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
