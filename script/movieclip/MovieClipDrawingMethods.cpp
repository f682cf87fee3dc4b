// The drawing API of MovieClip: fills, line styles and paths drawn into the clip's own shape.
#include <algorithm>
#include <cmath>

#include "player/shape/KVRenderShapeDef.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/value/KVActionConversions.h"

void InstallMovieClipDrawingMethods(KVRenderActionObject& prototype);

namespace {

KVRenderActionMovieClip* ThisClip(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThisOfType(kActionMovieClip);
    return self ? dynamic_cast<KVRenderActionMovieClip*>(self) : nullptr;
}

// Pixels to twips, truncated; out-of-range values become 0.
int32_t Twips(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    double twips = std::trunc(context.ToNumber(value) * 20);
    return twips > -2147483648.0 && twips < 2147483647.0 ? static_cast<int32_t>(twips) : 0;
}

// A script colour and an alpha percentage (100 when missing) as a colour word 0xRRGGBBAA.
uint32_t ColorWord(KVRenderActionContext& context, const KVRenderActionObject& rgb, const KVRenderActionObject& alpha)
{
    uint32_t color = static_cast<uint32_t>(TruncateToInt32(context.ToNumber(rgb))) & 0xFFFFFF;
    double percent = alpha.IsUndefined() ? 100 : context.ToNumber(alpha);
    if (IsActionNaN(percent))
        percent = 100;
    percent = std::clamp(percent, 0.0, 100.0);
    return (color << 8) | static_cast<uint32_t>(percent * 255 / 100);
}

// MovieClip.prototype.beginFill
void BeginFill(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVRenderActionObject rgb = context.PopArgument(count);
    KVRenderActionObject alpha = context.PopArgument(count);
    context.PopArguments(count);
    if (!clip)
        return;
    KVRenderShapeDef& shape = clip->GetDrawing();
    shape.ClosePath();
    if (rgb.IsUndefined())
        shape.SetFillStyle(true, -1, true);
    else
        shape.BeginFill(ColorWord(context, rgb, alpha));
}

// MovieClip.prototype.beginGradientFill: drawn as a solid fill of the first colour.
void BeginGradientFill(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    context.PopArgument(count);
    KVRenderActionObject colors = context.PopArgument(count);
    KVRenderActionObject alphas = context.PopArgument(count);
    context.PopArguments(count);
    if (!clip || !colors.Dereference()->IsHeap())
        return;
    KVRenderActionObject first, firstAlpha;
    colors.Dereference()->GetMember(KVString(u"0"), first);
    if (alphas.Dereference()->IsHeap())
        alphas.Dereference()->GetMember(KVString(u"0"), firstAlpha);
    KVRenderShapeDef& shape = clip->GetDrawing();
    shape.ClosePath();
    shape.BeginFill(ColorWord(context, first, firstAlpha));
}

// MovieClip.prototype.lineStyle
void LineStyle(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVRenderActionObject thickness = context.PopArgument(count);
    KVRenderActionObject rgb = context.PopArgument(count);
    KVRenderActionObject alpha = context.PopArgument(count);
    context.PopArguments(count);
    if (!clip)
        return;
    KVRenderShapeDef& shape = clip->GetDrawing();
    if (thickness.IsUndefined()) {
        shape.SetDrawingLineStyle(-1, 0);
        return;
    }
    double width = context.ToNumber(thickness);
    int32_t twips = IsActionNaN(width) ? 0 : static_cast<int32_t>(std::clamp(width, 0.0, 255.0) * 20);
    shape.SetDrawingLineStyle(twips, ColorWord(context, rgb, alpha));
}

// MovieClip.prototype.moveTo
void MoveTo(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVRenderActionObject x = context.PopArgument(count);
    KVRenderActionObject y = context.PopArgument(count);
    context.PopArguments(count);
    if (clip)
        clip->GetDrawing().MoveTo(KVPoint(Twips(context, x), Twips(context, y)));
}

// MovieClip.prototype.lineTo
void LineTo(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVRenderActionObject x = context.PopArgument(count);
    KVRenderActionObject y = context.PopArgument(count);
    context.PopArguments(count);
    if (clip)
        clip->GetDrawing().LineTo(KVPoint(Twips(context, x), Twips(context, y)));
}

// MovieClip.prototype.curveTo
void CurveTo(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    KVRenderActionObject cx = context.PopArgument(count);
    KVRenderActionObject cy = context.PopArgument(count);
    KVRenderActionObject ax = context.PopArgument(count);
    KVRenderActionObject ay = context.PopArgument(count);
    context.PopArguments(count);
    if (clip)
        clip->GetDrawing().CurveTo(KVPoint(Twips(context, cx), Twips(context, cy)),
                                   KVPoint(Twips(context, ax), Twips(context, ay)));
}

// MovieClip.prototype.endFill
void EndFill(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    context.PopArguments(count);
    if (clip && clip->GetDrawingIfAny()) {
        KVRenderShapeDef& shape = clip->GetDrawing();
        shape.EndFill();
        shape.SetFillStyle(true, -1, true);
    }
}

// MovieClip.prototype.clear
void ClearDrawing(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    context.PopArguments(count);
    if (clip)
        clip->ClearDrawing();
}

constexpr uint16_t kMethodFlags = kMemberHidden | kMemberPermanent;

constexpr KVActionMethodEntry kDrawingMethods[] = {
    {u"beginFill", BeginFill, kMethodFlags},
    {u"beginGradientFill", BeginGradientFill, kMethodFlags},
    {u"clear", ClearDrawing, kMethodFlags},
    {u"curveTo", CurveTo, kMethodFlags},
    {u"endFill", EndFill, kMethodFlags},
    {u"lineStyle", LineStyle, kMethodFlags},
    {u"lineTo", LineTo, kMethodFlags},
    {u"moveTo", MoveTo, kMethodFlags},
};

} // namespace

void InstallMovieClipDrawingMethods(KVRenderActionObject& prototype)
{
    InstallMethods(prototype, kDrawingMethods);
}
