// Timeline, target and host actions: frames, properties, URLs, dragging, trace and time.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/geometry/KVFixedMath.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionFrameNumber.h"
#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVActionText.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVActionConversions.h"

namespace kvaction {

KVActionClip* ClipOf(const KVRenderActionObject& value)
{
    return const_cast<KVRenderActionObject*>(value.Dereference())->AsClip();
}

bool ResolveTarget(KVActionStep& step, const KVRenderActionObject& target, KVRenderActionObject& result)
{
    const KVRenderActionObject* value = target.Dereference();
    KVActionClip* given = IsDisplayObjectType(value->GetType()) ? const_cast<KVRenderActionObject*>(value)->AsClip()
                                                                : nullptr;
    if (IsDisplayObjectType(value->GetType()) && !(given && given->IsClipGone())) {
        result = *value;
        return true;
    }
    // Any other value names its target by its text: undefined is "" (the current clip) before
    // version 7, an object whatever its toString answers, a clip gone from the stage "".
    KVString text = value->IsString() ? value->GetStringPayload() : step.context.ToString(*value);
    if (step.context.UsesSlashPaths())
        return step.context.ResolveSlashTarget(text, result);
    KVRenderActionObject* clip = step.context.GetTargetClip();
    if (text.IsEmpty()) {
        if (clip)
            result.SetReference(clip);
        return clip != nullptr;
    }
    // A target names clips: "this" is none of them, alone or heading a path.
    const int first = text.FindOneOf(u"/:.");
    if (first != 0 && EqualsIgnoringCase(first < 0 ? text : text.Left(first), u"this"))
        return false;
    // Every name of a target is a child before it is a variable, the last one too.
    if (first >= 0)
        return step.context.ResolveTargetPath(text, result, nullptr, true);
    // A plain name is one of the target clip's own (a child or a variable), never a global.
    if (step.context.ResolveSpecialIdentifier(text, result))
        return true;
    KVRenderActionObject* holder = step.context.GetNameHolder();
    if (!holder)
        return false;
    // A text field is a target by its name in every version, though a version-5 script reads its
    // name as a member of the clip that holds it; a plain shape stands for that clip.
    KVActionClip* holderClip = holder->AsClip();
    if (KVRenderActionObject* child = holderClip ? holderClip->GetChildByName(text) : nullptr) {
        result.SetReference(child->GetType() == kActionDisplayObject ? holder : child);
        return true;
    }
    return holder->GetMember(text, result);
}

namespace {

KVActionClip* TargetClip(KVActionStep& step)
{
    KVRenderActionObject* clip = step.context.GetTargetClip();
    return clip ? clip->AsClip() : nullptr;
}

KVActionClip* PopTargetClip(KVActionStep& step)
{
    KVRenderActionObject target = PopValue(step);
    KVRenderActionObject resolved;
    if (!ResolveTarget(step, target, resolved))
        return nullptr;
    return ClipOf(resolved);
}

// A frame or target given as an object is taken by its text.
KVRenderActionObject TextOfObject(KVActionStep& step, const KVRenderActionObject& value)
{
    const KVRenderActionObject* object = value.Dereference();
    if (!object->IsHeap() || IsDisplayObjectType(object->GetType()))
        return value;
    return KVRenderActionObject(step.context.ToString(*object));
}

// The clip the path before a frame names, read as a variable's path ("this" and ".." count); a
// version-4 movie's is a slash path.
KVActionClip* FramePathClip(KVActionStep& step, const KVString& path)
{
    KVRenderActionObject resolved;
    const bool found = step.context.UsesSlashPaths() ? step.context.ResolveSlashTarget(path, resolved)
                                                     : step.context.ResolveHolderPath(path, resolved, true);
    return found ? ClipOf(resolved) : nullptr;
}

// A frame text that is a frame number: digits only, after an optional plus sign, within 32 bits.
std::optional<uint32_t> CallFrameNumber(const KVString& text)
{
    std::u16string_view digits = text.View();
    if (!digits.empty() && digits.front() == u'+')
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// A frame given as a whole number (1-based), or by text: a label, or a plain whole number, after an
// optional path.
void GotoFrameValue(KVActionStep& step, const KVRenderActionObject& frame, bool play, int32_t bias)
{
    KVActionClip* clip = TargetClip(step);
    const KVRenderActionObject* value = frame.Dereference();
    if (IsNumericType(value->GetType())) {
        double number = step.context.ToNumber(*value);
        if (IsWholeFrameNumber(number)) {
            if (clip)
                clip->GotoFrame(WrapToInt32(int64_t{WrapToInt32(number)} - 1 + bias), play);
            return;
        }
        // Other numbers are taken by their text: a label, never a path.
        if (clip && !IsActionNaN(number))
            clip->GotoLabel(step.context.ToString(*value), play);
        return;
    }
    // Booleans, null and undefined are taken by their text too.
    KVString text = value->IsString() ? value->GetStringPayload() : step.context.ToString(*value);
    // "path:frame" or "path.frame": the path ends at the last separator.
    int split = std::max(text.ReverseFind(u':'), text.ReverseFind(u'.'));
    if (split >= 0) {
        KVString path = text.Left(split);
        text = text.Mid(split + 1);
        clip = FramePathClip(step, path);
    }
    if (!clip)
        return;
    if (const std::optional<double> number = ParseFrameNumberText(text))
        clip->GotoFrame(WrapToInt32(int64_t{WrapToInt32(*number)} - 1 + bias), play);
    else
        clip->GotoLabel(text, play);
}

} // namespace

// NextFrame
void NextFrame(KVActionStep& step)
{
    if (KVActionClip* clip = TargetClip(step))
        clip->GotoFrame(clip->GetCurrentFrame() + 1, false);
}

// PreviousFrame
void PreviousFrame(KVActionStep& step)
{
    if (KVActionClip* clip = TargetClip(step); clip && clip->GetCurrentFrame() > 0)
        clip->GotoFrame(clip->GetCurrentFrame() - 1, false);
}

// Play
void Play(KVActionStep& step)
{
    if (KVActionClip* clip = TargetClip(step))
        clip->Play();
}

// Stop
void Stop(KVActionStep& step)
{
    if (KVActionClip* clip = TargetClip(step))
        clip->Stop();
}

// The multi-byte text actions: nothing.
void Nothing(KVActionStep&)
{
}

// ToggleQuality: the player's quality, high or best, goes to low; low or medium to high.
void ToggleQuality(KVActionStep& step)
{
    KVRenderActionObject* base = step.context.GetBaseClip();
    KVActionClip* clip = base ? base->AsClip() : nullptr;
    KVRenderActionObject quality;
    if (!clip || !clip->GetPropertyValue(19, quality))
        return;
    const KVString name = quality.ToString(step.context.GetVersion());
    const bool high = name == KVString(u"HIGH") || name == KVString(u"BEST");
    clip->SetPropertyValue(19, KVRenderActionObject(high ? u"LOW" : u"HIGH"));
}

// StopSounds
void StopSounds(KVActionStep& step)
{
    step.context.GetRuntime().GetHost().StopAllSounds();
}

// GotoFrame: a 0-based frame index.
void GotoFrame(KVActionStep& step)
{
    uint16_t frame = step.payload.ReadU16();
    if (KVActionClip* clip = TargetClip(step))
        clip->GotoFrame(frame, false);
}

// GetURL
void GetURL(KVActionStep& step)
{
    KVString url = DecodeActionText(step.payload.ReadString(), step.code.GetSWFVersion());
    KVString target = DecodeActionText(step.payload.ReadString(), step.code.GetSWFVersion());
    step.context.GetRuntime().GetHost().GetURL(url, target, step.context.GetTargetClip(), 0);
}

namespace {

// The target named by a path; the empty name goes back to the code's own clip.
void SetTargetByName(KVActionStep& step, const KVString& name)
{
    if (name.IsEmpty()) {
        step.context.SetTarget(nullptr, false);
        return;
    }
    // Once the code's own clip has left the stage, named targets are no longer found.
    if (step.context.IsBaseClipRemoved()) {
        step.context.SetTarget(nullptr, true);
        return;
    }
    // A child clip of the name wins over a variable of it.
    KVRenderActionObject resolved;
    KVString path = name;
    KVRenderActionObject* holder = step.context.GetTargetClip();
    KVActionClip* holderClip = holder ? holder->AsClip() : nullptr;
    bool found = false;
    int first = name.FindOneOf(u"/:.");
    if (step.context.UsesSlashPaths()) {
        found = step.context.ResolveSlashTarget(name, resolved);
    } else if (first >= 0) {
        // A target path names clips: "this" is none of them.
        KVString head = name.Left(first);
        head.MakeLower();
        found = head != u"this" && step.context.ResolveTargetPath(path, resolved, nullptr, true);
    } else if (KVRenderActionObject* child = holderClip ? holderClip->GetChildByName(name) : nullptr) {
        resolved.SetReference(child);
        found = true;
    } else if (EqualsIgnoringCase(name, u"this")) {
        found = false;
    } else {
        found = step.context.ResolveName(KVRenderActionObject(name), resolved, nullptr);
    }
    if (found && resolved.Dereference()->IsHeap())
        step.context.SetTarget(resolved.Dereference(), false);
    else
        step.context.SetTarget(nullptr, true);
}

} // namespace

// SetTarget
void SetTarget(KVActionStep& step)
{
    SetTargetByName(step, DecodeActionText(step.payload.ReadString(), step.code.GetSWFVersion()));
}

// SetTarget2: any value names its target by its text (a clip by its path, an object through its
// toString).
void SetTarget2(KVActionStep& step)
{
    KVRenderActionObject target = PopValue(step);
    SetTargetByName(step, step.context.ToString(target));
}

// GoToLabel
void GoToLabel(KVActionStep& step)
{
    KVString label = DecodeActionText(step.payload.ReadString(), step.code.GetSWFVersion());
    if (KVActionClip* clip = TargetClip(step); clip && !label.IsEmpty())
        clip->GotoLabel(label, false);
}

// Call: runs a frame's actions, given as a number or as text: a frame number or label, after an
// optional path and a colon or dot.
void CallFrame(KVActionStep& step)
{
    KVRenderActionObject frame = TextOfObject(step, PopValue(step));
    KVActionClip* clip = TargetClip(step);
    if (!frame.IsString()) {
        if (clip)
            clip->CallFrame(WrapToInt32(int64_t{WrapToInt32(step.context.ToNumber(frame))} - 1));
        return;
    }
    KVString text = frame.GetStringPayload();
    const int split = std::max(text.ReverseFind(u':'), text.ReverseFind(u'.'));
    if (split >= 0) {
        KVString path = text.Left(split);
        text = text.Mid(split + 1);
        clip = FramePathClip(step, path);
    }
    if (!clip || text.IsEmpty())
        return;
    if (const std::optional<uint32_t> number = CallFrameNumber(text)) {
        if (*number > 0 && *number <= INT32_MAX)
            clip->CallFrame(static_cast<int32_t>(*number - 1));
        return;
    }
    clip->CallFrameByLabel(text);
}

// GotoFrame2: flag 1 plays, flag 2 adds the scene bias that follows.
void GotoFrame2(KVActionStep& step)
{
    uint8_t flags = step.payload.ReadU8();
    int32_t bias = (flags & 0x02) ? step.payload.ReadU16() : 0;
    KVRenderActionObject frame = TextOfObject(step, PopValue(step));
    GotoFrameValue(step, frame, (flags & 0x01) != 0, bias);
}

// What a target names: a clip, or another display object (a text field, a button); null when none.
KVRenderActionObject* PopTargetObject(KVActionStep& step)
{
    KVRenderActionObject target = PopValue(step);
    KVRenderActionObject resolved;
    // Display objects are heap objects: a local value only ever refers to one.
    if (!ResolveTarget(step, target, resolved) || !resolved.IsReference())
        return nullptr;
    auto* object = const_cast<KVRenderActionObject*>(resolved.Dereference());
    return object->AsClip() || dynamic_cast<KVRenderActionDisplayObject*>(object) ? object : nullptr;
}

// GetProperty
void GetProperty(KVActionStep& step)
{
    // The index is converted before the target is resolved.
    const int32_t number = TruncateToInt32(step.context.ToNumber(PopValue(step)));
    KVRenderActionObject* object = PopTargetObject(step);
    KVRenderActionObject result;
    if (object) {
        if (KVActionClip* clip = object->AsClip())
            clip->GetPropertyValue(number, result);
        else
            static_cast<KVRenderActionDisplayObject*>(object)->GetPropertyByIndex(number, result);
    }
    step.context.GetStack().PushValue(result);
}

// SetProperty
void SetProperty(KVActionStep& step)
{
    KVRenderActionObject value = PopValue(step);
    // The index, then the target, then an object value as the property takes it (a text for the
    // name and quality, a number for the numeric ones; _focusrect judges objects itself and the
    // read-only texts take nothing), found or not.
    const int32_t number = TruncateToInt32(step.context.ToNumber(PopValue(step)));
    KVRenderActionObject* object = PopTargetObject(step);
    if (value.Dereference()->IsHeap()) {
        if (number == 13 || number == 19)
            value = KVRenderActionObject(step.context.ToString(value));
        else if (number >= 0 && number <= 21 && number != 11 && number != 14 && number != 15 && number != 17)
            value = KVRenderActionObject(step.context.ToNumber(value));
    }
    if (object) {
        if (KVActionClip* clip = object->AsClip())
            clip->SetPropertyValue(number, value);
        else
            static_cast<KVRenderActionDisplayObject*>(object)->SetPropertyByIndex(number, value);
    }
}

// CloneSprite (duplicateMovieClip)
void CloneSprite(KVActionStep& step)
{
    // Depth, name, then the source, in the order the values were popped. The depth wraps to 32
    // bits as duplicateMovieClip's does (NaN and undefined give 0).
    const int32_t depth = WrapToInt32(step.context.ToNumber(PopValue(step)));
    const KVString name = step.context.ToString(PopValue(step));
    if (KVActionClip* clip = PopTargetClip(step))
        clip->Duplicate(name, WrapToInt32(int64_t{depth} - 16384));
}

// RemoveSprite
void RemoveSprite(KVActionStep& step)
{
    // Any display object is removed, as removeMovieClip does (text fields and buttons too).
    KVRenderActionObject target = PopValue(step);
    KVRenderActionObject resolved;
    if (!ResolveTarget(step, target, resolved))
        return;
    auto* value = const_cast<KVRenderActionObject*>(resolved.Dereference());
    if (auto* object = dynamic_cast<KVRenderActionDisplayObject*>(value))
        KVRenderActionMovieClip::RemoveByScript(*object);
}

// StartDrag
void StartDrag(KVActionStep& step)
{
    // The target is resolved first, then each value is converted as it is popped.
    KVRenderActionObject resolved;
    const bool found = ResolveTarget(step, PopValue(step), resolved);
    // Flags given as objects are read as numbers; a constraint flag then counts only when it
    // reads as 1 (compilers push 0 or 1).
    auto flagOf = [&step](const KVRenderActionObject& value, bool exactlyOne) {
        const KVRenderActionObject* flag = value.Dereference();
        if (!flag->IsHeap())
            return step.context.ToBoolean(value);
        const double number = step.context.ToNumber(*flag);
        return exactlyOne ? number == 1 : (number != 0 && !IsActionNaN(number));
    };
    const bool lockCenter = flagOf(PopValue(step), false);
    const bool constrained = flagOf(PopValue(step), true);
    int32_t box[4] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    if (constrained) {
        for (int i = 3; i >= 0; --i) { // bottom, right, top, left
            const double pixels = step.context.ToNumber(PopValue(step));
            box[i] = IsActionNaN(pixels) ? 0 : TruncateToInt32(pixels * 20);
        }
    }
    if (!found)
        return;
    if (KVActionClip* clip = ClipOf(resolved))
        clip->StartDrag(lockCenter, box[0], box[1], box[2], box[3]);
}

// EndDrag
void EndDrag(KVActionStep& step)
{
    step.context.GetRuntime().GetHost().StopDrag();
}

// TargetPath
void TargetPath(KVActionStep& step)
{
    KVRenderActionObject value = LiveValue(step.context, PopValue(step));
    const KVRenderActionObject* object = value.Dereference();
    if (KVActionClip* clip = ClipOf(value))
        step.context.GetStack().PushString(clip->GetTargetPath());
    else if (object->GetType() == kActionButton || object->GetType() == kActionTextField)
        step.context.GetStack().PushString(object->ToString(step.context.GetVersion())); // their path
    else
        step.context.GetStack().Push();
}

// GetURL2
void GetURL2(KVActionStep& step)
{
    uint8_t flags = step.payload.ReadU8();
    // A target given as an object names its target by its text, taken before the url's.
    KVRenderActionObject target = TextOfObject(step, PopValue(step));
    KVRenderActionObject url = PopValue(step);
    KVRenderActionObject resolved;
    KVString targetText = target.IsString() ? target.GetStringPayload() : KVString();
    KVRenderActionObject* clip = nullptr;
    if (!targetText.IsEmpty() && !targetText.View().starts_with(u"_") && ResolveTarget(step, target, resolved))
        clip = resolved.Dereference()->AsClip() ? resolved.Dereference() : nullptr;
    // A clip given as itself is the target, named by its path.
    if (!target.Dereference()->IsString() && ClipOf(target)) {
        clip = const_cast<KVRenderActionObject*>(target.Dereference());
        targetText = step.context.ToString(target);
    }
    step.context.GetRuntime().GetHost().GetURL(step.context.ToString(url), targetText, clip, flags);
}

// Trace: the value as the movie's version writes it; undefined always reads "undefined".
void Trace(KVActionStep& step)
{
    KVRenderActionObject value = PopValue(step);
    KVString text = value.IsUndefined() ? KVString(u"undefined") : step.context.ToString(value);
    step.context.GetRuntime().GetHost().Trace(text);
}

// GetTime
void GetTime(KVActionStep& step)
{
    step.context.GetStack().PushNumber(step.context.GetRuntime().GetHost().GetTime());
}

} // namespace kvaction
