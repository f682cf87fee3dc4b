// The Key object: the last key, key-state queries through the host, listeners and key constants.
#include <cmath>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionPlayerServices.h"
#include "script/library/KVRenderActionKey.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void KeyGetAscii(KVRenderActionContext& context, int argumentCount);
void KeyGetCode(KVRenderActionContext& context, int argumentCount);
void KeyIsDown(KVRenderActionContext& context, int argumentCount);
void KeyIsToggled(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kKeyMethods[] = {
    {u"addListener", KVRenderActionListenerObject::AddListenerNative, kMemberBuiltIn},
    {u"removeListener", KVRenderActionListenerObject::RemoveListenerNative, kMemberBuiltIn},
    {u"broadcastMessage", AsBroadcasterBroadcastMessage, kMemberBuiltIn},
    {u"getAscii", KeyGetAscii, kMemberBuiltIn},
    {u"getCode", KeyGetCode, kMemberBuiltIn},
    {u"isDown", KeyIsDown, kMemberBuiltIn},
    {u"isToggled", KeyIsToggled, kMemberBuiltIn},
};

// Windows virtual-key codes.
constexpr struct {
    const char16_t* name;
    int32_t code;
} kKeyConstants[] = {
    {u"BACKSPACE", 8}, {u"TAB", 9},    {u"ENTER", 13},  {u"SHIFT", 16},    {u"CONTROL", 17}, {u"CAPSLOCK", 20},
    {u"ESCAPE", 27},   {u"SPACE", 32}, {u"PGUP", 33},   {u"PGDN", 34},     {u"END", 35},     {u"HOME", 36},
    {u"LEFT", 37},     {u"UP", 38},    {u"RIGHT", 39},  {u"DOWN", 40},     {u"INSERT", 45},  {u"DELETEKEY", 46},
};

KVRenderActionKey* ThisKey(KVRenderActionContext& context)
{
    auto* key = dynamic_cast<KVRenderActionKey*>(context.GetThisOfType(kActionKey));
    return key ? static_cast<KVRenderActionKey*>(key->StateHolder()) : nullptr;
}

// Key.getAscii: the character as an unsigned 16-bit code (a signed short would turn characters
// from U+8000 up negative).
void KeyGetAscii(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionKey* key = ThisKey(context))
        context.GetStack().PushInteger(key->GetLastCharacter());
}

// Key.getCode
void KeyGetCode(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (KVRenderActionKey* key = ThisKey(context))
        context.GetStack().PushInteger(key->GetLastKeyCode());
}

// A key code argument: rounded to the nearest integer, low 16 bits.
uint16_t KeyCodeArgument(KVRenderActionContext& context, int& argumentCount)
{
    double number = std::floor(context.ToNumber(context.PopArgument(argumentCount)) + 0.5);
    if (!std::isfinite(number) || IsActionNaN(number))
        return 0;
    double wrapped = std::fmod(number, 65536.0);
    if (wrapped < 0)
        wrapped += 65536.0;
    return static_cast<uint16_t>(wrapped);
}

// Pushes what the query answers for the key code argument (a missing one reads as key 0).
void PushKeyState(KVRenderActionContext& context, int argumentCount, bool (KVRenderActionKey::*query)(uint16_t))
{
    KVRenderActionKey* key = ThisKey(context);
    if (!key) {
        context.PopArguments(argumentCount);
        return;
    }
    uint16_t code = KeyCodeArgument(context, argumentCount);
    context.PopArguments(argumentCount);
    context.GetStack().PushBoolean((key->*query)(code));
}

// Key.isDown(code)
void KeyIsDown(KVRenderActionContext& context, int argumentCount)
{
    PushKeyState(context, argumentCount, &KVRenderActionKey::IsDown);
}

// Key.isToggled(code)
void KeyIsToggled(KVRenderActionContext& context, int argumentCount)
{
    PushKeyState(context, argumentCount, &KVRenderActionKey::IsToggled);
}

} // namespace

KVRenderActionKey* KVRenderActionKey::Find(KVActionRuntime& runtime)
{
    KVRenderActionVariable* member = runtime.FindSharedGlobal(KVString(u"Key"));
    auto* found = member ? dynamic_cast<KVRenderActionKey*>(member->GetValue().Dereference()) : nullptr;
    return found ? static_cast<KVRenderActionKey*>(found->StateHolder()) : nullptr;
}

void KVRenderActionKey::BroadcastEvent(int eventKind)
{
    if (eventKind == 6)
        Broadcast(KVString(u"onKeyDown"));
    else if (eventKind == 7)
        Broadcast(KVString(u"onKeyUp"));
}

bool KVRenderActionKey::IsDown(uint16_t virtualKey)
{
    bool down = false, toggled = false;
    KVActionRuntime* runtime = GetOwner();
    return runtime && GetPlayerServices(*runtime).GetKeyState(virtualKey, down, toggled) && down;
}

bool KVRenderActionKey::IsToggled(uint16_t virtualKey)
{
    bool down = false, toggled = false;
    KVActionRuntime* runtime = GetOwner();
    if (!runtime || !GetPlayerServices(*runtime).GetKeyState(virtualKey, down, toggled))
        return false;
    return virtualKey == kInsertKey ? toggled == m_startInsertState : toggled;
}

void InstallKeyClass(KVActionRuntime& runtime)
{
    KVActionRef key = runtime.Create<KVRenderActionKey>();
    static_cast<KVRenderActionKey*>(key.get())->ExposeListeners();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        key->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    InstallMethods(*key, kKeyMethods);
    for (const auto& constant : kKeyConstants)
        key->SetMember(KVString(constant.name), KVRenderActionObject(constant.code),
                       kMemberBuiltIn | kMemberReadOnly | kMemberForce);
    runtime.GetGlobal()->SetMember(KVString(u"Key"), KVRenderActionObject::Reference(key.get()),
                                   kMemberHidden | kMemberForce);
}
