// Equality, ordering and addition of script values.
#include "script/interpreter/KVActionOperators.h"

#include <cmath>

#include "script/interpreter/KVRenderActionContext.h"

namespace {

// valueOf first; an object that stays an object turns into its text.
KVRenderActionObject PrimitiveOf(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    KVRenderActionObject primitive = context.ToPrimitive(value, false);
    if (primitive.Dereference()->IsHeap())
        return KVRenderActionObject(context.ToString(primitive));
    return primitive;
}

} // namespace

int CompareTexts(const KVString& a, const KVString& b)
{
    std::u16string_view x = a.View();
    std::u16string_view y = b.View();
    return x < y ? -1 : (x == y ? 0 : 1);
}

bool StrictEquals(const KVRenderActionObject& left, const KVRenderActionObject& right)
{
    const KVRenderActionObject* a = left.Dereference();
    const KVRenderActionObject* b = right.Dereference();
    if (a == b)
        return !a->IsNaN();
    if (a->IsHeap() || b->IsHeap())
        return false;
    if (a->IsNumeric() && b->IsNumeric())
        return a->AsNumber(8) == b->AsNumber(8);
    if (a->GetType() != b->GetType())
        return false;
    switch (a->GetType()) {
    case kActionUndefined:
    case kActionNull:
        return true;
    case kActionString:
        return a->GetStringPayload() == b->GetStringPayload();
    case kActionBoolean:
        return a->GetBooleanPayload() == b->GetBooleanPayload();
    case kActionNativeFunction:
        return a->GetNative() == b->GetNative();
    default:
        return false;
    }
}

bool LooseEquals(KVRenderActionContext& context, const KVRenderActionObject& left, const KVRenderActionObject& right)
{
    int version = context.GetVersion();
    const KVRenderActionObject* a = left.Dereference();
    const KVRenderActionObject* b = right.Dereference();
    if (a == b)
        return !a->IsNaN();
    bool aObject = a->IsHeap();
    bool bObject = b->IsHeap();
    if (aObject && bObject)
        return false;
    if (!aObject && !bObject) {
        if (a->IsNumeric() && b->IsNumeric())
            return a->AsNumber(version) == b->AsNumber(version);
        if (a->GetType() == b->GetType())
            return StrictEquals(*a, *b);
        if (a->IsUndefinedOrNull() || b->IsUndefinedOrNull()) {
            // Before version 6 undefined and null read as 0 here too.
            if (a->IsUndefinedOrNull() && b->IsUndefinedOrNull())
                return true;
            if (version >= 6)
                return false;
        }
        if (a->GetType() == kActionNativeFunction || b->GetType() == kActionNativeFunction)
            return false;
        return a->AsNumber(version) == b->AsNumber(version);
    }
    // An object against a primitive: the object's primitive value.
    const KVRenderActionObject* primitiveSide = aObject ? b : a;
    if (primitiveSide->IsUndefinedOrNull())
        return false;
    KVRenderActionObject converted = context.ToPrimitive(aObject ? *a : *b, false);
    if (converted.Dereference()->IsHeap())
        return false;
    return aObject ? LooseEquals(context, converted, *b) : LooseEquals(context, *a, converted);
}

KVRenderActionObject LessThan(KVRenderActionContext& context, const KVRenderActionObject& left,
                              const KVRenderActionObject& right)
{
    KVRenderActionObject a = PrimitiveOf(context, left);
    KVRenderActionObject b = PrimitiveOf(context, right);
    const KVRenderActionObject* x = a.Dereference();
    const KVRenderActionObject* y = b.Dereference();
    if (x->IsString() && y->IsString())
        return KVRenderActionObject(CompareTexts(x->GetStringPayload(), y->GetStringPayload()) < 0);
    double p = context.ToNumber(*x);
    double q = context.ToNumber(*y);
    if (IsActionNaN(p) || IsActionNaN(q))
        return KVRenderActionObject();
    return KVRenderActionObject(p < q);
}

KVRenderActionObject AddValues(KVRenderActionContext& context, const KVRenderActionObject& left,
                               const KVRenderActionObject& right)
{
    KVRenderActionObject a = PrimitiveOf(context, left);
    KVRenderActionObject b = PrimitiveOf(context, right);
    if (a.Dereference()->IsString() || b.Dereference()->IsString()) {
        KVString text = context.ToString(a);
        text += context.ToString(b);
        return KVRenderActionObject(text);
    }
    double p = context.ToNumber(a);
    double q = context.ToNumber(b);
    if (IsActionNaN(p) || IsActionNaN(q))
        return KVRenderActionObject(kActionNaN);
    return KVRenderActionObject(p + q);
}
