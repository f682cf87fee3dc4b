// KVRenderActionDisplayObject: placement, naming, geometry, dragging and drawing of a plain character.
#include "player/display/KVRenderActionDisplayObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderDrawPass.h"
#include "player/filters/KVRenderCachedImage.h"
#include "player/shape/KVRenderMorphDef.h"
#include "player/shape/KVRenderShapeDef.h"
#include "swf/tags/KVRenderTextDef.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "script/button/KVRenderActionButton.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderTagCode.h"
#include "swf/tags/KVRenderButtonDef.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextFieldDef.h"

namespace {

int32_t TruncateTwips(double pixels)
{
    double twips = std::trunc(pixels * 20);
    if (!(twips > -2147483648.0 && twips < 2147483647.0))
        return 0;
    return static_cast<int32_t>(twips);
}

int32_t ToFixed(double value)
{
    double fixed = std::trunc(static_cast<double>(static_cast<float>(value)) * 65536);
    if (!(fixed > -2147483648.0 && fixed < 2147483647.0))
        return value < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(fixed);
}

} // namespace

KVRenderActionDisplayObject::KVRenderActionDisplayObject(KVRenderer* player, KVRenderActionDisplayObject* parent,
                                                         const KVRenderPlaceObject* placement,
                                                         KVRenderDictionary* dictionary)
    : KVRenderActionObject(player ? &player->GetRuntime() : nullptr), m_player(player), m_parent(parent),
      m_dictionary(dictionary),
      m_placement(placement ? std::make_unique<KVRenderPlaceObject>(*placement) : std::make_unique<KVRenderPlaceObject>())
{
    SetType(kActionDisplayObject);
    // Counted from the start: the constructors of subclasses already hand out references.
    SetFlags(static_cast<uint16_t>(GetFlags() | kValueHeap));
    if (placement) {
        m_depth = FromPlacementDepth(placement->m_depth);
        if (placement->HasFlag(KVRenderPlaceObject::kHasMatrix))
            m_matrix = placement->m_matrix;
        if (placement->HasFlag(KVRenderPlaceObject::kHasColorTransform))
            m_colorTransform = placement->m_colorTransform;
        if (placement->HasFlag(KVRenderPlaceObject::kHasRatio))
            m_ratio = placement->m_ratio;
        if (placement->HasFlag(KVRenderPlaceObject::kHasClipDepth)) {
            m_clipDepth = FromPlacementDepth(placement->m_clipDepth);
            m_displayFlags |= kIsMask;
        }
        m_name = placement->m_instanceName;
        m_placement->CopyFilters(*placement);
        if (placement->HasFlag(KVRenderPlaceObject::kHasBlendMode))
            m_blendMode = placement->m_blendMode;
        m_cacheAsBitmap = placement->HasFlag(KVRenderPlaceObject::kCacheAsBitmap);
    }
    if (parent) {
        m_url = parent->m_url;
        m_hasUrl = parent->m_hasUrl;
    }
    SyncPropertiesFromMatrix();
}

void KVRenderActionDisplayObject::SetUrl(const KVString* path)
{
    m_hasUrl = path != nullptr;
    m_url = KVString();
    if (!path)
        return;
    KVString text = *path;
    text.Replace(u":", u"|");
    text.Replace(u" ", u"%20");
    text.Replace(u"\\", u"/");
    text.Replace(u"-", u"%2D");
    // An absolute path here already starts with the slash that ends "file://".
    if (!text.IsEmpty() && text[0] == u'/')
        text = text.Mid(1);
    m_url = KVString(u"file:///") + text;
}

KVRenderActionDisplayObject::~KVRenderActionDisplayObject()
{
    if (m_definition)
        m_definition->DetachInstance();
}

void KVRenderActionDisplayObject::Clear()
{
    m_parent = nullptr;
    m_parentHold = nullptr;
    KVRenderActionObject::Clear();
}

void KVRenderActionDisplayObject::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionObject::CollectHeldObjects(out);
    if (m_parentHold)
        out.push_back(m_parentHold.get());
}

KVString KVRenderActionDisplayObject::ToString(int) const
{
    // A reference to an object taken off the stage reads as empty text.
    return IsRemoved() ? KVString() : GetPath();
}

bool KVRenderActionDisplayObject::SetDefinition(KVRenderDefinition* definition)
{
    if (definition == m_definition)
        return false;
    if (definition)
        definition->AttachInstance();
    if (m_definition)
        m_definition->DetachInstance();
    m_definition = definition;
    Invalidate();
    return true;
}

void KVRenderActionDisplayObject::SetName(const KVString& name)
{
    if (m_parent && !m_name.IsEmpty()) {
        KVRenderActionObject current;
        KVRenderActionVariable* member = m_parent->FindMember(m_name);
        if (member && (member->GetMemberFlags() & kMemberChildEntry) &&
            m_parent->KVRenderActionObject::GetMember(m_name, current) && current.GetTarget() == this)
            m_parent->DeleteMember(m_name);
    }
    m_name = name;
    OnRenamed();
    // Plain shapes are not reachable by name from scripts; clips, buttons and text fields are.
    const bool scriptVisible = GetType() != kActionDisplayObject || dynamic_cast<KVRenderTextFieldDef*>(m_definition) ||
                               dynamic_cast<KVRenderButtonDef*>(m_definition);
    // A variable the parent already holds under the name keeps it: the child is found by name
    // only once that variable goes.
    KVRenderActionVariable* held = m_parent && !name.IsEmpty() ? m_parent->FindMember(name) : nullptr;
    if (held && !(held->GetMemberFlags() & kMemberChildEntry))
        return;
    if (m_parent && !name.IsEmpty() && scriptVisible) {
        m_parent->KVRenderActionObject::SetMember(name, Reference(this), 0);
        if (KVRenderActionVariable* member = m_parent->FindMember(name))
            member->SetMemberFlags(member->GetMemberFlags() | kMemberChildEntry);
    }
}

void KVRenderActionDisplayObject::SetMatrix(const KVRenderMatrix& matrix)
{
    if (matrix == m_matrix)
        return;
    Invalidate();
    m_matrix = matrix;
    SyncPropertiesFromMatrix();
    Invalidate();
}

KVRenderMatrix KVRenderActionDisplayObject::GetWorldMatrix() const
{
    KVRenderMatrix world = m_matrix;
    for (const KVRenderActionDisplayObject* up = m_parent; up; up = up->m_parent)
        world.Concat(up->m_matrix);
    return world;
}

void KVRenderActionDisplayObject::ApplyPlacement(const KVRenderPlaceObject& placement, KVRenderDefinition* definition)
{
    bool changed = definition && SetDefinition(definition);
    if (!placement.m_instanceName.IsEmpty() && placement.m_instanceName != m_name)
        SetName(placement.m_instanceName);
    if (placement.HasFlag(KVRenderPlaceObject::kHasClipDepth)) {
        m_clipDepth = FromPlacementDepth(placement.m_clipDepth);
        SetDisplayFlag(kIsMask, true);
    }
    if (!HasDisplayFlag(kScriptMoved)) {
        if (placement.HasFlag(KVRenderPlaceObject::kHasMatrix) && !(placement.m_matrix == m_matrix)) {
            m_matrix = placement.m_matrix;
            changed = true;
        }
        if (placement.HasFlag(KVRenderPlaceObject::kHasColorTransform) &&
            !KVRenderColorTransform::IsEqual(placement.m_colorTransform, m_colorTransform)) {
            m_colorTransform = placement.m_colorTransform;
            m_colorTransform.UpdateIdentityFlag();
            changed = true;
        }
    }
    if (placement.HasFlag(KVRenderPlaceObject::kHasRatio) && placement.m_ratio != m_ratio) {
        m_ratio = placement.m_ratio;
        changed = true;
    }
    if (placement.HasFlag(KVRenderPlaceObject::kHasFilterList)) {
        m_placement->CopyFilters(placement);
        changed = true;
    }
    if (placement.HasFlag(KVRenderPlaceObject::kHasBlendMode) && placement.m_blendMode != m_blendMode) {
        m_blendMode = placement.m_blendMode;
        changed = true;
    }
    // cacheAsBitmap as the timeline gives it: a PlaceObject3 record states it either way, other
    // records only turn it on. A script's own setting stands until the timeline changes it.
    const bool cache = placement.HasFlag(KVRenderPlaceObject::kCacheAsBitmap);
    if ((cache || placement.GetCode() == kTagPlaceObject3) &&
        cache != m_placement->HasFlag(KVRenderPlaceObject::kCacheAsBitmap)) {
        m_placement->m_flags ^= KVRenderPlaceObject::kCacheAsBitmap;
        SetCacheAsBitmap(cache);
        changed = true;
    }
    // A new character at the depth keeps the object's clip actions unless the record brings its own.
    if (placement.HasFlag(KVRenderPlaceObject::kHasCharacter) && placement.HasFlag(KVRenderPlaceObject::kHasClipActions))
        m_placement->CopyClipActions(placement);
    if (changed) {
        SyncPropertiesFromMatrix();
        Invalidate();
    }
}

void KVRenderActionDisplayObject::CommitScriptColorTransform()
{
    m_colorTransform.UpdateIdentityFlag();
    m_displayFlags |= kScriptMoved;
    Invalidate();
}

KVRect KVRenderActionDisplayObject::GetLocalBounds()
{
    KVRect bounds;
    if (auto* morph = dynamic_cast<KVRenderMorphDef*>(m_definition))
        morph->GetBoundsAt(m_ratio, bounds);
    else if (auto* shape = dynamic_cast<KVRenderShapeDef*>(m_definition))
        shape->GetShapeBounds(bounds); // the shape's own rectangle: strokes as the file gives them
    else if (auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(m_definition)) {
        // A picture's size is known once it is decoded (this object holds it, so it stays).
        bitmap->GetBitmap();
        bitmap->GetBounds(bounds);
    } else if (m_definition)
        m_definition->GetBounds(bounds);
    return bounds;
}

KVRect KVRenderActionDisplayObject::GetBoundsThrough(const KVRenderMatrix& matrix)
{
    KVRect local = GetLocalBounds();
    if (local.left == kKVRectUnset)
        return local;
    if (local.right == local.left && local.bottom == local.top)
        return KVRect(0, 0, 0, 0);
    // Each corner is carried exactly and rounded to the nearest twip on its own, so that the
    // extent of a turned object does not gain a twip from products cut one by one.
    const double a = matrix.a / 65536.0, b = matrix.b / 65536.0, c = matrix.c / 65536.0, d = matrix.d / 65536.0;
    auto place = [](double product, int32_t offset) {
        const double rounded = std::nearbyint(product);
        const int64_t twips = rounded > -9.0e18 && rounded < 9.0e18 ? static_cast<int64_t>(rounded) : 0;
        return WrapToInt32(twips + offset);
    };
    KVRect out;
    for (int corner = 0; corner < 4; ++corner) {
        const KVPoint p = local.GetHandlePoint(corner);
        out.IncludePoint(KVPoint(place(a * p.x + c * p.y, matrix.tx), place(b * p.x + d * p.y, matrix.ty)));
    }
    return out;
}

namespace {

// A script coordinate in twips as points take it: truncated; NaN is 0 and a value beyond 32 bits
// is the lowest integer.
int32_t PointTwips(double pixels)
{
    if (IsActionNaN(pixels) || std::isnan(pixels))
        return 0;
    const double twips = std::trunc(pixels * 20);
    return twips >= -2147483648.0 && twips <= 2147483647.0 ? static_cast<int32_t>(twips) : INT32_MIN;
}

int32_t WrappingAdd(int32_t x, int32_t y)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}

// Points go through matrices in single precision, as the factors are kept: a..d as floats,
// tx and ty in twips. A scaled part is rounded half to even; a NaN or infinite one is 0, one
// beyond 32 bits the lowest integer.
int32_t RoundSingle(float v)
{
    if (!std::isfinite(v))
        return 0;
    if (!(v < 2147483648.0f && v >= -2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(std::nearbyint(v));
}

struct SingleMatrix {
    float a = 1, b = 0, c = 0, d = 1;
    int32_t tx = 0, ty = 0;

    explicit SingleMatrix(const KVRenderMatrix& m)
        : a(static_cast<float>(m.a / 65536.0)), b(static_cast<float>(m.b / 65536.0)),
          c(static_cast<float>(m.c / 65536.0)), d(static_cast<float>(m.d / 65536.0)), tx(m.tx), ty(m.ty)
    {
    }

    // This matrix after the inner one: each product is rounded to single precision as it is
    // taken, so that a chain of parents gives the same factors it would with floats kept.
    void AfterInner(const SingleMatrix& inner)
    {
        const int32_t ox = WrappingAdd(RoundSingle(a * static_cast<float>(inner.tx) + c * static_cast<float>(inner.ty)), tx);
        const int32_t oy = WrappingAdd(RoundSingle(b * static_cast<float>(inner.tx) + d * static_cast<float>(inner.ty)), ty);
        const float oa = a * inner.a + c * inner.b, ob = b * inner.a + d * inner.b;
        const float oc = a * inner.c + c * inner.d, od = b * inner.c + d * inner.d;
        a = oa;
        b = ob;
        c = oc;
        d = od;
        tx = ox;
        ty = oy;
    }

    // Twips to pixels taken first: the factors shrink and the translation becomes whole pixels.
    void ScaleDown(float factor)
    {
        a *= factor;
        b *= factor;
        c *= factor;
        d *= factor;
        tx = RoundSingle(factor * static_cast<float>(tx));
        ty = RoundSingle(factor * static_cast<float>(ty));
    }

    // False, leaving it as it was, when it flattens the plane (or nearly: the determinant is
    // within a float's epsilon of 0).
    bool Invert()
    {
        const float det = a * d - b * c;
        if (!(std::fabs(det) > std::numeric_limits<float>::epsilon()))
            return false;
        const float x = static_cast<float>(tx), y = static_cast<float>(ty);
        const int32_t itx = RoundSingle((d * x - c * y) / -det);
        const int32_t ity = RoundSingle((b * x - a * y) / det);
        const float ia = d / det, ib = b / -det, ic = c / -det, id = a / det;
        a = ia;
        b = ib;
        c = ic;
        d = id;
        tx = itx;
        ty = ity;
        return true;
    }

    void Apply(int32_t& x, int32_t& y) const
    {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        x = WrappingAdd(RoundSingle(a * fx + c * fy), tx);
        y = WrappingAdd(RoundSingle(b * fx + d * fy), ty);
    }
};

// The object's matrix after each parent's, up to its level.
SingleMatrix SingleWorldMatrix(const KVRenderActionDisplayObject& object)
{
    SingleMatrix world(object.GetMatrix());
    for (const KVRenderActionDisplayObject* up = object.GetParent(); up; up = up->GetParent()) {
        SingleMatrix outer(up->GetMatrix());
        outer.AfterInner(world);
        world = outer;
    }
    return world;
}

void TransformPixels(const SingleMatrix& m, double& x, double& y)
{
    int32_t px = PointTwips(x), py = PointTwips(y);
    m.Apply(px, py);
    x = px / 20.0;
    y = py / 20.0;
}

} // namespace

void KVRenderActionDisplayObject::GlobalToLocalPixels(double& x, double& y) const
{
    SingleMatrix inverse = SingleWorldMatrix(*this);
    if (inverse.Invert())
        TransformPixels(inverse, x, y);
    // else a flattened object has no local point for a stage point: it stays as given
}

void KVRenderActionDisplayObject::LocalToGlobalPixels(double& x, double& y) const
{
    TransformPixels(SingleWorldMatrix(*this), x, y);
}

void KVRenderActionDisplayObject::PointerToLocalPixels(int32_t stageX, int32_t stageY, double& x, double& y) const
{
    // The pointer and the object's placement are taken to whole stage pixels before the object's
    // turn and scale are undone; a flattened object gives the pixels themselves as twips.
    constexpr float kPixelsPerTwip = 1.0f / 20;
    int32_t px = RoundSingle(kPixelsPerTwip * static_cast<float>(stageX));
    int32_t py = RoundSingle(kPixelsPerTwip * static_cast<float>(stageY));
    SingleMatrix toLocal = SingleWorldMatrix(*this);
    toLocal.ScaleDown(kPixelsPerTwip);
    if (toLocal.Invert())
        toLocal.Apply(px, py);
    x = px / 20.0;
    y = py / 20.0;
}

KVString KVRenderActionDisplayObject::GetPath() const
{
    // A level root has an empty _name; its path names the level.
    if (!m_parent) {
        KVString path;
        path.Format(u"_level%d", m_depth);
        return path;
    }
    return m_parent->GetPath() + KVString(u".") + m_name;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::GetMask() const
{
    // Derived from the depths whenever asked, so it can never point at a mask that has gone.
    const KVRenderDisplayList* list = nullptr;
    if (!m_parent)
        list = m_player && !IsRemoved() ? &m_player->GetLevels() : nullptr;
    else if (KVRenderActionMovieClip* clip = m_parent->AsMovieClip())
        list = &clip->GetChildren();
    else if (auto* button = dynamic_cast<KVRenderActionButton*>(m_parent))
        list = &button->GetChildren();
    return list && list->Contains(this) ? list->FindMaskFor(*this) : nullptr;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::GetLevelRoot()
{
    KVRenderActionDisplayObject* root = this;
    while (root->m_parent)
        root = root->m_parent;
    return root;
}

KVRenderActionDisplayObject* KVRenderActionDisplayObject::GetScriptRoot()
{
    KVRenderActionDisplayObject* root = this;
    while (!root->m_lockRoot && root->m_parent)
        root = root->m_parent;
    return root;
}

void KVRenderActionDisplayObject::Invalidate()
{
    if (!m_player)
        return;
    // What the object showed when last drawn and what it covers now (widened by its filters' reach).
    bool added = false;
    auto add = [&](const KVRect& rect) {
        if (rect.left == kKVRectUnset)
            return;
        m_player->InvalidateRect(rect);
        added = true;
    };
    add(m_drawnBounds);
    KVRect now = GetBoundsThrough(GetWorldMatrix());
    if (now.left != kKVRectUnset && m_cache) {
        // The margin is in device pixels: in twips it depends on the view's scale. The image also
        // rounds out to whole pixels and an even size: three pixels more.
        const KVRenderMatrix& view = m_player->GetViewMatrix();
        const int64_t scale = std::max<int64_t>(std::min(std::abs(int64_t{view.a}), std::abs(int64_t{view.d})), 1);
        auto twips = [&](int32_t pixels) {
            const int64_t value = ((int64_t{pixels} + 3) * KVRenderer::kSupersampling * 65536 + scale - 1) / scale;
            return static_cast<int32_t>(std::min<int64_t>(value, 1 << 24));
        };
        now.InflateRect(twips(m_cache->GetMarginX()), twips(m_cache->GetMarginY()));
    }
    if (!(now == m_drawnBounds))
        add(now);
    // A change inside a cached image changes the whole image, and its filters reach beyond the change.
    for (KVRenderActionDisplayObject* object = this; object; object = object->m_parent) {
        if (!object->m_cache)
            continue;
        object->m_cache->MarkStale();
        if (object != this)
            add(object->m_drawnBounds);
    }
    // An object that covers nothing known may still show something: repaint everything.
    if (!added && m_definition)
        m_player->InvalidateAll();
}

void KVRenderActionDisplayObject::SetBlendMode(uint8_t mode)
{
    if (mode == m_blendMode)
        return;
    m_blendMode = mode;
    Invalidate();
}

void KVRenderActionDisplayObject::SetCacheAsBitmap(bool on)
{
    if (on == m_cacheAsBitmap)
        return;
    m_cacheAsBitmap = on;
    Invalidate();
}

KVRenderCachedImage& KVRenderActionDisplayObject::EnsureCachedImage()
{
    if (!m_cache)
        m_cache = std::make_unique<KVRenderCachedImage>();
    return *m_cache;
}

void KVRenderActionDisplayObject::DetachFromParent()
{
    if (m_parent && !m_name.IsEmpty()) {
        KVRenderActionObject current;
        const KVRenderActionVariable* member = m_parent->FindMember(m_name);
        if (member && (member->GetMemberFlags() & kMemberChildEntry) &&
            m_parent->KVRenderActionObject::GetMember(m_name, current) && current.GetTarget() == this)
            m_parent->DeleteMember(m_name);
    }
}

void KVRenderActionDisplayObject::RemoveFromStage(bool, bool)
{
    if (IsRemoved())
        return;
    KVActionRef keep(this);
    Invalidate();
    DetachFromParent();
    if (m_player)
        m_player->ForgetDisplayObject(this);
    m_displayFlags |= kRemoved;
    m_parentHold.reset(m_parent);
}

void KVRenderActionDisplayObject::RebuildMatrix()
{
    KVRenderMatrix scale;
    scale.SetScale(ToFixed(m_xscale / 100), ToFixed(m_yscale / 100));
    KVRenderMatrix rotation;
    // Without a readable rotation the transform keeps the angles it has. The y axis keeps its own
    // angle, so a skew from the timeline survives scaling.
    const double radians = IsActionNaN(m_rotation) ? std::atan2(m_matrix.b / 65536.0, m_matrix.a / 65536.0)
                                                   : m_rotation * std::numbers::pi / 180;
    const double yRadians = IsActionNaN(m_rotation) ? std::atan2(-m_matrix.c / 65536.0, m_matrix.d / 65536.0)
                                                    : m_yAngle * std::numbers::pi / 180;
    rotation.a = ToFixed(std::cos(radians));
    rotation.b = ToFixed(std::sin(radians));
    rotation.c = ToFixed(-std::sin(yRadians));
    rotation.d = ToFixed(std::cos(yRadians));
    KVRenderMatrix built = scale;
    built.Concat(rotation);
    built.tx = m_matrix.tx;
    built.ty = m_matrix.ty;
    if (built == m_matrix)
        return;
    Invalidate();
    m_matrix = built;
    m_displayFlags |= kScriptMoved;
    Invalidate();
}

void KVRenderActionDisplayObject::SyncPropertiesFromMatrix()
{
    ReadScaleAndRotation(m_matrix.a / 65536.0, m_matrix.b / 65536.0, m_matrix.c / 65536.0, m_matrix.d / 65536.0, true);
}

void KVRenderActionDisplayObject::ReadBackScaleAndRotation()
{
    // The factors as the values kept give them, each rounded to single precision on the way.
    constexpr double kRadians = std::numbers::pi / 180;
    const bool turned = !IsActionNaN(m_rotation);
    const double xTurn = turned ? m_rotation * kRadians : 0;
    const double yTurn = turned ? m_yAngle * kRadians : 0;
    const double xScale = IsActionNaN(m_xscale) ? 0 : m_xscale / 100;
    const double yScale = IsActionNaN(m_yscale) ? 0 : m_yscale / 100;
    ReadScaleAndRotation(static_cast<float>(xScale * std::cos(xTurn)), static_cast<float>(xScale * std::sin(xTurn)),
                         static_cast<float>(-yScale * std::sin(yTurn)), static_cast<float>(yScale * std::cos(yTurn)),
                         false);
}

void KVRenderActionDisplayObject::ReadBackScaleAndRotationOf(const KVRenderActionDisplayObject& original)
{
    m_xscale = original.m_xscale;
    m_yscale = original.m_yscale;
    m_rotation = original.m_rotation;
    m_yAngle = original.m_yAngle;
    ReadBackScaleAndRotation();
}

void KVRenderActionDisplayObject::ReadScaleAndRotation(double a, double b, double c, double d, bool rounded)
{
    constexpr double kDegrees = 180 / std::numbers::pi;
    m_xscale = std::sqrt(a * a + b * b) * 100;
    m_yscale = std::sqrt(c * c + d * d) * 100;
    // A mirrored matrix shows as a negative x scale.
    if (a * d - b * c < 0)
        m_xscale = -m_xscale;
    m_rotation = (a == 0 && b == 0) ? 0 : std::atan2(m_xscale < 0 ? -b : b, m_xscale < 0 ? -a : a) * kDegrees;
    if (rounded)
        m_rotation = std::round(m_rotation * 1e6) / 1e6;
    // The y axis's angle; what differs from the x axis's by less than the matrix's precision
    // (a 16.16 unit of the shorter axis) is no skew.
    m_yAngle = (c == 0 && d == 0) ? m_rotation : std::atan2(-c, d) * kDegrees;
    if (rounded)
        m_yAngle = std::round(m_yAngle * 1e6) / 1e6;
    const double shortest = std::min(std::hypot(a, b), std::hypot(c, d));
    const double precision = shortest > 0 ? (1.0 / 65536) / shortest * 180 / std::numbers::pi : 360;
    if (std::abs(std::remainder(m_yAngle - m_rotation, 360.0)) <= precision)
        m_yAngle = m_rotation;
    if (rounded) {
        m_xscale = std::round(m_xscale * 1e6) / 1e6;
        m_yscale = std::round(m_yscale * 1e6) / 1e6;
    }
}

void KVRenderActionDisplayObject::StartDrag(bool lockCenter, const KVRect& constraint)
{
    m_dragConstraint = constraint;
    if (constraint.left != kKVRectUnset && m_parent) {
        // Corner by corner: a constraint of a single point pins the object there.
        KVRect stage;
        for (int corner = 0; corner < 4; ++corner) {
            KVPoint point;
            m_parent->GetWorldMatrix().TransformPoint(point, constraint.GetHandlePoint(corner));
            stage.IncludePoint(point);
        }
        m_dragConstraint = stage;
    }
    m_displayFlags |= kDragging;
    if (!m_player)
        return;
    m_player->SetDragTarget(this);
    if (lockCenter) {
        m_dragOffsetX = m_dragOffsetY = 0;
    } else {
        KVPoint position(m_matrix.tx, m_matrix.ty), stage = position;
        if (m_parent)
            m_parent->GetWorldMatrix().TransformPoint(stage, position);
        m_dragOffsetX = m_player->GetMouseX() - stage.x;
        m_dragOffsetY = m_player->GetMouseY() - stage.y;
    }
    // The object stays where it is until the pointer moves or the frame's actions end.
}

void KVRenderActionDisplayObject::DragTo(int32_t stageX, int32_t stageY)
{
    KVPoint point(stageX - m_dragOffsetX, stageY - m_dragOffsetY);
    if (m_dragConstraint.left != kKVRectUnset)
        point = m_dragConstraint.ClampPoint(point);
    double x = point.x / 20.0, y = point.y / 20.0;
    if (m_parent)
        m_parent->GlobalToLocalPixels(x, y);
    KVRenderMatrix moved = m_matrix;
    moved.tx = TruncateTwips(x);
    moved.ty = TruncateTwips(y);
    if (!(moved == m_matrix)) {
        Invalidate();
        m_matrix = moved;
        m_displayFlags |= kScriptMoved;
        Invalidate();
    }
}

void KVRenderActionDisplayObject::Draw(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld,
                                       const KVRenderColorTransform& parentColor)
{
    auto* shape = dynamic_cast<KVRenderShapeDef*>(m_definition);
    auto* text = shape ? nullptr : dynamic_cast<KVRenderTextDef*>(m_definition);
    auto* bitmap = shape || text ? nullptr : dynamic_cast<KVRenderBitmapDef*>(m_definition);
    if ((!shape && !text && !bitmap) || !pass.Shows(m_visible))
        return;
    KVRenderColorTransform color = parentColor;
    color.Concat(m_colorTransform);
    color.UpdateIdentityFlag();
    KVShapeDrawParams params;
    params.owner = this;
    params.matrix = m_matrix;
    params.matrix.Concat(parentWorld);
    params.colorTransform = color.IsIdentity() ? nullptr : &color;
    params.ratio = m_ratio;
    if (text)
        pass.DrawText(*text, params);
    else if (bitmap)
        pass.DrawBitmap(*bitmap, params);
    else
        pass.DrawShape(*shape, params);
}
