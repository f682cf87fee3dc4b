// TextFormat properties as register members: the property order and kinds scripts rebuild them with.
#include "presentation/script/KVScriptTextFormat.h"

#include "presentation/script/KVPresentationDefinition.h"
#include "script/text/KVRenderActionTextFormat.h"

namespace {

enum class Kind { kString, kDouble, kBoolean, kInteger };

struct FormatMember {
    KVRenderActionTextFormat::Property property;
    const char16_t* name;
    Kind kind;
};

using TF = KVRenderActionTextFormat;

constexpr FormatMember kMembers[] = {
    {TF::kAlign, u"align", Kind::kString},          {TF::kBlockIndent, u"blockIndent", Kind::kDouble},
    {TF::kBold, u"bold", Kind::kBoolean},           {TF::kBullet, u"bullet", Kind::kBoolean},
    {TF::kColor, u"color", Kind::kInteger},         {TF::kFont, u"font", Kind::kString},
    {TF::kIndent, u"indent", Kind::kDouble},        {TF::kItalic, u"italic", Kind::kBoolean},
    {TF::kKerning, u"kerning", Kind::kBoolean},     {TF::kLeading, u"leading", Kind::kDouble},
    {TF::kLeftMargin, u"leftMargin", Kind::kDouble}, {TF::kLetterSpacing, u"letterSpacing", Kind::kDouble},
    {TF::kRightMargin, u"rightMargin", Kind::kDouble}, {TF::kSize, u"size", Kind::kDouble},
    {TF::kTarget, u"target", Kind::kString},        {TF::kUnderline, u"underline", Kind::kBoolean},
    {TF::kUrl, u"url", Kind::kString},
};

constexpr int kVersion = 8;

const KVRenderActionObject* SetValue(const KVRenderActionTextFormat& format, TF::Property property)
{
    const KVRenderActionObject* value = format.Get(property).Dereference();
    return value && !value->IsUndefinedOrNull() ? value : nullptr;
}

} // namespace

void CollectTextFormatConstants(KVPresentationDefinition& definition, const KVRenderActionTextFormat& format)
{
    for (const FormatMember& member : kMembers) {
        if (member.kind != Kind::kString)
            continue;
        if (const KVRenderActionObject* value = SetValue(format, member.property))
            definition.AddConstant(value->ToString(kVersion));
    }
}

void WriteTextFormatMembers(KVPresentationDefinition& definition, uint8_t registerIndex,
                            const KVRenderActionTextFormat& format)
{
    for (const FormatMember& member : kMembers) {
        const KVRenderActionObject* value = SetValue(format, member.property);
        if (!value)
            continue;
        KVPushValue pushed;
        switch (member.kind) {
        case Kind::kString:
            pushed = KVPushValue::Constant(value->ToString(kVersion));
            break;
        case Kind::kBoolean:
            pushed = KVPushValue::Boolean(value->ToBoolean(kVersion));
            break;
        case Kind::kInteger:
            pushed = KVPushValue::Integer(value->AsInteger(kVersion));
            break;
        case Kind::kDouble: {
            double number = value->ToNumber(kVersion);
            if (member.property == TF::kLetterSpacing)
                number /= 20.0;
            pushed = KVPushValue::Double(number);
            break;
        }
        }
        definition.SetRegisterMember(registerIndex, KVString(member.name), pushed);
    }
}
