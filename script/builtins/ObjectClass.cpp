// The Object class: the methods every prototype inherits, its allocator and constructor.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVActionNativeTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionFunction.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void ObjectAllocate(KVRenderActionContext& context, int argumentCount);
void ObjectConstruct(KVRenderActionContext& context, int argumentCount);
void ObjectAddProperty(KVRenderActionContext& context, int argumentCount);
void ObjectRegisterClass(KVRenderActionContext& context, int argumentCount);
void ObjectToString(KVRenderActionContext& context, int argumentCount);
void ObjectValueOf(KVRenderActionContext& context, int argumentCount);
void ObjectWatch(KVRenderActionContext& context, int argumentCount);
void ObjectUnwatch(KVRenderActionContext& context, int argumentCount);
void ObjectHasOwnProperty(KVRenderActionContext& context, int argumentCount);
void ObjectIsPropertyEnumerable(KVRenderActionContext& context, int argumentCount);
void ObjectIsPrototypeOf(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kObjectMethods[] = {
    {u"allocator", ObjectAllocate, kMemberBuiltIn},
    {u"addProperty", ObjectAddProperty, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
    {u"toString", ObjectToString, kMemberBuiltIn},
    {u"unwatch", ObjectUnwatch, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
    {u"valueOf", ObjectValueOf, kMemberBuiltIn},
    {u"watch", ObjectWatch, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
    {u"hasOwnProperty", ObjectHasOwnProperty, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
    {u"isPropertyEnumerable", ObjectIsPropertyEnumerable, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
    {u"isPrototypeOf", ObjectIsPrototypeOf, static_cast<uint16_t>(kMemberBuiltIn | kMemberVersion6)},
};

// registerClass is a member of Object itself, not of its prototype.
constexpr KVActionMethodEntry kObjectStaticMethods[] = {
    {u"registerClass", ObjectRegisterClass, kMemberBuiltIn},
};

KVRenderActionObject* ThisObject(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThis();
    return self ? self->Dereference() : nullptr;
}

void ObjectAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef object = context.GetRuntime().NewObject();
    context.GetStack().PushReference(object.get());
}

// Object(value), with or without new, answers the value's object: the object itself, or a Number,
// String or Boolean object holding a primitive.
void ObjectConstruct(KVRenderActionContext& context, int argumentCount)
{
    const KVRenderActionObject argument = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    // A removed clip's reference stands for the clip its path names now, if any.
    KVRenderActionObject value = LiveValue(context, argument);
    const KVRenderActionObject* given = value.Dereference();
    if (given->IsHeap()) {
        context.GetStack().PushValue(value);
        return;
    }
    // A primitive is boxed as new Number, String or Boolean would make it, so that its chain and
    // instanceof follow the class.
    if (KVActionRef boxed = context.BoxPrimitive(value)) {
        context.GetStack().PushReference(boxed.get());
        return;
    }
    // Object() called as a function without a value answers an object without any prototype, as
    // does a removed clip that nothing stands for, with new too; otherwise new answers the object
    // being made.
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionVariable* made = self ? self->FindMember(KVString(u"__constructor__")) : nullptr;
    KVRenderActionObject* objectClass = context.GetRuntime().GetClass(KVString(u"Object"));
    const bool removedClip = argument.Dereference()->IsHeap();
    if (!removedClip && made && objectClass && made->GetValue().Dereference() == objectClass)
        return;
    KVActionRef bare = context.GetRuntime().Create<KVRenderActionObject>();
    bare->SetObject();
    bare->SetFlags(static_cast<uint16_t>(bare->GetFlags() | kValueBare));
    context.GetStack().PushReference(bare.get());
}

// Object.prototype.addProperty(name, getter, setter)
void ObjectAddProperty(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionObject name = context.PopArgument(argumentCount);
    KVRenderActionObject getter = context.PopArgument(argumentCount);
    KVRenderActionObject setter = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self)
        return;
    KVString text = context.ToString(name);
    KVRenderActionObject* get = getter.Dereference();
    KVRenderActionObject* set = setter.Dereference();
    // Any object serves as getter or setter (one that is no function reads as undefined and
    // ignores writes); a primitive does not, but null stands for no setter.
    bool valid = !text.IsEmpty() && get->IsHeap() && !LiveValue(context, getter).IsUndefined() &&
                 (set->IsNull() || set->IsHeap());
    if (!valid) {
        context.GetStack().PushBoolean(false);
        return;
    }
    KVRenderActionObject property;
    property.SetProperty(get, set->IsNull() ? nullptr : set);
    if (KVRenderActionVariable* node = self->FindMember(text)) {
        if (!node->GetValue().IsProperty())
            node->KeepPlainValue(node->GetValue());
        node->GetValue() = property;
    }
    else
        self->AddMember(text, property, 0);
    if (auto* array = dynamic_cast<KVRenderActionArray*>(self))
        array->NoteIndexProperty(text);
    context.GetStack().PushBoolean(true);
}

// Object.registerClass(symbol, class): clips of the symbol get the class.
void ObjectRegisterClass(KVRenderActionContext& context, int argumentCount)
{
    // Extra arguments are ignored; the answer says whether the class was a function, or null or
    // undefined (which remove the symbol's class).
    if (argumentCount < 2) {
        context.PopArguments(argumentCount);
        context.GetStack().PushBoolean(false);
        return;
    }
    KVRenderActionObject name = context.PopArgument(argumentCount);
    KVRenderActionObject constructor = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* target = constructor.Dereference();
    const bool accepted = target->IsFunction() || target->IsUndefinedOrNull();
    // The name binds whatever movie exports it, now or later.
    if (accepted)
        context.GetRuntime().RegisterClass(context.ToString(name), target->IsFunction() ? target : nullptr);
    context.GetStack().PushBoolean(accepted);
}

// Object.prototype.toString: "[object Object]", "[type Function]" for functions.
void ObjectToString(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    context.PopArguments(argumentCount);
    if (!self || self->IsUndefinedOrNull()) {
        context.GetStack().PushString(KVString());
        return;
    }
    if (self->GetType() == kActionFunction || self->GetType() == kActionNativeFunction) {
        context.GetStack().PushString(KVString(u"[type Function]"));
        return;
    }
    // Any other value, boxed numbers and primitives included, is an object to this method.
    context.GetStack().PushString(KVString(u"[object Object]"));
}

// Object.prototype.valueOf: the object itself.
void ObjectValueOf(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionObject* self = ThisObject(context))
        context.GetStack().PushValue(*self);
}

// Object.prototype.watch(name, callback, userData)
void ObjectWatch(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    int given = argumentCount;
    KVRenderActionObject name = context.PopArgument(argumentCount);
    KVRenderActionObject callback = context.PopArgument(argumentCount);
    KVRenderActionObject userData = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self || !self->IsHeap() || given < 2 || !callback.Dereference()->IsFunction()) {
        context.GetStack().PushBoolean(false);
        return;
    }
    context.GetStack().PushBoolean(self->Watch(context.ToString(name), callback, userData));
}

// Object.prototype.unwatch(name)
void ObjectUnwatch(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionObject name = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self) {
        context.GetStack().PushBoolean(false);
        return;
    }
    context.GetStack().PushBoolean(self->Unwatch(context.ToString(name)));
}

// An array's elements are its own members, listed unless hidden; what it inherits is not. Its
// length is its own too.
bool HasElement(KVRenderActionContext& context, KVRenderActionObject& self, const KVRenderActionObject& key,
                bool listed)
{
    if (self.GetType() != kActionArray)
        return false;
    auto& array = static_cast<KVRenderActionArray&>(self);
    const int64_t index = KVRenderActionArray::IndexOf(key, context.GetVersion());
    if (index < 0)
        return context.ToString(key) == KVString(u"length") && (!listed || array.IsLengthListed());
    return listed ? array.IsElementListed(index) : array.HasElement(index);
}

// Object.prototype.hasOwnProperty(name)
void ObjectHasOwnProperty(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionObject name = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self)
        return;
    KVString text = context.ToString(name);
    bool own = self->FindMember(text) != nullptr || HasElement(context, *self, name, false);
    context.GetStack().PushBoolean(own);
}

// Object.prototype.isPropertyEnumerable(name)
void ObjectIsPropertyEnumerable(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionObject name = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self)
        return;
    KVRenderActionVariable* node = self->FindMember(context.ToString(name));
    context.GetStack().PushBoolean(node ? !node->IsHidden() : HasElement(context, *self, name, true));
}

// Object.prototype.isPrototypeOf(object)
void ObjectIsPrototypeOf(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = ThisObject(context);
    KVRenderActionObject other = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!self)
        return;
    // A primitive counts as its boxed object, whose chain starts at its type's prototype; a clip
    // gone from the stage with nothing at its path is nothing.
    bool found = false;
    KVRenderActionObject live = LiveValue(context, other);
    const KVRenderActionObject* value = live.Dereference();
    KVRenderActionObject* link = nullptr;
    if (value->IsHeap())
        link = value->GetProto();
    else if (!value->IsUndefinedOrNull())
        link = context.GetRuntime().GetTypePrototype(value->GetType());
    for (int depth = 0; link && depth < 256 && !found; ++depth) {
        found = link == self;
        link = link->GetProto();
    }
    context.GetStack().PushBoolean(found);
}

} // namespace

std::span<const KVActionMethodEntry> ObjectMethodEntries()
{
    return kObjectMethods;
}

std::span<const KVActionMethodEntry> ObjectStaticMethodEntries()
{
    return kObjectStaticMethods;
}

void InstallObjectClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = runtime.Create<KVRenderActionObject>();
    prototype->SetObject();
    InstallMethods(*prototype, kObjectMethods);
    for (uint32_t type = 0; type < kActionTypeCount; ++type)
        runtime.SetTypePrototype(type, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"Object", ObjectConstruct, *prototype);
    InstallMethods(*constructor, kObjectStaticMethods);
    // The global object stays bare: it inherits nothing, not even Object.prototype's members.
    KVRenderActionObject* global = runtime.GetGlobal();
    global->SetFlags(static_cast<uint16_t>(global->GetFlags() | kValueBare));
}
