#include "script/textfield/KVTextExtent.h"

#include <cmath>

#include "player/core/KVRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "swf/text/KVRenderCharacterLine.h"
#include "swf/text/KVRenderCharacterRecord.h"

namespace {

KVRenderer* PlayerOf(KVRenderActionContext& context)
{
    KVRenderActionObject* target = context.GetTargetClip();
    auto* clip = dynamic_cast<KVRenderActionDisplayObject*>(target ? target->Dereference() : nullptr);
    return clip ? clip->GetPlayer() : nullptr;
}

int32_t WidthInTwips(double pixels)
{
    const double twips = std::trunc(pixels * 20);
    return std::isfinite(twips) && twips > 0 && twips < 2147483647.0 ? static_cast<int32_t>(twips) : 0;
}

void SetPixels(KVRenderActionObject& object, const char16_t* name, int64_t twips)
{
    KVRenderActionObject value;
    value.SetNumber(static_cast<double>(twips) / 20);
    object.SetMember(KVString(name), value, 0);
}

} // namespace

KVActionRef MeasureTextExtent(KVRenderActionContext& context, KVRenderActionTextFormat& format, const KVString& text,
                              std::optional<double> wrapWidth)
{
    KVRenderer* player = PlayerOf(context);
    if (!player)
        return nullptr;
    using Field = KVRenderActionTextField;
    KVRef<Field> field = player->GetRuntime().Create<Field>(player);
    field->SetDefinitionBounds(KVRect(0, 0, wrapWidth ? WidthInTwips(*wrapWidth) : 0, 0));
    field->SetDefinition(nullptr);
    KVRenderActionObject setting;
    setting.SetBoolean(wrapWidth.has_value());
    field->WriteProperty(Field::kWordWrap, setting);
    setting.SetString(KVString(u"left"));
    field->WriteProperty(Field::kAutoSize, setting);
    field->SetNewTextFormat(&format, true, true);
    setting.SetString(text);
    field->WriteProperty(Field::kText, setting);

    // The first line's tallest record gives the ascent and descent.
    int32_t ascent = 0, descent = 0;
    if (!field->GetLines().empty()) {
        const KVRenderCharacterLine& line = *field->GetLines().front();
        if (!line.GetRecords().IsEmpty()) {
            const KVRenderCharacterRecord& record = *line.GetRecords()[0];
            descent = record.m_descent;
            ascent = record.m_baseline - record.m_top;
        }
    }
    KVRenderActionObject width, height;
    field->ReadProperty(Field::kTextWidth, width);
    field->ReadProperty(Field::kTextHeight, height);
    const KVRect& bounds = field->GetFieldBounds();
    // A bare object: no prototype, so no toString either.
    KVActionRef result = context.GetRuntime().Create<KVRenderActionObject>();
    result->SetObject();
    result->SetFlags(static_cast<uint16_t>(result->GetFlags() | kValueBare));
    SetPixels(*result, u"ascent", ascent);
    SetPixels(*result, u"descent", descent);
    SetPixels(*result, u"width", static_cast<int64_t>(width.AsNumber(context.GetVersion()) * 20));
    SetPixels(*result, u"height", static_cast<int64_t>(height.AsNumber(context.GetVersion()) * 20));
    SetPixels(*result, u"textFieldHeight", int64_t{bounds.bottom} - bounds.top);
    SetPixels(*result, u"textFieldWidth", int64_t{bounds.right} - bounds.left);
    return result;
}
