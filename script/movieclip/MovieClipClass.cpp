// The MovieClip class: timeline, depth, creation, geometry and drag methods on the MovieClip prototype.
#include <algorithm>
#include <cmath>

#include "player/core/KVRenderer.h"
#include "player/shape/KVRenderShapeDef.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionFrameNumber.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionSelection.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/value/KVActionConversions.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderPlaceObject.h"

void InstallMovieClipDrawingMethods(KVRenderActionObject& prototype);

namespace {

KVRenderActionMovieClip* ThisClip(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThisOfType(kActionMovieClip);
    return self ? dynamic_cast<KVRenderActionMovieClip*>(self) : nullptr;
}

// Every method: the this object must be a clip, else the arguments go and nothing is pushed.
#define KV_THIS_CLIP(context, count)                 \
    KVRenderActionMovieClip* clip = ThisClip(context); \
    if (!clip) {                                     \
        context.PopArguments(count);                 \
        return;                                      \
    }

// A target path walked from a clip: "/" starts at its level root, ".." and "_parent" go up,
// other segments name members; null when a step is missing or the end is no display object.
KVRenderActionDisplayObject* ResolvePathFrom(KVRenderActionDisplayObject& from, const KVString& path)
{
    KVRenderActionDisplayObject* at = &from;
    int start = 0;
    if (!path.IsEmpty() && path[0] == u'/') {
        at = from.GetLevelRoot();
        start = 1;
    }
    while (at && start < path.GetLength()) {
        int end = start;
        while (end < path.GetLength() && path[end] != u'/' && path[end] != u'.' && path[end] != u':')
            ++end;
        // ".." is a step of its own, not two separators.
        if (end == start && path[start] == u'.' && start + 1 < path.GetLength() && path[start + 1] == u'.')
            end = start + 2;
        const KVString segment = path.Mid(start, end - start);
        start = end + 1;
        if (segment.IsEmpty())
            continue;
        if (segment == KVString(u"..") || segment == KVString(u"_parent")) {
            at = at->GetParent();
            continue;
        }
        KVRenderActionObject value;
        at = at->GetMember(segment, value) ? dynamic_cast<KVRenderActionDisplayObject*>(value.Dereference()) : nullptr;
    }
    return at;
}

KVRenderActionDisplayObject* ResolveDisplayObject(KVRenderActionContext& context, const KVRenderActionObject& target)
{
    KVRenderActionObject resolved;
    const KVRenderActionObject* value = target.Dereference();
    if (value->IsString()) {
        if (!context.ResolveName(*value, resolved, nullptr))
            return nullptr;
        value = resolved.Dereference();
    }
    return dynamic_cast<KVRenderActionDisplayObject*>(const_cast<KVRenderActionObject*>(value));
}

// A target given by value: a display object itself, else its text as a path walked from the clip
// (a number names the child of that name); the empty text names nothing.
KVRenderActionDisplayObject* ResolveTargetValue(KVRenderActionContext& context, KVRenderActionDisplayObject& from,
                                                const KVRenderActionObject& target)
{
    const KVRenderActionObject* value = target.Dereference();
    if (auto* object = dynamic_cast<KVRenderActionDisplayObject*>(const_cast<KVRenderActionObject*>(value))) {
        KVRenderActionMovieClip* asClip = object->AsMovieClip();
        return asClip && asClip->IsClipGone() ? nullptr : object;
    }
    const KVString path = value->IsString() ? value->GetStringPayload() : context.ToString(*value);
    if (path.IsEmpty())
        return nullptr;
    // A path goes from the clip through its children and members only, never the caller's
    // variables: a sibling's bare name finds nothing.
    return ResolvePathFrom(from, path);
}

// A depth argument: the number wrapped to 32 bits (NaN gives 0), as published movies expect.
int32_t ScriptDepth(KVRenderActionContext& context, const KVRenderActionObject& depth)
{
    return WrapToInt32(context.ToNumber(depth));
}

// Script depths are used as given.
KVRenderPlaceObject ScriptPlacement(int32_t characterId, int32_t depth, const KVString& name)
{
    KVRenderPlaceObject placement(characterId, KVRenderActionDisplayObject::ToPlacementDepth(depth), KVRenderMatrix());
    // A script names what it makes, with an empty name too (which then gets no default one).
    placement.m_flags |= KVRenderPlaceObject::kHasName;
    placement.m_instanceName = name;
    placement.UpdateUnnamedFlag();
    return placement;
}

// MovieClip.prototype.attachMovie
void AttachMovie(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    if (count < 3) {
        context.PopArguments(count);
        return;
    }
    KVRenderActionObject id = context.PopArgument(count);
    KVRenderActionObject name = context.PopArgument(count);
    KVRenderActionObject depth = context.PopArgument(count);
    KVRenderActionObject init = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderDictionary* dictionary = clip->GetDictionary();
    auto* sprite = dictionary ? dynamic_cast<KVRenderSpriteDef*>(dictionary->LookupName(context.ToString(id))) : nullptr;
    if (!sprite)
        return;
    const KVString text = context.ToString(name);
    // A depth below the timeline's first takes no attached clip.
    const int32_t where = ScriptDepth(context, depth);
    if (where < KVRenderActionMovieClip::kMinDuplicateDepth || where > KVRenderActionMovieClip::kMaxScriptDepth)
        return;
    KVRenderPlaceObject placement = ScriptPlacement(sprite->GetCharacterId(), where, text);
    KVRenderActionObject* initObject = init.Dereference()->IsHeap() ? init.Dereference() : nullptr;
    if (KVRenderActionDisplayObject* made = clip->PlaceCharacter(placement, true, initObject))
        context.GetStack().PushReference(made);
}

// A text field's depth: the number cut to 32 bits at the range's ends (NaN gives 0), not wrapped.
int32_t SaturatedDepth(double depth)
{
    if (IsActionNaN(depth))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(depth), -2147483648.0, 2147483647.0));
}

// MovieClip.prototype.createTextField(name, depth, x, y, width, height): a missing argument counts
// as undefined, so a call with fewer still makes a field (named "undefined" at depth 0, say).
void CreateTextField(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    KVRenderActionObject arguments[6];
    for (KVRenderActionObject& argument : arguments)
        argument = context.PopArgument(count);
    context.PopArguments(count);
    const KVString name = context.ToString(arguments[0]);
    const int32_t depth = SaturatedDepth(context.ToNumber(arguments[1]));
    // The position and size are whole pixels, wrapped as the bit operators wrap.
    double numbers[4];
    for (int i = 0; i < 4; ++i)
        numbers[i] = WrapToInt32(context.ToNumber(arguments[i + 2]));
    KVRenderActionDisplayObject* made =
        CreateTextFieldInClip(*clip, name, depth, numbers[0], numbers[1], numbers[2], numbers[3]);
    // Movies before version 8 get nothing back.
    if (made && context.GetVersion() >= 8)
        context.GetStack().PushReference(made);
}

// MovieClip.prototype.createEmptyMovieClip
void CreateEmptyMovieClip(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    if (count < 2) {
        context.PopArguments(count);
        return;
    }
    KVRenderActionObject name = context.PopArgument(count);
    KVRenderActionObject depth = context.PopArgument(count);
    context.PopArguments(count);
    const KVString text = context.ToString(name);
    KVRenderPlaceObject placement = ScriptPlacement(KVRenderPlaceObject::kNoCharacter, ScriptDepth(context, depth), text);
    if (KVRenderActionDisplayObject* made = clip->PlaceCharacter(placement, true, nullptr))
        context.GetStack().PushReference(made);
}

// MovieClip.prototype.duplicateMovieClip
void DuplicateMovieClip(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    // The name is needed; a missing depth is 0.
    if (count < 1)
        return;
    KVRenderActionObject name = context.PopArgument(count);
    KVRenderActionObject depth = context.PopArgument(count);
    KVRenderActionObject init = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionObject* initObject = init.Dereference()->IsHeap() ? init.Dereference() : nullptr;
    // The name converts before the depth (either may run script).
    const KVString text = context.ToString(name);
    const int32_t where = ScriptDepth(context, depth);
    // Version 5 answers nothing; later versions the new clip.
    KVRenderActionDisplayObject* made = clip->DuplicateWith(text, where, initObject);
    if (made && context.GetVersion() >= 6)
        context.GetStack().PushReference(made);
}

// MovieClip.prototype.removeMovieClip (also applied to buttons and text fields)
void RemoveMovieClip(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
    if (auto* object = dynamic_cast<KVRenderActionDisplayObject*>(self))
        KVRenderActionMovieClip::RemoveByScript(*object);
}

// MovieClip.prototype.getDepth
void GetDepth(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    auto* object = dynamic_cast<KVRenderActionDisplayObject*>(context.GetThis() ? context.GetThis()->Dereference() : nullptr);
    if (object)
        context.GetStack().PushInteger(KVRenderActionMovieClip::ScriptDepthOf(*object));
}

// MovieClip.prototype.getNextHighestDepth
void GetNextHighestDepth(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    context.GetStack().PushInteger(clip->GetNextHighestDepth());
}

// MovieClip.prototype.getInstanceAtDepth
void GetInstanceAtDepth(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    KVRenderActionObject depth = context.PopArgument(count);
    context.PopArguments(count);
    if (KVRenderActionDisplayObject* found = clip->GetChildren().FindDepth(depth.AsInteger(context.GetVersion())))
        context.GetStack().PushReference(found);
}

// MovieClip.prototype.swapDepths
void SwapDepths(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    // Without an argument nothing changes and nothing is answered.
    if (count == 0)
        return;
    KVRenderActionObject target = context.PopArgument(count);
    context.PopArguments(count);
    const KVRenderActionObject* value = target.Dereference();
    if (value->IsUndefinedOrNull())
        return;
    auto* parent = clip->GetParent() ? clip->GetParent()->AsMovieClip() : nullptr;
    KVRenderActionDisplayObject* other = dynamic_cast<KVRenderActionDisplayObject*>(const_cast<KVRenderActionObject*>(value));
    if (!other && value->IsString() && !value->GetStringPayload().IsEmpty()) {
        // A path from this clip first, then as the calling script sees names.
        other = ResolvePathFrom(*clip, value->GetStringPayload());
        if (!other)
            other = ResolveDisplayObject(context, target);
    }
    int32_t depth = 0;
    if (other) {
        if (other->IsRemoved() || other->GetParent() != clip->GetParent())
            return;
        depth = other->GetDepth();
    } else if (IsNumericType(value->GetType())) {
        // Only a number is a depth (wrapped to 32 bits); a text names a clip or nothing.
        if (!parent)
            return;
        depth = WrapToInt32(context.ToNumber(target));
    } else {
        return;
    }
    if (depth < -16384 || depth > KVRenderActionMovieClip::kMaxScriptDepth)
        return;
    if (parent)
        parent->GetChildren().SwapDepths(clip, depth);
    else if (clip->GetPlayer())
        clip->GetPlayer()->GetLevels().SwapDepths(clip, depth);
    clip->SetDisplayFlag(KVRenderActionDisplayObject::kScriptMoved, true);
}

// gotoAndPlay / gotoAndStop: a label, or a 1-based frame number.
void Goto(KVRenderActionContext& context, int count, bool play)
{
    KV_THIS_CLIP(context, count);
    if (count == 0) {
        if (play)
            clip->Play();
        else
            clip->Stop();
        return;
    }
    KVRenderActionObject frame = context.PopArgument(count);
    context.PopArguments(count);
    // Only whole numbers name a frame directly. Anything else (texts, objects, booleans, null,
    // undefined, other numbers) is taken by its text: a label first, then a frame when the text is
    // a plain whole number.
    const KVRenderActionObject* value = frame.Dereference();
    const bool byText = !IsNumericType(value->GetType());
    double number = byText ? 0 : context.ToNumber(frame);
    if (byText || !IsWholeFrameNumber(number)) {
        KVString text = context.ToString(frame);
        // "path:frame" (or "path.frame") sends another clip to the frame: the path is resolved as the
        // calling script sees names, whatever clip the method was called on.
        if (int split = std::max(text.ReverseFind(u':'), text.ReverseFind(u'.')); split >= 0) {
            // A path of several names is a target path ("a::2", "a/b/../../c:2" reach their clips).
            KVRenderActionObject resolved;
            KVString path = text.Left(split);
            const bool found = path.FindOneOf(u"/:.") >= 0 ? context.ResolveTargetPath(path, resolved, nullptr, true)
                                                           : context.ResolveName(KVRenderActionObject(path), resolved, nullptr);
            auto* named = found ? dynamic_cast<KVRenderActionMovieClip*>(resolved.Dereference()) : nullptr;
            if (!named || named->IsRemoved())
                return;
            clip = named;
            text = text.Mid(split + 1);
        }
        int32_t index = clip->GetSprite() ? clip->GetSprite()->FindFrameLabel(text) : -1;
        if (index >= 0) {
            clip->GotoFrameClamped(index, play);
            return;
        }
        const std::optional<double> named = ParseFrameNumberText(text);
        if (!named)
            return;
        number = *named;
    }
    // The frame number wraps to 32 bits before the 1-based index is made, and so does the index.
    const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(WrapToInt32(number)) - 1u);
    if (index < 0)
        return;
    clip->GotoFrameClamped(index, play);
}

// MovieClip.prototype.gotoAndPlay
void GotoAndPlay(KVRenderActionContext& context, int count)
{
    Goto(context, count, true);
}

// MovieClip.prototype.gotoAndStop
void GotoAndStop(KVRenderActionContext& context, int count)
{
    Goto(context, count, false);
}

// MovieClip.prototype.play
void PlayClip(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    clip->Play();
}

// MovieClip.prototype.stop
void StopClip(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    clip->Stop();
}

// MovieClip.prototype.nextFrame
void NextFrame(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    clip->GotoFrame(clip->GetCurrentFrame() + 1, false);
}

// MovieClip.prototype.prevFrame
void PrevFrame(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    if (clip->GetCurrentFrame() > 0)
        clip->GotoFrame(clip->GetCurrentFrame() - 1, false);
}

void PushBounds(KVRenderActionContext& context, const KVRect& rect)
{
    KVActionRef object = context.GetRuntime().NewObject();
    const bool unset = rect.left == kKVRectUnset;
    // An object without content reports the largest twip coordinates.
    const double none = 6710886.35;
    object->SetMember(KVString(u"xMin"), KVRenderActionObject(unset ? none : rect.left / 20.0), 0);
    object->SetMember(KVString(u"xMax"), KVRenderActionObject(unset ? none : rect.right / 20.0), 0);
    object->SetMember(KVString(u"yMin"), KVRenderActionObject(unset ? none : rect.top / 20.0), 0);
    object->SetMember(KVString(u"yMax"), KVRenderActionObject(unset ? none : rect.bottom / 20.0), 0);
    context.GetStack().PushReference(object.get());
}

// What an object covers without its strokes: the points drawn, the outlines of shapes and of
// children; other objects as they cover.
KVRect OutlineBounds(KVRenderActionDisplayObject& object)
{
    if (KVRenderActionMovieClip* clip = object.AsMovieClip()) {
        KVRect bounds;
        const KVRenderShapeDef* drawing = clip->GetDrawingIfAny();
        if (drawing && !drawing->GetDrawnBounds().IsUnset())
            bounds = drawing->GetBoundsRect();
        for (auto& child : clip->GetChildren().InDepthOrder()) {
            const KVRect inner = OutlineBounds(*child);
            if (inner.IsUnset())
                continue;
            KVRect moved;
            child->GetMatrix().TransformRect(moved, inner);
            if (bounds.IsUnset())
                bounds = moved;
            else
                bounds.UnionWith(moved);
        }
        return bounds;
    }
    if (auto* shape = dynamic_cast<KVRenderShapeDef*>(object.GetDefinition()); shape && !shape->GetEdgeBounds().IsUnset())
        return shape->GetEdgeBounds();
    return object.GetLocalBounds();
}

// getBounds and getRect: the clip's extent in the space of the target clip (its own without one).
void PushExtent(KVRenderActionContext& context, int count, bool strokes)
{
    KV_THIS_CLIP(context, count);
    // Only a call without arguments measures in the clip's own space; a target given, undefined
    // too, must name a display object (a number by its text, as a child's name).
    const bool targetGiven = count > 0;
    KVRenderActionObject target = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionDisplayObject* space = clip;
    if (targetGiven) {
        space = ResolveTargetValue(context, *clip, target);
        if (!space)
            return;
    }
    KVRect local = strokes ? clip->GetLocalBounds() : OutlineBounds(*clip);
    if (local.left == kKVRectUnset || space == clip) {
        PushBounds(context, local);
        return;
    }
    // Every corner goes across: a turn or a mirror between the two spaces swaps their order.
    auto twips = [](double v) { return static_cast<int32_t>(std::lround(v * 20)); };
    KVRect moved;
    for (int corner = 0; corner < 4; ++corner) {
        const KVPoint p = local.GetHandlePoint(corner);
        double x = p.x / 20.0, y = p.y / 20.0;
        clip->LocalToGlobalPixels(x, y);
        space->GlobalToLocalPixels(x, y);
        moved.IncludePoint(KVPoint(twips(x), twips(y)));
    }
    PushBounds(context, moved);
}

// MovieClip.prototype.getBounds
void GetBounds(KVRenderActionContext& context, int count)
{
    PushExtent(context, count, true);
}

// MovieClip.prototype.getRect
void GetRect(KVRenderActionContext& context, int count)
{
    PushExtent(context, count, false);
}

KVRect StageBounds(KVRenderActionDisplayObject& object)
{
    return object.GetBoundsThrough(object.GetWorldMatrix());
}

// MovieClip.prototype.hitTest
void HitTest(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    if (count == 0) {
        context.GetStack().PushBoolean(false);
        return;
    }
    const int total = count;
    KVRenderActionObject first = context.PopArgument(count);
    KVRenderActionObject second = context.PopArgument(count);
    KVRenderActionObject third = context.PopArgument(count);
    context.PopArguments(count);
    bool hit = false;
    if (total >= 2) {
        // A point that is no finite number hits nothing.
        const double px = context.ToNumber(first), py = context.ToNumber(second);
        if (!std::isfinite(px) || !std::isfinite(py)) {
            context.GetStack().PushBoolean(false);
            return;
        }
        // Two arguments or more are a point (whatever they are), in the coordinates of the
        // clip's root.
        KVPoint rootPoint(TruncateToInt32(px * 20), TruncateToInt32(py * 20));
        KVPoint stagePoint;
        clip->GetLevelRoot()->GetWorldMatrix().TransformPoint(stagePoint, rootPoint);
        const int32_t x = stagePoint.x, y = stagePoint.y;
        if (context.ToBoolean(third) && clip->GetPlayer()) {
            hit = clip->GetPlayer()->HitTestShapesAtPoint(clip, x, y);
        } else {
            KVRect bounds = StageBounds(*clip);
            hit = bounds.left != kKVRectUnset && x >= bounds.left && x <= bounds.right && y >= bounds.top &&
                  y <= bounds.bottom;
        }
    } else if (KVRenderActionDisplayObject* other = ResolveTargetValue(context, *clip, first)) {
        KVRect a = StageBounds(*clip), b = StageBounds(*other);
        hit = a.left != kKVRectUnset && b.left != kKVRectUnset && a.left <= b.right && b.left <= a.right &&
              a.top <= b.bottom && b.top <= a.bottom;
    }
    context.GetStack().PushBoolean(hit);
}

void ConvertPoint(KVRenderActionContext& context, int count, bool toLocal)
{
    KV_THIS_CLIP(context, count);
    KVRenderActionObject point = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionObject* object = point.Dereference();
    if (!object->IsHeap())
        return;
    // Only a point whose x and y are both numbers is converted; any other is left alone.
    KVRenderActionObject xValue, yValue;
    if (!object->GetMember(KVString(u"x"), xValue) || !object->GetMember(KVString(u"y"), yValue) ||
        !IsNumericType(xValue.Dereference()->GetType()) || !IsNumericType(yValue.Dereference()->GetType()))
        return;
    double x = context.ToNumber(xValue), y = context.ToNumber(yValue);
    if (toLocal)
        clip->GlobalToLocalPixels(x, y);
    else
        clip->LocalToGlobalPixels(x, y);
    object->SetMember(KVString(u"x"), KVRenderActionObject(x), 0);
    object->SetMember(KVString(u"y"), KVRenderActionObject(y), 0);
}

// MovieClip.prototype.globalToLocal
void GlobalToLocal(KVRenderActionContext& context, int count)
{
    ConvertPoint(context, count, true);
}

// MovieClip.prototype.localToGlobal
void LocalToGlobal(KVRenderActionContext& context, int count)
{
    ConvertPoint(context, count, false);
}

// MovieClip.prototype.startDrag
void StartDrag(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    const int total = count;
    KVRenderActionObject lock = context.PopArgument(count);
    int32_t box[4] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    for (int i = 0; i < 4; ++i) {
        KVRenderActionObject side = context.PopArgument(count);
        // Any bound given sets the rectangle; a missing one reads as undefined.
        if (total >= 2) {
            const double pixels = context.ToNumber(side);
            box[i] = IsActionNaN(pixels) ? 0 : TruncateToInt32(pixels * 20);
        }
    }
    context.PopArguments(count);
    clip->StartDrag(context.ToBoolean(lock), box[0], box[1], box[2], box[3]);
}

// MovieClip.prototype.stopDrag
void StopDrag(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    if (clip->GetPlayer())
        clip->GetPlayer()->StopDrag();
}

// MovieClip.prototype.getBytesLoaded / getBytesTotal: a movie is read whole before it plays, so
// both answer the length of the movie the clip comes from; a clip made by script has none. A
// clip its player counted answers that count.
void GetBytes(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    KVRenderer* player = clip->GetPlayer();
    uint32_t bytes = clip->GetSprite() && player ? player->GetMovieBytes(clip->GetDictionary()) : 0;
    if (const std::optional<uint32_t> counted = clip->GetByteCount())
        bytes = *counted;
    context.GetStack().PushInteger(static_cast<int32_t>(std::min<uint32_t>(bytes, INT32_MAX)));
}

// MovieClip.prototype.getURL: not served for clips.
void IgnoreRequest(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

// A load request for the clip: a movie, or with 0x80 variables.
void RequestIntoClip(KVRenderActionContext& context, int count, uint32_t flags)
{
    KV_THIS_CLIP(context, count);
    KVRenderActionObject url = context.PopArgument(count);
    context.PopArguments(count);
    if (url.IsString() && clip->GetPlayer())
        clip->GetPlayer()->GetURL(url.GetStringPayload(), KVString(), clip, flags);
}

// MovieClip.prototype.loadMovie: any value is a URL by its text (none reads as undefined), and a
// movie that cannot be had leaves the clip empty.
void LoadMovie(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    KVRenderActionObject url = context.PopArgument(count);
    context.PopArguments(count);
    if (clip->GetPlayer())
        clip->GetPlayer()->LoadMovieIntoClip(context.ToString(url), *clip);
}

// MovieClip.prototype.loadVariables
void LoadVariables(KVRenderActionContext& context, int count)
{
    RequestIntoClip(context, count, 0xC0);
}

// MovieClip.prototype.unloadMovie
void UnloadMovie(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    KVRenderer* player = clip->GetPlayer();
    // A loaded movie leaves with the frame's other loads; a clip's own content goes at once.
    const KVRenderDefinition* shown = clip->GetDefinition();
    if (player && shown && shown->GetCharacterId() == KVRenderDictionary::kRootId) {
        // The focus goes at the call, though the movie leaves later.
        if (KVRenderActionSelection* selection = KVRenderActionSelection::Find(context.GetRuntime()))
            selection->DropFocus(clip);
        player->GetURL(KVString(), KVString(), clip, 0x40);
    }
    else if (player)
        player->UnloadIntoEmptyMovie(*clip);
    else
        clip->Unload(true, true);
}

// MovieClip.prototype.setMask(mask): a display object masks the clip, null or undefined clears the
// mask; anything else changes nothing and answers false.
void SetMask(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    // Without an argument nothing changes and nothing is answered.
    if (count == 0)
        return;
    KVRenderActionObject target = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionDisplayObject* mask = nullptr;
    const KVRenderActionObject* given = target.Dereference();
    if (!given->IsUndefinedOrNull()) {
        // Any other value names a path by its text (a number too; further arguments change
        // nothing); an empty text names no mask (it is not the calling clip's own path here).
        KVRenderActionObject path = target;
        if (!given->IsString() && !dynamic_cast<const KVRenderActionDisplayObject*>(given))
            path.SetString(context.ToString(target));
        if (!(path.IsString() && path.GetStringPayload().IsEmpty()))
            mask = ResolveDisplayObject(context, path);
        if (!mask || mask->IsRemoved()) {
            context.GetStack().PushBoolean(false);
            return;
        }
    }
    clip->SetScriptMask(mask);
    context.GetStack().PushBoolean(true);
}

// MovieClip.prototype.getSWFVersion
void GetSWFVersion(KVRenderActionContext& context, int count)
{
    KV_THIS_CLIP(context, count);
    context.PopArguments(count);
    // A clip answers the version of the movie it comes from.
    const int version = clip->GetPlayer() ? clip->GetPlayer()->GetMovieVersion(clip->GetDictionary())
                                          : context.GetRuntime().GetSWFVersion();
    context.GetStack().PushInteger(version);
}

constexpr uint16_t kMovieClipMethodFlags = kMemberHidden | kMemberPermanent;

constexpr KVActionMethodEntry kMovieClipMethods[] = {
    {u"attachMovie", AttachMovie, kMovieClipMethodFlags},
    {u"createEmptyMovieClip", CreateEmptyMovieClip, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion6)},
    {u"createTextField", CreateTextField, kMovieClipMethodFlags},
    {u"duplicateMovieClip", DuplicateMovieClip, kMovieClipMethodFlags},
    {u"getBounds", GetBounds, kMovieClipMethodFlags},
    {u"getRect", GetRect, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion8)},
    {u"getBytesLoaded", GetBytes, kMovieClipMethodFlags},
    {u"getBytesTotal", GetBytes, kMovieClipMethodFlags},
    {u"getDepth", GetDepth, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion6)},
    {u"getInstanceAtDepth", GetInstanceAtDepth, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion7)},
    {u"getNextHighestDepth", GetNextHighestDepth, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion7)},
    {u"getSWFVersion", GetSWFVersion, kMovieClipMethodFlags},
    {u"getURL", IgnoreRequest, kMovieClipMethodFlags},
    {u"globalToLocal", GlobalToLocal, kMovieClipMethodFlags},
    {u"gotoAndPlay", GotoAndPlay, kMovieClipMethodFlags},
    {u"gotoAndStop", GotoAndStop, kMovieClipMethodFlags},
    {u"hitTest", HitTest, kMovieClipMethodFlags},
    {u"loadMovie", LoadMovie, kMovieClipMethodFlags},
    {u"loadVariables", LoadVariables, kMovieClipMethodFlags},
    {u"localToGlobal", LocalToGlobal, kMovieClipMethodFlags},
    {u"nextFrame", NextFrame, kMovieClipMethodFlags},
    {u"play", PlayClip, kMovieClipMethodFlags},
    {u"prevFrame", PrevFrame, kMovieClipMethodFlags},
    {u"removeMovieClip", RemoveMovieClip, kMovieClipMethodFlags},
    {u"setMask", SetMask, static_cast<uint16_t>(kMovieClipMethodFlags | kMemberVersion6)},
    {u"startDrag", StartDrag, kMovieClipMethodFlags},
    {u"stop", StopClip, kMovieClipMethodFlags},
    {u"stopDrag", StopDrag, kMovieClipMethodFlags},
    {u"swapDepths", SwapDepths, kMovieClipMethodFlags},
    {u"unloadMovie", UnloadMovie, kMovieClipMethodFlags},
};

// new MovieClip(): a clip in no display list.
void MovieClipConstruct(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

} // namespace

void InstallMovieClipClass(KVRenderer& player)
{
    KVActionRuntime& runtime = player.GetRuntime();
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kMovieClipMethods);
    InstallMovieClipDrawingMethods(*prototype);
    prototype->SetMember(KVString(u"useHandCursor"), KVRenderActionObject(true), kMemberHidden);
    prototype->SetMember(KVString(u"enabled"), KVRenderActionObject(true), kMemberHidden);
    DefineGlobalClass(runtime, u"MovieClip", MovieClipConstruct, *prototype);
    runtime.SetTypePrototype(kActionMovieClip, prototype.get());
    runtime.SetTypePrototype(kActionDisplayObject, prototype.get());
}
