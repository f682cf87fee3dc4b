// The actor transform tween: eased _x, _y, scales, alpha and rotation stepped by an interval.
#include "presentation/player/KVActorTransforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "player/core/KVRenderer.h"
#include "presentation/player/KVActorScript.h"
#include "script/value/KVActionConversions.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

// Display-object property indices, in the record's order.
constexpr int32_t kProperties[6] = {0, 1, 2, 3, 6, 10};
constexpr const char16_t* kTargets[6] = {u"KVTransformX",      u"KVTransformY",     u"KVTransformScaleX",
                                         u"KVTransformScaleY", u"KVTransformAlpha", u"KVTransformRotation"};
constexpr int kAlpha = 4;
// The runtime's NaN: the easing equations read it as "use the default".
const double kScriptNaN = -std::ldexp(1.0, 1021);

bool Numeric(KVRenderActionObject& object, const char16_t* name, double& value)
{
    KVRenderActionObject member;
    if (!object.GetMember(KVString(name), member))
        return false;
    const KVRenderActionObject* v = member.Dereference();
    if (!v || !v->IsNumeric())
        return false;
    value = v->AsNumber(8);
    return true;
}

KVString Text(KVRenderActionObject& object, const char16_t* name, const char16_t* fallback)
{
    KVRenderActionObject member;
    if (object.GetMember(KVString(name), member) && member.Dereference() && member.Dereference()->IsString())
        return member.Dereference()->ToString(8);
    return KVString(fallback);
}

double Property(KVRenderActionMovieClip& clip, int32_t index)
{
    KVRenderActionObject value;
    clip.GetPropertyByIndex(index, value);
    return value.AsNumber(8);
}

void SetProperty(KVRenderActionMovieClip& clip, int i, double value)
{
    if (i == kAlpha)
        clip.SetPropertyByIndex(kProperties[i], KVRenderActionObject(static_cast<int32_t>(std::trunc(value))));
    else
        clip.SetPropertyByIndex(kProperties[i], KVRenderActionObject(value));
}

// The eight components in the record's order: alpha, red, green, blue, each multiplier then offset.
void Components(KVRenderColorTransform& c, int32_t* out[8])
{
    int32_t* fields[8] = {&c.alphaMul, &c.alphaAdd, &c.redMul, &c.redAdd, &c.greenMul, &c.greenAdd, &c.blueMul, &c.blueAdd};
    std::copy(fields, fields + 8, out);
}

// "KVTransformColor" {aa, ab, ra, rb, ga, gb, ba, bb}: multipliers in percent (-100..100) taken
// to 8.8, offsets clamped to -255..255; all eight must be there.
bool ReadColor(KVRenderActionObject& variables, KVRenderColorTransform& target)
{
    KVRenderActionObject member;
    if (!variables.GetMember(KVString(u"KVTransformColor"), member) || !member.Dereference() ||
        member.Dereference()->IsUndefinedOrNull())
        return false;
    KVRenderActionObject& color = *member.Dereference();
    constexpr const char16_t* kNames[8] = {u"aa", u"ab", u"ra", u"rb", u"ga", u"gb", u"ba", u"bb"};
    int32_t* fields[8];
    Components(target, fields);
    for (int i = 0; i < 8; ++i) {
        KVRenderActionObject value;
        if (!color.GetMember(KVString(kNames[i]), value) || !value.Dereference())
            return false;
        const double number = value.Dereference()->AsNumber(8);
        const int32_t whole = std::isfinite(number) ? static_cast<int32_t>(std::trunc(std::clamp(number, -1e9, 1e9))) : 0;
        *fields[i] = i % 2 == 0 ? std::clamp(whole, -100, 100) * 256 / 100 : std::clamp(whole, -255, 255);
    }
    target.UpdateIdentityFlag();
    return true;
}

void SetColor(KVRenderActionMovieClip& clip, const KVRenderColorTransform& color)
{
    clip.GetScriptColorTransform() = color;
    clip.GetScriptColorTransform().UpdateIdentityFlag();
    clip.CommitScriptColorTransform();
}

// An equation only for known names: an unknown family or ease selects none.
KVEasingFunction SelectEasing(const KVString& equation, const KVString& ease)
{
    KVString family = equation;
    family.MakeLower();
    if (family == u"linear")
        return EaseLinear;
    KVString kind = ease;
    kind.MakeLower();
    if (kind != u"in" && kind != u"out" && kind != u"inout")
        return nullptr;
    // The lookup falls back to linear for an unknown family: here that selects none.
    KVEasingFunction found = LookupEasingFunction(equation, ease);
    return found == EaseLinear ? nullptr : found;
}

} // namespace

KVActorTransforms::Key KVActorTransforms::MakeKey(const KVRenderActionMovieClip& clip, const KVString& name)
{
    return Key(&clip, std::u16string(name.GetString()));
}

KVActorTransforms::Record* KVActorTransforms::Find(const KVRenderActionMovieClip& clip, const KVString& name) const
{
    auto found = m_records.find(MakeKey(clip, name));
    if (found == m_records.end() || !clip.HasMember(name))
        return nullptr;
    return found->second.get();
}

bool KVActorTransforms::IsRunning(const KVRenderActionMovieClip& clip, const KVString& name) const
{
    return Find(clip, name) != nullptr;
}

void KVActorTransforms::Start(KVRenderer& player, KVRenderActionMovieClip& clip, const KVRenderActionObject& variables,
                              bool jump)
{
    KVRenderActionObject* vars = const_cast<KVRenderActionObject&>(variables).Dereference();
    if (!vars || vars->IsUndefinedOrNull())
        return;
    KVRenderActionObject nameValue;
    if (!vars->GetMember(KVString(u"KVTransformName"), nameValue))
        return;
    const KVString name = nameValue.Dereference() ? nameValue.Dereference()->ToString(8) : KVString();
    if (IsRunning(clip, name))
        Stop(player, clip, name);
    // A record whose member script deleted: its interval must not step the new one.
    if (auto stale = m_records.find(MakeKey(clip, name)); stale != m_records.end()) {
        if (stale->second->intervalId != 0)
            player.CancelIntervalById(stale->second->intervalId);
        m_records.erase(stale);
    }

    auto record = std::make_unique<Record>();
    record->serial = m_nextSerial++;
    record->scripted = true;
    record->clip = KVActionRef(&clip);
    record->variables = variables;
    double seconds = 0;
    if (Numeric(*vars, u"KVTransformDuration", seconds))
        record->duration = seconds * 1000.0;
    bool given[6] = {};
    double target[6] = {};
    for (int i = 0; i < 6; ++i)
        given[i] = Numeric(*vars, kTargets[i], target[i]);
    record->a = kScriptNaN;
    record->p = kScriptNaN;
    Numeric(*vars, u"KVTransformVarA", record->a);
    Numeric(*vars, u"KVTransformVarB", record->p);
    record->easing = SelectEasing(Text(*vars, u"KVTransformEquation", u"Linear"), Text(*vars, u"KVTransformEase", u"InOut"));
    const int32_t framePeriod = player.GetFramePeriod();
    record->period = framePeriod > 1 ? framePeriod - 1 : 1;
    for (int i = 0; i < 6; ++i) {
        record->start[i] = Property(clip, kProperties[i]);
        if (given[i])
            record->change[i] = target[i] - record->start[i];
    }
    KVRenderColorTransform targetColor;
    if (ReadColor(*vars, targetColor)) {
        record->color = true;
        record->startColor = clip.GetColorTransform();
        int32_t* start[8];
        int32_t* target[8];
        int32_t* change[8];
        Components(record->startColor, start);
        Components(targetColor, target);
        Components(record->changeColor, change);
        for (int i = 0; i < 8; ++i)
            *change[i] = *target[i] - *start[i];
    }
    record->startTime = player.GetTime();
    bool changes = false;
    for (double c : record->change)
        changes = changes || c != 0;
    const bool tweens = !jump && record->easing && changes;
    const uint64_t serial = record->serial;
    const double period = record->period;
    m_records[MakeKey(clip, name)] = std::move(record);
    clip.SetMember(name, KVRenderActionObject::Null(), 0);

    if (!tweens) {
        Stop(player, clip, name);
        return;
    }
    KVActorScript::CallIfFunction(player.GetRuntime(), clip, u"OnTransformStart");
    // The callback may have stopped the tween or started another of the same name: the record is
    // looked up again and left alone unless it is still this one.
    Record* live = Find(clip, name);
    if (!live || live->serial != serial)
        return;
    KVRenderActionObject id;
    KVActorScript::SetMethodInterval(player.GetRuntime(), clip, u"KVTransformActorLoop", period,
                                     {KVRenderActionObject(name)}, id);
    live = Find(clip, name);
    if (live && live->serial == serial && id.IsNumeric())
        live->intervalId = TruncateToInt32(id.AsNumber(8));
}

void KVActorTransforms::Step(KVRenderer& player, KVRenderActionMovieClip& clip, const KVString& name)
{
    Record* found = Find(clip, name);
    if (!found)
        return;
    Record& r = *found;
    r.elapsed = player.GetTime() - r.startTime;
    if (r.elapsed > r.duration) {
        Stop(player, clip, name);
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (r.change[i] != 0)
            SetProperty(clip, i, r.easing(r.elapsed, r.start[i], r.change[i], r.duration, r.a, r.p));
    if (r.color) {
        KVRenderColorTransform now = r.startColor;
        int32_t* start[8];
        int32_t* change[8];
        int32_t* out[8];
        Components(r.startColor, start);
        Components(r.changeColor, change);
        Components(now, out);
        for (int i = 0; i < 8; ++i)
            *out[i] = static_cast<int32_t>(std::trunc(r.easing(r.elapsed, *start[i], *change[i], r.duration, r.a, r.p)));
        SetColor(clip, now);
    }
    KVActorScript::CallIfFunction(player.GetRuntime(), clip, u"OnTransformInterval");
}

void KVActorTransforms::Stop(KVRenderer& player, KVRenderActionMovieClip& clip, const KVString& name)
{
    if (!Find(clip, name))
        return;
    auto found = m_records.find(MakeKey(clip, name));
    std::unique_ptr<Record> record = std::move(found->second);
    m_records.erase(found);
    if (record->intervalId != 0)
        player.CancelIntervalById(record->intervalId);
    for (int i = 0; i < 6; ++i)
        if (record->change[i] != 0)
            SetProperty(clip, i, record->start[i] + record->change[i]);
    if (record->color) {
        KVRenderColorTransform end = record->startColor;
        int32_t* start[8];
        int32_t* change[8];
        int32_t* out[8];
        Components(record->startColor, start);
        Components(record->changeColor, change);
        Components(end, out);
        for (int i = 0; i < 8; ++i)
            *out[i] = *start[i] + *change[i];
        SetColor(clip, end);
    }
    clip.DeleteMember(name);
    if (!record->scripted)
        return;
    KVRenderActionObject handler;
    if (clip.GetMember(KVString(u"OnTransformStop"), handler) && !handler.IsUndefined())
        KVActorScript::CallIfFunction(player.GetRuntime(), clip, u"OnTransformStop");
    else
        KVActorScript::NotifySequenceCallback(player.GetRuntime(), clip, record->variables);
}
