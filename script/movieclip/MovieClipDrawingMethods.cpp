// The drawing API of MovieClip: fills, line styles and paths drawn into the clip's own shape.
#include <algorithm>
#include <cmath>

#include "player/shape/KVFillStyleGradient.h"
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

// Pixels to twips, truncated; NaN is 0 and a value beyond the 32-bit twip range stops at its end
// (one short of the lowest, which marks bounds that are not set).
int32_t Twips(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    const double pixels = context.ToNumber(value);
    if (IsActionNaN(pixels))
        return 0;
    const double twips = std::trunc(pixels * 20);
    return static_cast<int32_t>(std::clamp(twips, -2147483647.0, 2147483647.0));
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
    clip->Invalidate();
}

// Script number → 32-bit integer by truncation; NaN, infinities and far values give 0.
int32_t Truncated(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return TruncateToInt32(context.ToNumber(value));
}

// A value clamped into int32 after truncation (matrix fields).
int32_t TruncatedWide(double value)
{
    if (IsActionNaN(value) || std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// A script length in pixels over the gradient square (32768 twips wide) as 16.16, by way of
// single precision.
int32_t GradientScale(double pixels)
{
    return TruncatedWide(static_cast<double>(static_cast<float>(pixels * 20 / 32768)) * 65536);
}

bool IsNamed(const KVRenderActionObject& value, int version, const char16_t* name)
{
    const KVString text = value.Dereference()->ToString(version);
    const KVString wanted(name);
    if (text.GetLength() != wanted.GetLength())
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (c != wanted[i])
            return false;
    }
    return true;
}

// Reads named members as numbers; false when any is missing.
template <size_t N>
bool ReadMembers(KVRenderActionContext& context, KVRenderActionObject* object, const char16_t* const (&names)[N],
                 double (&out)[N])
{
    for (size_t i = 0; i < N; ++i) {
        KVRenderActionObject value;
        if (!object->GetMember(KVString(names[i]), value))
            return false;
        out[i] = context.ToNumber(value);
    }
    return true;
}

// The gradient matrix of beginGradientFill's matrix argument: a box {matrixType "box", x, y, w, h,
// r}, the 3 × 3 form {a .. i} in pixels, or a geometry matrix {a, b, c, d, tx, ty}. False when the
// members of every form are missing.
bool GradientMatrix(KVRenderActionContext& context, KVRenderActionObject* object, KVRenderMatrix& matrix)
{
    const int version = context.GetVersion();
    KVRenderActionObject type;
    if (object->GetMember(KVString(u"matrixType"), type) && IsNamed(type, version, u"box")) {
        static constexpr const char16_t* kBox[] = {u"x", u"y", u"w", u"h", u"r"};
        double v[5];
        if (!ReadMembers(context, object, kBox, v))
            return false;
        const double degrees = static_cast<float>(v[4] * 180 / 3.1415927);
        const int32_t angle = TruncatedWide(degrees * 65536);
        // Turned, then scaled to the box (a turned radial gradient stays upright, only its focal
        // point turns), then centred on the box.
        KVRenderMatrix scale(GradientScale(v[2]), 0, 0, GradientScale(v[3]), 0, 0);
        matrix.SetRotation(angle, angle);
        matrix.Concat(scale);
        matrix.tx = TruncatedWide((v[0] + v[2] * 0.5) * 20);
        matrix.ty = TruncatedWide((v[1] + v[3] * 0.5) * 20);
        return true;
    }
    static constexpr const char16_t* kThreeByThree[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"};
    double m[9];
    if (ReadMembers(context, object, kThreeByThree, m)) {
        matrix = KVRenderMatrix(GradientScale(m[0]), GradientScale(m[1]), GradientScale(m[3]), GradientScale(m[4]),
                                TruncatedWide(m[6] * 20), TruncatedWide(m[7] * 20));
        return true;
    }
    static constexpr const char16_t* kGeometry[] = {u"a", u"b", u"c", u"d", u"tx", u"ty"};
    double g[6];
    if (!ReadMembers(context, object, kGeometry, g))
        return false;
    auto fixed = [](double v) { return TruncatedWide(static_cast<double>(static_cast<float>(v)) * 65536); };
    matrix = KVRenderMatrix(fixed(g[0]), fixed(g[1]), fixed(g[2]), fixed(g[3]), TruncatedWide(g[4] * 20),
                            TruncatedWide(g[5] * 20));
    return true;
}

KVRenderActionObject* AsArray(KVRenderActionObject& value)
{
    KVRenderActionObject* object = value.Dereference();
    return object && object->GetType() == kActionArray ? object : nullptr;
}

int32_t ArrayLength(KVRenderActionContext& context, KVRenderActionObject* array)
{
    KVRenderActionObject length;
    array->GetMember(KVString(u"length"), length);
    return Truncated(context, length);
}

// MovieClip.prototype.beginGradientFill(fillType, colors, alphas, ratios, matrix, spreadMethod,
// interpolationMethod, focalPointRatio)
void BeginGradientFill(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    const int given = count;
    KVRenderActionObject type = context.PopArgument(count);
    KVRenderActionObject colors = context.PopArgument(count);
    KVRenderActionObject alphas = context.PopArgument(count);
    KVRenderActionObject ratios = context.PopArgument(count);
    KVRenderActionObject matrixValue = context.PopArgument(count);
    KVRenderActionObject spread = context.PopArgument(count);
    KVRenderActionObject interpolation = context.PopArgument(count);
    KVRenderActionObject focal = context.PopArgument(count);
    context.PopArguments(count);
    if (!clip || given < 5)
        return;
    const int version = context.GetVersion();
    uint8_t kind = 0;
    if (type.Dereference()->IsString() && IsNamed(type, version, u"linear"))
        kind = kFillLinearGradient;
    else if (type.Dereference()->IsString() && IsNamed(type, version, u"radial"))
        kind = kFillRadialGradient;
    KVRenderActionObject* colorArray = AsArray(colors);
    KVRenderActionObject* alphaArray = AsArray(alphas);
    KVRenderActionObject* ratioArray = AsArray(ratios);
    KVRenderActionObject* matrixObject = matrixValue.Dereference();
    if (!kind || !colorArray || !alphaArray || !ratioArray || !matrixObject || !matrixObject->IsScriptObject())
        return;
    const int32_t stops = ArrayLength(context, colorArray);
    if (stops != ArrayLength(context, alphaArray) || stops != ArrayLength(context, ratioArray))
        return;
    KVFillStyleGradient gradient(kind);
    if (!GradientMatrix(context, matrixObject, gradient.m_matrix))
        return;
    for (int32_t i = 0; i < std::min<int32_t>(stops, KVFillStyleGradient::kMaxStops); ++i) {
        KVString index;
        index.Format(u"%d", i);
        KVRenderActionObject rgb, alpha, ratio;
        colorArray->GetMember(index, rgb);
        const bool hasAlpha = alphaArray->GetMember(index, alpha) && !alpha.Dereference()->IsUndefined();
        ratioArray->GetMember(index, ratio);
        const double ratioNumber = ratio.Dereference()->IsUndefined() ? 0 : std::trunc(context.ToNumber(ratio));
        const int32_t stopRatio = IsActionNaN(ratioNumber) ? 0 : static_cast<int32_t>(std::clamp(ratioNumber, 0.0, 255.0));
        gradient.AddStop(static_cast<uint8_t>(stopRatio),
                         ColorWord(context, rgb, hasAlpha ? alpha : KVRenderActionObject()));
    }
    // Beyond the ends of the ramp: padded unless "reflect" or "repeat".
    if (spread.Dereference()->IsString())
        gradient.m_spreadMode = IsNamed(spread, version, u"reflect") ? 1 : (IsNamed(spread, version, u"repeat") ? 2 : 0);
    gradient.m_interpolationMode = interpolation.Dereference()->IsString() && IsNamed(interpolation, version, u"linearrgb") ? 1 : 0;
    if (kind == kFillRadialGradient && !focal.Dereference()->IsUndefined()) {
        const double ratio = context.ToNumber(focal);
        if (!IsActionNaN(ratio) && ratio != 0) {
            gradient.m_type = kFillFocalGradient;
            gradient.m_focalPoint = static_cast<uint16_t>(static_cast<int16_t>(std::trunc(std::clamp(ratio, -1.0, 1.0) * 256)));
        }
    }
    KVRenderShapeDef& shape = clip->GetDrawing();
    shape.ClosePath();
    shape.BeginGradientFill(gradient);
    clip->Invalidate();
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
    // The pen stays where it is without both coordinates.
    const bool complete = count >= 2;
    KVRenderActionObject x = context.PopArgument(count);
    KVRenderActionObject y = context.PopArgument(count);
    context.PopArguments(count);
    if (clip && complete)
        clip->GetDrawing().MoveTo(KVPoint(Twips(context, x), Twips(context, y)));
}

// MovieClip.prototype.lineTo
void LineTo(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    const bool complete = count >= 2; // a segment without both coordinates is not drawn
    KVRenderActionObject x = context.PopArgument(count);
    KVRenderActionObject y = context.PopArgument(count);
    context.PopArguments(count);
    if (clip && complete)
    {
        clip->GetDrawing().LineTo(KVPoint(Twips(context, x), Twips(context, y)));
        clip->Invalidate();
    }
}

// MovieClip.prototype.curveTo
void CurveTo(KVRenderActionContext& context, int count)
{
    KVRenderActionMovieClip* clip = ThisClip(context);
    const bool complete = count >= 4;
    KVRenderActionObject cx = context.PopArgument(count);
    KVRenderActionObject cy = context.PopArgument(count);
    KVRenderActionObject ax = context.PopArgument(count);
    KVRenderActionObject ay = context.PopArgument(count);
    context.PopArguments(count);
    if (clip && complete)
    {
        clip->GetDrawing().CurveTo(KVPoint(Twips(context, cx), Twips(context, cy)),
                                   KVPoint(Twips(context, ax), Twips(context, ay)));
        clip->Invalidate();
    }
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
        clip->Invalidate();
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
    {u"beginFill", BeginFill, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"beginGradientFill", BeginGradientFill, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"clear", ClearDrawing, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"curveTo", CurveTo, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"endFill", EndFill, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"lineStyle", LineStyle, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"lineTo", LineTo, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
    {u"moveTo", MoveTo, static_cast<uint16_t>(kMethodFlags | kMemberVersion6)},
};

} // namespace

void InstallMovieClipDrawingMethods(KVRenderActionObject& prototype)
{
    InstallMethods(prototype, kDrawingMethods);
}
