// KVRenderer: pointer and key events, clip-event broadcast, buttons made of clips, hit tests and dragging.
#include <algorithm>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/button/KVRenderActionButton.h"

namespace {

bool Contains(const KVRect& r, int32_t x, int32_t y)
{
    return r.left != kKVRectUnset && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The topmost visible object under the point, children before their clip's own drawing.
KVRenderActionDisplayObject* FindUnder(KVRenderActionDisplayObject& object, const KVRenderMatrix& parentWorld,
                                       int32_t x, int32_t y)
{
    if (!object.IsVisible() || object.HasDisplayFlag(KVRenderActionDisplayObject::kIsMask))
        return nullptr;
    KVRenderMatrix world = object.GetMatrix();
    world.Concat(parentWorld);
    if (KVRenderActionMovieClip* clip = object.AsMovieClip()) {
        auto children = clip->GetChildren().InDepthOrder();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (KVRenderActionDisplayObject* hit = FindUnder(**it, world, x, y))
                return hit;
        if (KVRenderShapeDef* drawing = clip->GetDrawingIfAny()) {
            KVRect local, stage;
            drawing->GetBounds(local);
            if (local.left != kKVRectUnset && Contains(world.TransformRect(stage, local), x, y))
                return clip;
        }
        return nullptr;
    }
    KVRect local = object.GetLocalBounds(), stage;
    if (local.left != kKVRectUnset && Contains(world.TransformRect(stage, local), x, y))
        return &object;
    return nullptr;
}

// The nearest enabled button, or clip with button handlers, at or above the object.
KVRenderActionDisplayObject* ButtonClipOf(KVRenderActionDisplayObject* object)
{
    for (KVRenderActionDisplayObject* up = object; up; up = up->GetParent()) {
        if (auto* button = dynamic_cast<KVRenderActionButton*>(up); button && button->IsEnabled())
            return button;
        if (KVRenderActionMovieClip* clip = up->AsMovieClip(); clip && clip->HasButtonHandlers())
            return clip;
    }
    return nullptr;
}

// Buttons and clips acting as buttons show the hand unless a script turned "useHandCursor" off.
bool ShowsHandCursor(KVRenderActionDisplayObject& object)
{
    KVRenderActionObject value;
    if (!object.GetMember(KVString(u"useHandCursor"), value) || value.Dereference()->IsUndefined())
        return true;
    return value.Dereference()->ToBoolean(8);
}

// A pointer transition on a button or a clip acting as one.
void RunPointerEvent(KVRenderActionDisplayObject* object, int event)
{
    if (auto* button = dynamic_cast<KVRenderActionButton*>(object))
        button->RunButtonEvent(event);
    else if (KVRenderActionMovieClip* clip = object->AsMovieClip())
        clip->RunClipEventNow(event);
}

void Broadcast(KVActionRuntime& runtime, const char16_t* objectName, const char16_t* message)
{
    KVRenderActionObject* object = runtime.GetClass(KVString(objectName));
    if (!object)
        return;
    runtime.CallMethodByName(*object, KVString(u"broadcastMessage"), {KVRenderActionObject(KVString(message))},
                             nullptr);
}

} // namespace

KVRenderActionDisplayObject* KVRenderer::HitTest(int32_t stageX, int32_t stageY)
{
    auto levels = m_levels.InDepthOrder();
    const KVRenderMatrix identity;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (KVRenderActionDisplayObject* hit = FindUnder(**it, identity, stageX, stageY))
            return hit;
    return nullptr;
}

bool KVRenderer::HitTestObjectAtPoint(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY)
{
    if (!object)
        return false;
    // The object alone is drawn into a pass and the rasterizer tests its shapes at the point.
    const int32_t width = std::max(m_viewRect.Width(), 1), height = std::max(m_viewRect.Height(), 1);
    KVPoint stage(stageX, stageY), device;
    m_viewMatrix.TransformPoint(device, stage);
    if (device.x < 0 || device.y < 0 || device.x >= width * kSupersampling || device.y >= height * kSupersampling)
        return false;
    m_rasterizer.SetSize(width, height);
    m_rasterizer.GrowTo(width, height);
    KVRenderDrawPass pass;
    pass.target.rasterizer = &m_rasterizer;
    pass.target.deviceMatrix = m_viewMatrix;
    pass.target.factor = kSupersampling;
    KVRenderMatrix parentWorld;
    if (object->GetParent())
        parentWorld = object->GetParent()->GetWorldMatrix();
    object->Draw(pass, parentWorld, KVRenderColorTransform());
    m_rasterizer.SetClipRect(KVRect(device.x, device.y, device.x, device.y));
    const bool hit = m_rasterizer.HitTestPoint() != nullptr;
    // The pass is spent: the next drawing starts afresh.
    InvalidateAll();
    return hit;
}

bool KVRenderer::IsKeyDown(uint16_t code) const
{
    return code < m_keysDown.size() && m_keysDown[code];
}

bool KVRenderer::MouseEvent(int32_t x, int32_t y, int kind)
{
    WindowToStage(x, y);
    m_mouseX = x;
    m_mouseY = y;
    m_runtime->BeginTick();
    if (KVRenderActionDisplayObject* dragged = GetDragTarget())
        dragged->DragTo(x, y);

    int event = kind == 3 ? KVRenderActionMovieClip::kEventMouseMove
                          : (kind == 4 ? KVRenderActionMovieClip::kEventMouseDown : KVRenderActionMovieClip::kEventMouseUp);
    for (auto& level : m_levels.InInstanceOrder())
        if (KVRenderActionMovieClip* root = level->AsMovieClip())
            root->BroadcastClipEvent(event);
    Broadcast(*m_runtime, u"Mouse", kind == 3 ? u"onMouseMove" : (kind == 4 ? u"onMouseDown" : u"onMouseUp"));

    // Clips with button handlers: roll over and out, press and release.
    KVRenderActionDisplayObject* over = ButtonClipOf(HitTest(x, y));
    auto* previous = dynamic_cast<KVRenderActionDisplayObject*>(m_underPointer.get());
    auto* pressed = dynamic_cast<KVRenderActionDisplayObject*>(m_pressed.get());
    if (over != previous) {
        if (previous && !pressed)
            RunPointerEvent(previous, KVRenderActionMovieClip::kEventRollOut);
        else if (previous && pressed == previous)
            RunPointerEvent(previous, KVRenderActionMovieClip::kEventDragOut);
        m_underPointer = KVActionRef(over);
        if (over && !pressed)
            RunPointerEvent(over, KVRenderActionMovieClip::kEventRollOver);
        else if (over && pressed == over)
            RunPointerEvent(over, KVRenderActionMovieClip::kEventDragOver);
    }
    if (kind == 4) {
        m_mouseDown = true;
        if (over) {
            m_pressed = KVActionRef(over);
            RunPointerEvent(over, KVRenderActionMovieClip::kEventPress);
        }
    } else if (kind == 5) {
        m_mouseDown = false;
        if (pressed) {
            m_pressed = nullptr;
            RunPointerEvent(pressed, pressed == over ? KVRenderActionMovieClip::kEventRelease
                                                     : KVRenderActionMovieClip::kEventReleaseOutside);
            if (pressed != over && over)
                RunPointerEvent(over, KVRenderActionMovieClip::kEventRollOver);
        }
    }
    RunActionQueue();
    EmptyRemovedObjects();
    return over && ShowsHandCursor(*over);
}

bool KVRenderer::KeyEvent(uint16_t code, uint16_t character, int kind)
{
    m_lastKeyCode = code;
    m_lastKeyChar = character;
    if (code < m_keysDown.size())
        m_keysDown[code] = kind == 6;
    m_runtime->BeginTick();
    Broadcast(*m_runtime, u"Key", kind == 6 ? u"onKeyDown" : u"onKeyUp");
    for (auto& level : m_levels.InInstanceOrder())
        if (KVRenderActionMovieClip* root = level->AsMovieClip())
            root->OnKeyEvent(kind == 6 ? KVRenderActionMovieClip::kEventKeyDown : KVRenderActionMovieClip::kEventKeyUp);
    RunActionQueue();
    EmptyRemovedObjects();
    return true;
}
