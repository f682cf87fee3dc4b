// Object literals, for-in enumeration and the class actions.
#include <algorithm>
#include <cmath>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionHandlers.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace kvaction {

namespace {

constexpr int kMaxProtoDepth = 256;

// Pushes the end marker, then every enumerable name of the object and its prototypes.
void PushEnumeration(KVActionStep& step, KVRenderActionObject* object)
{
    KVRenderActionStack& stack = step.context.GetStack();
    // The end marker reads as undefined.
    stack.Push();
    object = ReferredObject(step.context, object);
    // A name an object nearer on the chain listed hides the prototype's; one object's own list is
    // pushed whole (a clip names each child, two children may share a name).
    std::vector<KVString> seen;
    for (int depth = 0; object && object->IsHeap() && depth < kMaxProtoDepth; ++depth) {
        std::vector<KVString> names;
        object->CollectEnumerableNames(names);
        const size_t hidden = seen.size();
        for (const KVString& name : names) {
            bool duplicate = std::any_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(hidden),
                                         [&](const KVString& other) { return object->NamesEqual(name, other); });
            if (duplicate)
                continue;
            seen.push_back(name);
            stack.PushString(name);
        }
        KVRenderActionObject* next = object->GetProto();
        if (next == object)
            break;
        object = next;
    }
}

// An interface matches the class asked for, or extends an interface that does.
bool ImplementsClass(KVRenderActionObject* prototype, KVRenderActionObject* constructor, int depth)
{
    const std::vector<KVActionRef>* interfaces = prototype ? prototype->GetInterfaces() : nullptr;
    if (!interfaces || depth >= kMaxProtoDepth)
        return false;
    for (const KVActionRef& implemented : *interfaces) {
        if (implemented.get() == constructor)
            return true;
        KVRenderActionObject next;
        if (implemented->GetMember(KVString(u"prototype"), next) &&
            ImplementsClass(next.Dereference(), constructor, depth + 1))
            return true;
    }
    return false;
}

// The object a primitive class or prototype stands for: boxed through the movie's own String,
// Number or Boolean class, whose constructor runs (a script may have replaced it).
KVActionRef Boxed(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return value.Dereference()->IsUndefinedOrNull() ? nullptr : context.BoxPrimitive(value);
}

// instanceof: the class's own "prototype" member, read as stored (a getter is not run), somewhere
// on the object's chain, or from version 7 the class among the interfaces a prototype declares. A primitive class or prototype is boxed first, so a prototype that is
// no object is on no chain; the chain ends at a display object; a clip gone from the stage with
// nothing at its path has no members and no chain.
bool IsInstanceOf(KVRenderActionContext& context, const KVRenderActionObject& objectValue,
                  const KVRenderActionObject& classValue)
{
    const KVRenderActionObject* given = objectValue.Dereference();
    if (!given->IsHeap())
        return false;
    KVActionRef boxedClass;
    KVRenderActionObject liveClass = LiveValue(context, classValue);
    KVRenderActionObject* constructor = liveClass.Dereference();
    if (!constructor->IsHeap()) {
        if (classValue.Dereference()->IsHeap())
            return false; // a clip gone from the stage
        boxedClass = Boxed(context, classValue);
        constructor = boxedClass.get();
        if (!constructor)
            return false;
    }
    KVRenderActionVariable* node = constructor->FindMember(KVString(u"prototype"));
    if (!node || node->GetValue().IsProperty())
        return false;
    KVRenderActionObject prototypeValue = node->GetValue();
    KVRenderActionObject* prototype = prototypeValue.Dereference();
    if (!prototype->IsHeap()) {
        Boxed(context, prototypeValue);
        return false;
    }
    KVRenderActionObject liveObject = LiveValue(context, objectValue);
    KVRenderActionObject* object = liveObject.Dereference();
    if (!object->IsHeap())
        return false;
    // Declared interfaces count from version 7, the version that brought them.
    bool withInterfaces = context.GetVersion() >= 7;
    KVRenderActionObject* link = object->GetProto();
    for (int depth = 0; link && depth < kMaxProtoDepth && !link->AsClip(); ++depth) {
        if (link == prototype || (withInterfaces && ImplementsClass(link, constructor, 0)))
            return true;
        KVRenderActionObject* next = link->GetProto();
        if (next == link)
            break;
        link = next;
    }
    return false;
}

} // namespace

namespace {

// The element or pair count of InitArray and InitObject, truncated; false for a count below 0 or
// beyond 31 bits, which makes no object at all (undefined is pushed and nothing more popped).
bool PopInitCount(KVActionStep& step, int64_t& count)
{
    KVRenderActionObject countValue = PopValue(step);
    const double number = step.context.ToNumber(countValue);
    if (IsActionNaN(number) || std::isnan(number)) {
        count = 0;
        return true;
    }
    if (!(number >= 0 && number < 2147483648.0))
        return false;
    count = static_cast<int64_t>(number);
    return true;
}

} // namespace

// InitArray: count, then the elements, the first on top. Elements the stack runs short of are
// undefined.
void InitArray(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    int64_t count = 0;
    if (!PopInitCount(step, count)) {
        context.GetStack().Push();
        return;
    }
    count = std::min<int64_t>(count, KVRenderActionArray::kMaxLength);
    KVActionRef array = context.GetRuntime().NewArray();
    auto* elements = static_cast<KVRenderActionArray*>(array.get());
    const int64_t popped = std::min<int64_t>(count, context.GetStack().GetCount());
    for (int64_t i = 0; i < popped; ++i)
        elements->Append(PopRaw(step));
    for (int64_t i = popped; i < count; ++i)
        elements->Append(KVRenderActionObject());
    context.GetStack().PushReference(array.get());
}

// InitObject: count, then (value, name) pairs; pairs the stack runs short of are undefined.
void InitObject(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    int64_t count = 0;
    if (!PopInitCount(step, count)) {
        context.GetStack().Push();
        return;
    }
    // Once the stack is empty every further pair is the same undefined one: one of them is enough.
    count = std::min<int64_t>(count, (context.GetStack().GetCount() + 1) / 2 + 1);
    KVActionRef object = context.GetRuntime().NewObject();
    for (int64_t i = 0; i < count; ++i) {
        KVRenderActionObject value = PopRaw(step);
        KVRenderActionObject name = PopValue(step);
        object->SetMember(context.ToString(name), value, 0);
    }
    context.GetStack().PushReference(object.get());
}

// Enumerate: the object a name resolves to.
void Enumerate(KVActionStep& step)
{
    // Any value names the object by its text.
    KVString name = step.context.ToString(PopValue(step));
    KVRenderActionObject resolved;
    if (!name.IsEmpty())
        step.context.ResolveName(KVRenderActionObject(name), resolved, nullptr);
    PushEnumeration(step, resolved.Dereference());
}

// Enumerate2
void Enumerate2(KVActionStep& step)
{
    KVRenderActionObject object = PopValue(step);
    PushEnumeration(step, object.Dereference());
}

// InstanceOf
void InstanceOf(KVActionStep& step)
{
    KVRenderActionObject constructor = PopValue(step);
    KVRenderActionObject object = PopValue(step);
    step.context.GetStack().PushBoolean(IsInstanceOf(step.context, object, constructor));
}

// CastOp: the object when it is an instance of the class, else null.
void CastOp(KVActionStep& step)
{
    KVRenderActionObject object = PopValue(step);
    KVRenderActionObject constructor = PopValue(step);
    // A primitive is boxed (its class's constructor runs) and is then no instance of anything.
    if (!object.Dereference()->IsHeap()) {
        Boxed(step.context, object);
        step.context.GetStack().PushNull();
        return;
    }
    if (IsInstanceOf(step.context, object, constructor))
        step.context.GetStack().PushValue(object);
    else
        step.context.GetStack().PushNull();
}

// ImplementsOp
void ImplementsOp(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    KVRenderActionObject constructor = PopValue(step);
    KVRenderActionObject countValue = PopValue(step);
    int32_t count = std::max(0, std::min(TruncateToInt32(context.ToNumber(countValue)), context.GetStack().GetCount()));
    std::vector<KVActionRef> interfaces;
    for (int32_t i = 0; i < count; ++i) {
        KVRenderActionObject value = PopValue(step);
        if (value.Dereference()->IsHeap())
            interfaces.push_back(KVActionRef(value.Dereference()));
    }
    // The prototype carries them, so instances of subclasses implement them too.
    KVRenderActionObject prototype;
    KVRenderActionObject* target = constructor.Dereference();
    if (target->IsHeap() && target->GetMember(KVString(u"prototype"), prototype) && prototype.Dereference()->IsHeap())
        prototype.Dereference()->SetInterfaces(std::move(interfaces));
}

// Extends: a new prototype for the subclass that inherits the superclass's.
void Extends(KVActionStep& step)
{
    KVRenderActionContext& context = step.context;
    // A clip gone from the stage stands for what is at its path now, nothing when nothing is.
    KVRenderActionObject superClass = LiveValue(context, PopValue(step));
    KVRenderActionObject subClass = PopValue(step);
    KVRenderActionObject* sub = subClass.Dereference();
    KVRenderActionObject* base = superClass.Dereference();
    if (!sub->IsHeap())
        return;
    if (context.GetThis())
        if (KVRenderActionObject* clip = context.GetTargetClip())
            context.GetRuntime().GetHost().OnExtends(sub, base, clip);
    // A primitive superclass still gives the subclass its prototype: the value is boxed, and
    // undefined or null stand for a new plain object.
    KVActionRef boxed;
    if (!base->IsHeap()) {
        boxed = context.BoxPrimitive(superClass);
        if (!boxed) {
            boxed = context.GetRuntime().Create<KVRenderActionObject>();
            boxed->SetObject();
        }
        base = boxed.get();
    }
    KVActionRef prototype = context.GetRuntime().Create<KVRenderActionObject>();
    prototype->SetObject();
    KVRenderActionObject basePrototype;
    base->GetMember(KVString(u"prototype"), basePrototype);
    prototype->SetMember(KVString(u"__proto__"), basePrototype, kMemberHidden);
    prototype->SetMember(KVString(u"constructor"), KVRenderActionObject::Reference(base), kMemberHidden);
    prototype->SetMember(KVString(u"__constructor__"), KVRenderActionObject::Reference(base), kMemberHidden);
    sub->SetMember(KVString(u"prototype"), KVRenderActionObject::Reference(prototype.get()), kMemberHidden);
}

} // namespace kvaction
