// The asset preview's pointer and keys: actors are dragged about the preview stage, keys reach the
// theme movie.
#include "document/ui/KVAppThemeAssetPreviewWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <vector>

#include "platform/ui/Cursors.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {

constexpr uint32_t kCursorOverActor = 324;
constexpr uint32_t kCursorDragging = 326;
constexpr int kKeyDown = 6;
constexpr int kKeyUp = 7;

bool IsActor(KVRenderActionDisplayObject* object)
{
    KVRenderActionObject member;
    return object->GetMember(KVString(u"KVActor"), member) && member.Dereference() &&
           !member.Dereference()->IsUndefinedOrNull();
}

} // namespace

KVRenderActionDisplayObject* KVAppThemeAssetPreviewWindow::ActorAt(const QPoint& point) const
{
    if (!m_renderer)
        return nullptr;
    std::vector<KVRenderActionDisplayObject*> objects;
    if (m_renderer->HitTestObject(point.x(), point.y(), objects) == 0 || objects.empty())
        return nullptr;
    KVRenderActionDisplayObject* hit = objects.front();
    for (KVRenderActionDisplayObject* at = hit; at; at = at->GetParent())
        if (IsActor(at))
            return at;
    return hit;
}

void KVAppThemeAssetPreviewWindow::mousePressEvent(QMouseEvent* event)
{
    if (!m_renderer)
        return;
    KVRenderActionDisplayObject* actor = ActorAt(event->position().toPoint());
    setCursor(kvp::CursorById(actor ? kCursorOverActor : 0));
    if (actor) {
        m_state |= kPressedOnObject;
        m_pressPoint = event->position().toPoint();
        m_pressedObject = KVRef<KVRenderActionObject>(actor);
    }
    update();
}

void KVAppThemeAssetPreviewWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void KVAppThemeAssetPreviewWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_renderer)
        return;
    const QPoint at = event->position().toPoint();
    if (!(m_state & kDragging) && (m_state & kPressedOnObject) && m_pressedObject &&
        (std::abs(at.x() - m_pressPoint.x()) > kDragThreshold || std::abs(at.y() - m_pressPoint.y()) > kDragThreshold)) {
        m_renderer->StartDrag(static_cast<KVRenderActionDisplayObject*>(m_pressedObject.get()), m_pressPoint.x(),
                              m_pressPoint.y(), KVRect::Unset());
        m_state |= kDragging;
    }
    if (m_state & kDragging) {
        m_renderer->DragTo(at.x(), at.y());
        setCursor(kvp::CursorById(kCursorDragging));
        repaint();
        return;
    }
    setCursor(kvp::CursorById(ActorAt(at) ? kCursorOverActor : 0));
}

void KVAppThemeAssetPreviewWindow::mouseReleaseEvent(QMouseEvent*)
{
    if (m_renderer && (m_state & kDragging))
        m_renderer->StopDrag();
    m_state &= ~(kDragging | kPressedOnObject);
    m_pressedObject = nullptr;
}

void KVAppThemeAssetPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_renderer)
        return;
    const QString text = event->text();
    const uint16_t character = text.isEmpty() ? 0 : text.at(0).unicode();
    if (m_renderer->KeyEvent(static_cast<uint16_t>(event->nativeVirtualKey()), character, kKeyDown))
        repaint();
}

void KVAppThemeAssetPreviewWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_renderer)
        return;
    const QString text = event->text();
    const uint16_t character = text.isEmpty() ? 0 : text.at(0).unicode();
    if (m_renderer->KeyEvent(static_cast<uint16_t>(event->nativeVirtualKey()), character, kKeyUp))
        repaint();
}
