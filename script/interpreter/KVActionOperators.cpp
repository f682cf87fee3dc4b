// Equality, ordering and addition of script values.
#include "script/interpreter/KVActionOperators.h"

#include <cmath>

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// The primitive an object gives an operator: the result of its valueOf, or undefined when it
// has no such method. Another object as the result stays as it is. A Date added to something
// from version 6 on gives its toString instead.
KVRenderActionObject CallConversion(KVRenderActionContext& context, const KVRenderActionObject& value,
                                    bool adding = false)
{
    KVRenderActionObject* object = const_cast<KVRenderActionObject*>(value.Dereference());
    if (!object->IsHeap())
        return *object;
    // The global object converts to nothing, as one without valueOf does.
    if (object == context.GetGlobal())
        return KVRenderActionObject();
    const bool text = adding && object->GetType() == kActionDate && context.GetVersion() >= 6;
    const char16_t* name = text ? u"toString" : u"valueOf";
    KVRenderActionObject method;
    KVRenderActionObject result;
    if (object->GetMember(KVString(name), method) && method.Dereference()->IsFunction())
        context.CallSpecial(method, object, {}, result);
    return result;
}

// Numbers compare as doubles (the runtime's NaN value equals itself); a text that reads as no
// number equals nothing.
bool NumbersEqual(const KVRenderActionObject& a, const KVRenderActionObject& b, int version)
{
    double x = a.AsNumber(version);
    double y = b.AsNumber(version);
    if ((a.IsString() && IsActionNaN(x)) || (b.IsString() && IsActionNaN(y)))
        return false;
    return x == y;
}

// Movie clips compare by the path they are found at now: two clips that share a parent and an
// instance name are equal, as a reference to a clip stands for its path.
bool SameClipPath(const KVRenderActionObject* a, const KVRenderActionObject* b)
{
    if (a->GetType() != kActionMovieClip || b->GetType() != kActionMovieClip)
        return false;
    KVActionClip* first = const_cast<KVRenderActionObject*>(a)->AsClip();
    KVActionClip* second = const_cast<KVRenderActionObject*>(b)->AsClip();
    return first && second && first->GetTargetPath() == second->GetTargetPath();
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
    // A clip that has left the stage compares as the clip now at its path.
    auto live = [&](const KVRenderActionObject* value) {
        KVRenderActionObject* object = const_cast<KVRenderActionObject*>(value);
        KVRenderActionObject* referred = ReferredObject(context, object);
        return referred ? referred : object;
    };
    const KVRenderActionObject* a = live(left.Dereference());
    const KVRenderActionObject* b = live(right.Dereference());
    if (a == b)
        return !a->IsNumeric() || NumbersEqual(*a, *b, version);
    bool aObject = a->IsHeap();
    bool bObject = b->IsHeap();
    if (aObject && bObject) {
        if (SameClipPath(a, b))
            return true;
        if (version > 5)
            return false;
        // Before version 6 two objects compare by their primitive values when both have one.
        KVRenderActionObject first = CallConversion(context, *a);
        KVRenderActionObject second = CallConversion(context, *b);
        if (first.Dereference()->IsHeap() || second.Dereference()->IsHeap())
            return false;
        return LooseEquals(context, first, second);
    }
    if (!aObject && !bObject) {
        if (a->IsNumeric() && b->IsNumeric())
            return NumbersEqual(*a, *b, version);
        if (a->GetType() == b->GetType())
            return StrictEquals(*a, *b);
        // undefined and null equal each other only, in every version.
        if (a->IsUndefinedOrNull() || b->IsUndefinedOrNull())
            return a->IsUndefinedOrNull() && b->IsUndefinedOrNull();
        if (a->GetType() == kActionNativeFunction || b->GetType() == kActionNativeFunction)
            return false;
        return NumbersEqual(*a, *b, version);
    }
    // An object against a primitive: the object's primitive value (undefined without valueOf).
    KVRenderActionObject converted = CallConversion(context, aObject ? *a : *b);
    if (converted.Dereference()->IsHeap())
        return false;
    return aObject ? LooseEquals(context, converted, *b) : LooseEquals(context, *a, converted);
}

KVRenderActionObject LessThan(KVRenderActionContext& context, const KVRenderActionObject& left,
                              const KVRenderActionObject& right)
{
    // Left first, then right. An object whose valueOf answers an object makes the answer false
    // at once (a display object counts as NaN instead); there is no fallback to its text.
    auto convert = [&](const KVRenderActionObject& value, KVRenderActionObject& primitive) {
        primitive = CallConversion(context, value);
        const KVRenderActionObject* object = primitive.Dereference();
        if (!object->IsHeap())
            return true;
        if (!IsDisplayObjectType(object->GetType()))
            return false;
        primitive.SetNumber(kActionNaN);
        return true;
    };
    KVRenderActionObject a;
    KVRenderActionObject b;
    if (!convert(left, a) || !convert(right, b))
        return KVRenderActionObject(false);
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
    // The right operand's valueOf runs first. An operand that stays an object joins a text as its
    // own text and counts as its own number (NaN for a plain object or a clip), never as its text.
    // A clip that has left the stage with nothing at its path joins as its text, the empty one.
    const KVRenderActionObject emptyText{KVString()};
    auto live = [&](const KVRenderActionObject& value) -> const KVRenderActionObject& {
        return value.Dereference()->IsHeap() && LiveValue(context, value).IsUndefined() ? emptyText : value;
    };
    KVRenderActionObject b = CallConversion(context, live(right), true);
    KVRenderActionObject a = CallConversion(context, live(left), true);
    bool aObject = a.Dereference()->IsHeap();
    bool bObject = b.Dereference()->IsHeap();
    if ((!aObject && a.Dereference()->IsString()) || (!bObject && b.Dereference()->IsString())) {
        KVString text = context.ToString(aObject ? left : a);
        text += context.ToString(bObject ? right : b);
        return KVRenderActionObject(text);
    }
    double p = context.ToNumber(aObject ? left : a);
    double q = context.ToNumber(bObject ? right : b);
    if (IsActionNaN(p) || IsActionNaN(q))
        return KVRenderActionObject(kActionNaN);
    return KVRenderActionObject(p + q);
}

KVRenderActionObject* ReferredObject(KVRenderActionContext&, KVRenderActionObject* object)
{
    // A reference has already looked for the clip now at its path (Dereference): a clip that is
    // still gone has nothing standing for it.
    KVActionClip* clip = object ? object->AsClip() : nullptr;
    return clip && clip->IsClipGone() ? nullptr : object;
}

KVRenderActionObject LiveValue(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    auto* object = const_cast<KVRenderActionObject*>(value.Dereference());
    KVActionClip* clip = object->IsHeap() ? object->AsClip() : nullptr;
    if (!clip || !clip->IsClipGone())
        return value;
    KVRenderActionObject live;
    if (KVRenderActionObject* found = ReferredObject(context, object))
        live.SetReference(found);
    return live;
}

bool GetMemberOrResolve(KVRenderActionContext& context, const KVRenderActionObject& object,
                        const KVRenderActionObject& name, KVRenderActionObject& result)
{
    KVRenderActionObject* self = ReferredObject(context, const_cast<KVRenderActionObject*>(object.Dereference()));
    if (!self)
        return false;
    if (self->GetMemberByKey(name, context.GetVersion(), result))
        return true;
    if (!self->IsHeap())
        return false;
    // The nearest __resolve decides: a function is asked, a plain object or a property answers
    // nothing, anything else is passed over for the next prototype's.
    static const KVString kResolve(u"__resolve");
    KVRenderActionObject* holder = self;
    for (int depth = 0; holder && depth < 256; ++depth) {
        if (KVRenderActionVariable* node = holder->FindMember(kResolve)) {
            const KVRenderActionObject* value = node->GetValue().Dereference();
            if (value->IsFunction()) {
                KVRenderActionObject key(context.ToString(name));
                context.CallWithArguments(node->GetValue(), self, {key}, result);
                return true;
            }
            if (value->IsProperty() || value->GetType() == kActionObject)
                return false;
        }
        holder = holder->GetProto();
    }
    return false;
}
