// The SWF properties of a display object by index and by member name.
#include <cmath>
#include <numbers>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "player/raster/KVRasterBlend.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/value/KVActionConversions.h"

namespace {

constexpr const char16_t* kPropertyNames[] = {
    u"_x",          u"_y",         u"_xscale",     u"_yscale",  u"_currentframe", u"_totalframes",
    u"_alpha",      u"_visible",   u"_width",      u"_height",  u"_rotation",     u"_target",
    u"_framesloaded", u"_name",    u"_droptarget", u"_url",     u"_highquality",  u"_focusrect",
    u"_soundbuftime", u"_quality", u"_xmouse",     u"_ymouse",
};

constexpr const char16_t* kQualityNames[] = {u"LOW", u"MEDIUM", u"HIGH", u"BEST"};

// A number as the player keeps a 32-bit setting: cut toward zero, and what lies outside the
// range (an infinity included) becomes the lowest value.
int32_t PlayerInteger(double n)
{
    return n >= -2147483648.0 && n < 2147483648.0 ? static_cast<int32_t>(n) : INT32_MIN;
}

// A rectangle's width or height in twips; bounds that span more than half the twip range still
// measure.
double Extent(const KVRect& rect, bool horizontal)
{
    return horizontal ? static_cast<double>(rect.right) - rect.left : static_cast<double>(rect.bottom) - rect.top;
}

} // namespace

int32_t KVRenderActionDisplayObject::FindPropertyIndex(const KVString& name)
{
    if (name.GetLength() < 2 || name[0] != u'_')
        return -1;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPropertyNames)); ++i)
        if (EqualsIgnoringCase(name, kPropertyNames[i]))
            return i;
    return -1;
}

bool KVRenderActionDisplayObject::GetMember(const KVString& name, KVRenderActionObject& result)
{
    if (!name.IsEmpty() && name[0] == u'_') {
        int32_t index = FindPropertyIndex(name);
        // An object taken off the stage has no properties left once its unload event has run.
        if (index >= 0 && IsRemoved() && !HasDisplayFlag(kUnloadQueued))
            return false;
        if (index >= 0 && GetPropertyByIndex(index, result))
            return true;
        // A variable a script set under one of these names hides the built-in one.
        if (index < 0 && FindMember(name))
            return KVRenderActionObject::GetMember(name, result);
        if (EqualsIgnoringCase(name, u"_parent")) {
            if (!m_parent)
                return false;
            result.SetReference(m_parent);
            return true;
        }
        if (EqualsIgnoringCase(name, u"_root")) {
            result.SetReference(GetScriptRoot());
            return true;
        }
        if (AsMovieClip() && EqualsIgnoringCase(name, u"_lockroot")) {
            result.SetBoolean(m_lockRoot);
            return true;
        }
        if (EqualsIgnoringCase(name, u"_global") && GetOwner() && GetOwner()->GetSWFVersion() >= 6 &&
            GetOwner()->GetGlobal()) {
            result.SetReference(GetOwner()->GetGlobal());
            return true;
        }
    }
    // The drawing properties of version 8; older movies see plain variables by these names.
    const bool drawingProperties = GetOwner() && GetOwner()->GetSWFVersion() >= 8;
    if (drawingProperties && name == KVString(u"blendMode")) {
        result.SetString(KVString(BlendModeName(m_blendMode)));
        return true;
    }
    if (drawingProperties && name == KVString(u"cacheAsBitmap")) {
        result.SetBoolean(m_cacheAsBitmap);
        return true;
    }
    if (name == KVString(u"tabIndex") && GetOwner() && GetOwner()->GetSWFVersion() >= 6) {
        if (m_tabIndex)
            result.SetNumber(*m_tabIndex);
        else
            result.SetUndefined();
        return true;
    }
    return KVRenderActionObject::GetMember(name, result);
}

bool KVRenderActionDisplayObject::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    if (!name.IsEmpty() && name[0] == u'_') {
        int32_t index = FindPropertyIndex(name);
        if (index >= 0) {
            SetPropertyByIndex(index, value);
            return true;
        }
        if (AsMovieClip() && EqualsIgnoringCase(name, u"_lockroot")) {
            m_lockRoot = value.Dereference()->ToBoolean(GetOwner() ? GetOwner()->GetSWFVersion() : 8);
            return true;
        }
    }
    const bool drawingProperties = GetOwner() && GetOwner()->GetSWFVersion() >= 8;
    if (drawingProperties && name == KVString(u"blendMode")) {
        // A mode number (its low byte) or an exact name; null and undefined mean normal; anything
        // else leaves the mode alone.
        const KVRenderActionObject* v = value.Dereference();
        int mode = -1;
        if (v->IsUndefinedOrNull())
            mode = 0;
        else if (v->IsNumeric() && !v->IsNaN())
            mode = TruncateToInt32(v->ToNumber(8)) & 0xFF;
        else if (v->IsString())
            mode = BlendModeFromName(v->GetStringPayload().GetString(), v->GetStringPayload().GetLength());
        if (mode >= 0 && mode < 15)
            SetBlendMode(static_cast<uint8_t>(mode));
        return true;
    }
    if (drawingProperties && name == KVString(u"cacheAsBitmap")) {
        SetCacheAsBitmap(value.Dereference()->ToBoolean(GetOwner() ? GetOwner()->GetSWFVersion() : 8));
        return true;
    }
    if (name == KVString(u"tabIndex") && GetOwner() && GetOwner()->GetSWFVersion() >= 6) {
        m_tabIndex = TabIndexOf(value);
        return true;
    }
    return KVRenderActionObject::SetMember(name, value, flags);
}

bool KVRenderActionDisplayObject::StoresNameAsMember(const KVString& name) const
{
    // The names SetMember takes itself above.
    return (name.IsEmpty() || name[0] != u'_') && name != KVString(u"blendMode") &&
           name != KVString(u"cacheAsBitmap") && name != KVString(u"tabIndex");
}

std::optional<double> KVRenderActionDisplayObject::TabIndexOf(const KVRenderActionObject& given)
{
    const KVRenderActionObject* value = given.Dereference();
    if (value->IsUndefinedOrNull())
        return std::nullopt;
    // A text field takes any value as a number (an object's valueOf runs) and keeps it unsigned;
    // clips and buttons take numbers and booleans, anything else being the lowest index.
    // -1 in either form means no index.
    if (GetType() == kActionTextField) {
        const double number = GetOwner() ? GetOwner()->GetContext().ToNumber(given) : value->ToNumber(8);
        const uint32_t index = static_cast<uint32_t>(WrapToInt32(number));
        if (index == UINT32_MAX)
            return std::nullopt;
        return static_cast<double>(index);
    }
    if (!value->IsNumeric() && value->GetType() != kActionBoolean)
        return static_cast<double>(INT32_MIN);
    const int32_t index = WrapToInt32(value->ToNumber(8));
    if (index == -1)
        return std::nullopt;
    return static_cast<double>(index);
}

void KVRenderActionDisplayObject::FitExtent(bool horizontal, double pixels)
{
    // The scales come from the untransformed content and the turn: the target scales are the
    // size over the content's width and over its height, mixed by the turn's cosine and sine
    // and the content's aspect; the other axis keeps a mix of both current scales. What has no
    // answer (no content, a flat one) leaves a zero scale.
    KVRect local = GetLocalBounds();
    const double width = local.left == kKVRectUnset ? 0 : Extent(local, true) / 20.0;
    const double height = local.left == kKVRectUnset ? 0 : Extent(local, false) / 20.0;
    const double aspect = height / width;
    const double targetX = pixels / width, targetY = pixels / height;
    const double turn = m_rotation * std::numbers::pi / 180;
    const double cosine = std::fabs(std::cos(turn)), sine = std::fabs(std::sin(turn));
    const double spread = (cosine + aspect * sine) * (aspect * cosine + sine);
    const double scaleX = m_xscale / 100, scaleY = m_yscale / 100;
    double newX, newY;
    if (horizontal) {
        newX = aspect * (cosine * targetX + sine * targetY) / spread;
        newY = (sine * scaleX + aspect * cosine * scaleY) / (aspect * cosine + sine);
    } else {
        newX = (cosine * scaleX + aspect * sine * scaleY) / (cosine + aspect * sine);
        newY = aspect * (sine * targetX + cosine * targetY) / spread;
    }
    m_xscale = IsActionNaN(newX) ? 0 : newX * 100;
    m_yscale = IsActionNaN(newY) ? 0 : newY * 100;
    RebuildMatrix();
}

bool KVRenderActionDisplayObject::GetPropertyByIndex(int32_t index, KVRenderActionObject& result)
{
    switch (index) {
    case 0:
        result.SetNumber(m_matrix.tx / 20.0);
        return true;
    case 1:
        result.SetNumber(m_matrix.ty / 20.0);
        return true;
    case 2:
        result.SetNumber(m_xscale);
        return true;
    case 3:
        result.SetNumber(m_yscale);
        return true;
    case 6:
        result.SetNumber(m_colorTransform.alphaMul * 100.0 / 256);
        return true;
    case 7:
        result.SetBoolean(m_visible);
        return true;
    case 8:
    case 9: {
        KVRect bounds = GetBoundsThrough(m_matrix);
        double size = bounds.left == kKVRectUnset ? 0 : Extent(bounds, index == 8) / 20.0;
        result.SetNumber(size);
        return true;
    }
    case 10:
        result.SetNumber(m_rotation);
        return true;
    case 11: {
        // Slash form: a level's root reads "/"; below it the names follow "/" on level 0 and
        // "_levelN/" on the other levels.
        KVString path;
        const KVRenderActionDisplayObject* top = this;
        for (; top->m_parent; top = top->m_parent)
            path = KVString(u"/") + top->m_name + path;
        if (path.IsEmpty())
            path = KVString(u"/");
        else if (top->m_depth != 0) {
            KVString level;
            level.Format(u"_level%d", top->m_depth);
            path = level + path;
        }
        result.SetString(path);
        return true;
    }
    case 13:
        result.SetString(m_name);
        return true;
    case 15:
        if (m_hasUrl)
            result.SetString(m_url);
        else
            result.SetUndefined();
        return true;
    case 16: {
        // Best reads 2, high 1, medium and low 0.
        const int quality = m_player ? m_player->GetQuality() : 2;
        result.SetInteger(quality == 3 ? 2 : quality == 2 ? 1 : 0);
        return true;
    }
    case 17: {
        // Before version 6 the player's own setting, 0 or 1, whatever object is asked; later a
        // level root answers the player's setting and any other object its own, null when unset.
        const bool shared = !m_parent || !GetOwner() || GetOwner()->GetSWFVersion() < 6;
        const bool show = m_player ? m_player->GetFocusRect() : true;
        if (shared && GetOwner() && GetOwner()->GetSWFVersion() < 6)
            result.SetInteger(show ? 1 : 0);
        else if (shared)
            result.SetBoolean(show);
        else if (m_hasFocusRect)
            result.SetBoolean(m_focusRect);
        else
            result.SetNull();
        return true;
    }
    case 14:
        // Nothing dropped on: an empty text, undefined for scripts before version 6.
        if (GetOwner() && GetOwner()->GetSWFVersion() < 6)
            result.SetUndefined();
        else
            result.SetString(KVString());
        return true;
    case 18:
        result.SetInteger(m_player ? m_player->GetSoundBufferTime() : 5);
        return true;
    case 19:
        result.SetString(KVString(kQualityNames[m_player ? m_player->GetQuality() : 2]));
        return true;
    case 20:
    case 21: {
        double x = 0, y = 0;
        PointerToLocalPixels(m_player ? m_player->GetMouseX() : 0, m_player ? m_player->GetMouseY() : 0, x, y);
        result.SetNumber(index == 20 ? x : y);
        return true;
    }
    default:
        return false;
    }
}

void KVRenderActionDisplayObject::SetPropertyByIndex(int32_t index, const KVRenderActionObject& value)
{
    const KVRenderActionObject* v = value.Dereference();
    KVActionRuntime* runtime = GetOwner();
    const int version = runtime ? runtime->GetSWFVersion() : 8;
    if (index == 17 && m_parent && version >= 6) {
        // An object's own setting: null and undefined unset it.
        m_hasFocusRect = !v->IsUndefinedOrNull();
        m_focusRect = m_hasFocusRect && v->ToBoolean(version);
        return;
    }
    // Undefined and null leave every property but the name as it was, in every version; the name
    // takes their text ("" for undefined before version 7).
    if (v->IsUndefinedOrNull() && index != 13)
        return;
    // Through the running context, so that an object's own valueOf and toString are called.
    auto number = [&]() { return runtime ? runtime->GetContext().ToNumber(*v) : v->ToNumber(8); };
    auto text = [&]() { return runtime ? runtime->GetContext().ToString(*v) : v->ToString(8); };
    switch (index) {
    case 0:
    case 1: {
        double n = number();
        if (IsActionNaN(n))
            return;
        // Twips saturate at the 32-bit limits; an infinity lands on the lowest.
        const double scaled = std::trunc(n * 20);
        const int32_t twips = std::isinf(n)                ? INT32_MIN
                              : scaled >= 2147483647.0     ? INT32_MAX
                              : scaled <= -2147483648.0    ? INT32_MIN
                                                           : static_cast<int32_t>(scaled);
        int32_t& field = index == 0 ? m_matrix.tx : m_matrix.ty;
        if (field == twips)
            return;
        Invalidate();
        field = twips;
        m_displayFlags |= kScriptMoved;
        Invalidate();
        return;
    }
    case 2:
    case 3: {
        double n = number();
        if (IsActionNaN(n))
            return;
        (index == 2 ? m_xscale : m_yscale) = n;
        RebuildMatrix();
        return;
    }
    case 6: {
        double n = number();
        if (IsActionNaN(n))
            return;
        // A 16-bit 8.8 multiplier, neither kept within 0..100 nor rounded; an infinity is none.
        const double scaled = std::isinf(n) ? 0 : std::trunc(n * 256 / 100);
        const int32_t multiplier = scaled >= 32767 ? 32767 : scaled <= -32768 ? -32768 : static_cast<int32_t>(scaled);
        if (multiplier == m_colorTransform.alphaMul)
            return;
        m_colorTransform.alphaMul = multiplier;
        m_colorTransform.UpdateIdentityFlag();
        Invalidate();
        return;
    }
    case 7: {
        // Read as a number: what is none leaves the object as it was.
        const double n = number();
        if (IsActionNaN(n))
            return;
        const bool visible = n != 0;
        if (visible != m_visible) {
            m_visible = visible;
            Invalidate();
            // A hidden object cannot keep the keyboard focus: it moves to nothing, with notifications.
            KVRenderActionSelection* selection = GetOwner() ? KVRenderActionSelection::Find(*GetOwner()) : nullptr;
            if (!visible && selection && selection->GetFocus() == this)
                selection->SetFocus(nullptr);
        }
        return;
    }
    case 8:
    case 9: {
        double n = number();
        if (IsActionNaN(n))
            return;
        FitExtent(index == 8, n);
        return;
    }
    case 10: {
        double n = number();
        if (IsActionNaN(n))
            return;
        // An infinite angle leaves no rotation to read, while the clip keeps its transform.
        if (std::isinf(n)) {
            m_rotation = kActionNaN;
            return;
        }
        n = std::fmod(n, 360);
        if (n > 180)
            n -= 360;
        else if (n < -180)
            n += 360;
        // Both axes take the angle: a skew goes.
        m_rotation = n;
        m_yAngle = n;
        RebuildMatrix();
        return;
    }
    case 13:
        SetName(text());
        return;
    case 16: {
        // 0 is low, 2 and more best, any other number high; what is no number changes nothing.
        if (!m_player || v->IsNull())
            return;
        const double n = number();
        if (!IsActionNaN(n))
            m_player->SetQuality(n == 0 ? 0 : n >= 2 ? 3 : 2);
        return;
    }
    case 17: {
        // The player's setting: a number or text counts when it is a number other than 0, any
        // object that is no display object turns the rectangle off, anything else changes nothing.
        if (!m_player || v->IsNull() || dynamic_cast<const KVRenderActionDisplayObject*>(v))
            return;
        if (v->IsHeap()) {
            m_player->SetFocusRect(false);
            return;
        }
        const double n = number();
        if (!IsActionNaN(n))
            m_player->SetFocusRect(n != 0);
        return;
    }
    case 18: {
        if (!m_player || v->IsNull())
            return;
        const double n = number();
        if (!IsActionNaN(n))
            m_player->SetSoundBufferTime(PlayerInteger(n));
        return;
    }
    case 19: {
        // One of the four names in any case; other texts leave the quality as it is.
        if (!m_player)
            return;
        const KVString name = text();
        for (int i = 0; i < 4; ++i)
            if (EqualsIgnoringCase(name, kQualityNames[i]))
                m_player->SetQuality(i);
        return;
    }
    default:
        return;
    }
}
