// KVRenderer: pointer and key events, clip-event broadcast, the pointer's button transitions, key
// presses for buttons, hit tests and dragging.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/geometry/KVFixedMath.h"
#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/button/KVMouseTarget.h"
#include "script/button/KVRenderActionButton.h"
#include "script/library/KVRenderActionKey.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/textfield/KVRenderActionTextField.h"

namespace {

bool Contains(const KVRect& r, int32_t x, int32_t y)
{
    return r.left != kKVRectUnset && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The topmost visible object under the point, children before their clip's own drawing; a button
// answers for its hit area. The dragged object and what it holds are never hit: the pointer looks
// through them at what lies below.
KVRenderActionDisplayObject* FindUnder(KVRenderActionDisplayObject& object, const KVRenderMatrix& parentWorld,
                                       int32_t x, int32_t y, const KVRenderActionDisplayObject* dragged)
{
    if (!object.IsVisible() || object.HasDisplayFlag(KVRenderActionDisplayObject::kIsMask) ||
        object.HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading) || &object == dragged)
        return nullptr;
    if (auto* button = dynamic_cast<KVRenderActionButton*>(&object))
        return button->HitTestArea(x, y) ? button : nullptr;
    KVRenderMatrix world = object.GetMatrix();
    world.Concat(parentWorld);
    if (KVRenderActionMovieClip* clip = object.AsMovieClip()) {
        auto children = clip->GetChildren().InDepthOrder();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (KVRenderActionDisplayObject* hit = FindUnder(**it, world, x, y, dragged))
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

// Every visible object under the point, topmost first (children above their clip's own drawing).
void CollectUnder(KVRenderActionDisplayObject& object, const KVRenderMatrix& parentWorld, int32_t x, int32_t y,
                  std::vector<KVRenderActionDisplayObject*>& out)
{
    if (!object.IsVisible() || object.HasDisplayFlag(KVRenderActionDisplayObject::kIsMask) ||
        object.HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading))
        return;
    KVRenderMatrix world = object.GetMatrix();
    world.Concat(parentWorld);
    KVRenderDisplayList* children = nullptr;
    if (KVRenderActionMovieClip* clip = object.AsMovieClip())
        children = &clip->GetChildren();
    else if (auto* button = dynamic_cast<KVRenderActionButton*>(&object))
        children = &button->GetChildren();
    const size_t before = out.size();
    if (children) {
        auto list = children->InDepthOrder();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            CollectUnder(**it, world, x, y, out);
    }
    KVRect stage;
    KVRect local = object.GetLocalBounds();
    if (out.size() > before || (local.left != kKVRectUnset && Contains(world.TransformRect(stage, local), x, y)))
        out.push_back(&object);
}

// Buttons and clips acting as buttons show the hand unless a script turned "useHandCursor" off
// or disabled them; other objects (pointer targets only in the all-objects mode) never do.
bool ShowsHandCursor(KVRenderActionDisplayObject& object)
{
    if (!dynamic_cast<KVRenderActionButton*>(&object) && !object.AsMovieClip())
        return false;
    if (!IsPointerEnabled(object))
        return false;
    KVRenderActionObject value;
    if (!object.GetMember(KVString(u"useHandCursor"), value) || value.Dereference()->IsUndefined())
        return true;
    return value.Dereference()->ToBoolean(8);
}

// Key-down: the first button on the stage with key-press actions for the key takes it.
bool DispatchKeyPress(KVRenderActionDisplayObject& object, uint16_t code, uint16_t character)
{
    if (object.IsRemoved())
        return false;
    if (auto* button = dynamic_cast<KVRenderActionButton*>(&object)) {
        if (button->OnKeyPress(code, character))
            return true;
        for (auto& child : button->GetChildren().InInstanceOrder())
            if (DispatchKeyPress(*child, code, character))
                return true;
        return false;
    }
    if (KVRenderActionMovieClip* clip = object.AsMovieClip())
        for (auto& child : clip->GetChildren().InInstanceOrder())
            if (DispatchKeyPress(*child, code, character))
                return true;
    return false;
}

// Each version group's object tells its own listeners.
void Broadcast(KVActionRuntime& runtime, const char16_t* objectName, const char16_t* message)
{
    std::vector<KVActionRef> objects;
    for (KVRenderActionObject* object : runtime.GroupGlobals(KVString(objectName)))
        objects.emplace_back(object);
    for (KVActionRef& object : objects)
        runtime.CallMethodByName(*object, KVString(u"broadcastMessage"), {KVRenderActionObject(KVString(message))},
                                 nullptr);
}

// Where each object of the tree was drawn on the stage: drawing for a hit test must not move the
// areas the next stage pass repaints for them.
void CollectDrawnBounds(KVRenderActionDisplayObject& object,
                        std::vector<std::pair<KVRenderActionDisplayObject*, KVRect>>& drawn)
{
    drawn.emplace_back(&object, object.GetDrawnBounds());
    KVRenderDisplayList* children = nullptr;
    if (KVRenderActionMovieClip* clip = object.AsMovieClip())
        children = &clip->GetChildren();
    else if (auto* button = dynamic_cast<KVRenderActionButton*>(&object))
        children = &button->GetChildren();
    if (children)
        for (auto& child : children->InInstanceOrder())
            CollectDrawnBounds(*child, drawn);
}

} // namespace

KVRenderActionDisplayObject* KVRenderer::HitTest(int32_t stageX, int32_t stageY)
{
    return TopmostAt(stageX, stageY, GetDragTarget());
}

KVRenderActionDisplayObject* KVRenderer::TopmostAt(int32_t stageX, int32_t stageY,
                                                   const KVRenderActionDisplayObject* lookedThrough)
{
    if (m_flags & kPlaceholderSound)
        return HitTestPlaceholders(stageX, stageY);
    auto levels = m_levels.InDepthOrder();
    const KVRenderMatrix identity;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (KVRenderActionDisplayObject* hit = FindUnder(**it, identity, stageX, stageY, lookedThrough))
            return hit;
    return nullptr;
}

void* KVRenderer::HitTestDrawnAt(int32_t stageX, int32_t stageY, const std::function<void(KVRenderDrawPass&)>& draw,
                                 bool anywhere)
{
    int32_t width = std::max(m_viewRect.Width(), 1), height = std::max(m_viewRect.Height(), 1);
    KVPoint stage(stageX, stageY), device;
    m_viewMatrix.TransformPoint(device, stage);
    KVRenderMatrix deviceMatrix = m_viewMatrix;
    if (anywhere) {
        // The view moves so that the point lands one pixel into a surface three pixels wide.
        deviceMatrix.tx = WrapToInt32(int64_t{deviceMatrix.tx} - device.x + kSupersampling);
        deviceMatrix.ty = WrapToInt32(int64_t{deviceMatrix.ty} - device.y + kSupersampling);
        device = KVPoint(kSupersampling, kSupersampling);
        width = height = 3;
    }
    if (device.x < 0 || device.y < 0 || device.x >= width * kSupersampling || device.y >= height * kSupersampling)
        return nullptr;
    KVRasterizer rasterizer;
    rasterizer.SetSupersampling(kSupersampling);
    rasterizer.SetSize(width, height);
    rasterizer.GrowTo(width, height);
    KVRenderDrawPass pass;
    pass.target.rasterizer = &rasterizer;
    pass.target.deviceMatrix = deviceMatrix;
    pass.target.factor = kSupersampling;
    pass.drawsHidden = anywhere;
    draw(pass);
    rasterizer.SetClipRect(KVRect(device.x, device.y, device.x, device.y));
    return rasterizer.HitTestPoint();
}

bool KVRenderer::HitTestObjectAtPoint(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY)
{
    return HitTestAlone(object, stageX, stageY, false);
}

bool KVRenderer::HitTestShapesAtPoint(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY)
{
    return HitTestAlone(object, stageX, stageY, true);
}

bool KVRenderer::HitTestAlone(KVRenderActionDisplayObject* object, int32_t stageX, int32_t stageY, bool anywhere)
{
    if (!object)
        return false;
    // The object alone is drawn and its shapes are tested at the point.
    return HitTestDrawnAt(stageX, stageY, [&](KVRenderDrawPass& pass) {
               KVRenderMatrix parentWorld;
               if (object->GetParent())
                   parentWorld = object->GetParent()->GetWorldMatrix();
               std::vector<std::pair<KVRenderActionDisplayObject*, KVRect>> drawn;
               CollectDrawnBounds(*object, drawn);
               object->Draw(pass, parentWorld, KVRenderColorTransform());
               for (const auto& [each, bounds] : drawn)
                   each->SetDrawnBounds(bounds);
           }, anywhere) != nullptr;
}

KVRenderActionDisplayObject* KVRenderer::HitTestPlaceholders(int32_t stageX, int32_t stageY)
{
    // Placeholders are drawn with the clip they stand for as owner.
    return static_cast<KVRenderActionDisplayObject*>(HitTestDrawnAt(stageX, stageY, [&](KVRenderDrawPass& pass) {
        m_levels.DrawSecondary(pass, KVRenderMatrix(), true, (m_flags & kPlaceholderSound) != 0, m_excludedPrefix);
    }));
}

KVRenderActionDisplayObject* KVRenderer::HitTestWithBounds(int32_t windowX, int32_t windowY, KVRect& bounds)
{
    bounds = KVRect();
    int32_t x = windowX, y = windowY;
    WindowToStage(x, y);
    KVRenderActionDisplayObject* hit = HitTestPlaceholders(x, y);
    if (hit)
        bounds = StageRectToWindow(hit->GetWorldBounds());
    return hit;
}

int KVRenderer::HitTestObject(int32_t windowX, int32_t windowY, std::vector<KVRenderActionDisplayObject*>& objects)
{
    objects.clear();
    int32_t x = windowX, y = windowY;
    WindowToStage(x, y);
    auto levels = m_levels.InDepthOrder();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        CollectUnder(**it, KVRenderMatrix(), x, y, objects);
    return static_cast<int>(objects.size());
}

KVRect KVRenderer::StageRectToWindow(const KVRect& stageRect) const
{
    if (stageRect.left == kKVRectUnset)
        return stageRect;
    KVRect device;
    m_viewMatrix.TransformRect(device, stageRect);
    return KVRect(device.left / kSupersampling, device.top / kSupersampling, device.right / kSupersampling,
                  device.bottom / kSupersampling);
}

void KVRenderer::StartDrag(KVRenderActionDisplayObject* object, int32_t windowX, int32_t windowY, const KVRect& constraint)
{
    if (!object)
        return;
    WindowToStage(windowX, windowY);
    m_mouseX = windowX;
    m_mouseY = windowY;
    object->StartDrag(false, constraint);
}

KVRect KVRenderer::DragTo(int32_t windowX, int32_t windowY)
{
    WindowToStage(windowX, windowY);
    m_mouseX = windowX;
    m_mouseY = windowY;
    if (KVRenderActionDisplayObject* dragged = GetDragTarget())
        dragged->DragTo(windowX, windowY);
    return DrawInvalid();
}

void KVRenderer::SetDragTarget(KVRenderActionDisplayObject* object)
{
    m_dragTarget = KVActionRef(object);
}

bool KVRenderer::IsKeyDown(uint16_t code) const
{
    return code < m_keysDown.size() && m_keysDown[code];
}

KVActionRef KVRenderer::TrackPointerAt(int32_t stageX, int32_t stageY, bool buttonChanged)
{
    // Buttons and clips with button handlers: the object under the pointer takes its button
    // transitions. The drop target looks through the dragged object, the pointer does not: a
    // dragged clip that passes under another loses the pointer to it.
    KVRenderActionDisplayObject* dragged = GetDragTarget();
    KVRenderActionDisplayObject* hit = HitTest(stageX, stageY);
    if (KVRenderActionMovieClip* clip = dragged ? dragged->AsMovieClip() : nullptr) {
        clip->SetDropTarget(hit);
        hit = TopmostAt(stageX, stageY, nullptr);
    }
    KVRenderActionDisplayObject* over = FindMouseTarget(hit);
    KVActionRef keepOver(over);
    m_pointer.Update(over, m_mouseDown, buttonChanged, dragged != nullptr);
    m_handCursor = over && ShowsHandCursor(*over);
    return keepOver;
}

void KVRenderer::ReplayPointer()
{
    // Content moved under a still pointer: what lies under it now takes its roll-over or roll-out
    // and the cursor follows. The pointer's own events (move, press, release) are not sent again.
    if (m_lastPointerKind == 0)
        return;
    SetFlag(kReplayingPointer, true);
    int32_t x = m_lastPointerX, y = m_lastPointerY;
    WindowToStage(x, y);
    m_mouseX = x;
    m_mouseY = y;
    KVActionRef over = TrackPointerAt(x, y, false);
    RunActionQueue();
    auto* target = static_cast<KVRenderActionDisplayObject*>(over.get());
    m_handCursor = target && ShowsHandCursor(*target);
    SetFlag(kReplayingPointer, false);
}

bool KVRenderer::MouseEvent(int32_t x, int32_t y, int kind)
{
    m_lastPointerX = x;
    m_lastPointerY = y;
    m_lastPointerKind = kind;
    WindowToStage(x, y);
    KVActionRuntime::TickSpan tick(*m_runtime);
    // The clips' pointer events and the Mouse listeners run before the pointer takes its new
    // place: they read the position it had, and a dragged clip has not followed it yet.
    int event = kind == 3 ? KVRenderActionMovieClip::kEventMouseMove
                          : (kind == 4 ? KVRenderActionMovieClip::kEventMouseDown : KVRenderActionMovieClip::kEventMouseUp);
    m_levels.DispatchEvent(*this, event);
    Broadcast(*m_runtime, u"Mouse", kind == 3 ? u"onMouseMove" : (kind == 4 ? u"onMouseDown" : u"onMouseUp"));
    RunActionQueue();
    m_mouseX = x;
    m_mouseY = y;
    if (KVRenderActionDisplayObject* dragged = GetDragTarget())
        dragged->DragTo(x, y);
    // Text fields: a press focuses the field and starts a selection that the pointer extends.
    KVRenderActionTextField::RoutePointerEvent(*this, kind == 4 ? HitTest(x, y) : nullptr, kind);

    // The button takes its new state first: a press or release away from the last move reaches the
    // objects on the way as a move with the button already changed.
    const bool buttonChanged = (kind == 4 || kind == 5) && m_mouseDown != (kind == 4);
    if (buttonChanged)
        m_mouseDown = kind == 4;
    KVActionRef over = TrackPointerAt(x, y, buttonChanged);
    RunActionQueue();
    EmptyRemovedObjects();
    auto* target = static_cast<KVRenderActionDisplayObject*>(over.get());
    m_handCursor = target && ShowsHandCursor(*target);
    return m_handCursor;
}

bool KVRenderer::KeyEvent(uint16_t code, uint16_t character, int kind)
{
    m_lastKeyCode = code;
    m_lastKeyChar = character;
    if (code < m_keysDown.size())
        m_keysDown[code] = kind == 6;
    KVActionRuntime::TickSpan tick(*m_runtime);
    // The Key object records the key; the focused object (a text field typing) sees it first.
    if (KVRenderActionKey* key = KVRenderActionKey::Find(*m_runtime))
        key->SetLastKey(code, character);
    if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(*m_runtime))
        selection->DispatchKey(kind);
    Broadcast(*m_runtime, u"Key", kind == 6 ? u"onKeyDown" : u"onKeyUp");
    for (auto& level : m_levels.InInstanceOrder())
        if (KVRenderActionMovieClip* root = level->AsMovieClip())
            root->OnKeyEvent(kind == 6 ? KVRenderActionMovieClip::kEventKeyDown : KVRenderActionMovieClip::kEventKeyUp);
    if (kind == 6)
        for (auto& level : m_levels.InInstanceOrder())
            if (DispatchKeyPress(*level, code, character))
                break;
    RunActionQueue();
    EmptyRemovedObjects();
    return true;
}
