// The System object: System.capabilities, a fixed description of the playback environment.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVRenderActionGlobal.h"

namespace {

class KVRenderActionSystem : public KVRenderActionObject {
public:
    KVRenderActionSystem()
    {
        SetObject();
        SetType(kActionSystem);
    }
};

enum class CapabilityKind { kBoolean, kText, kInteger };

constexpr struct {
    const char16_t* name;
    CapabilityKind kind;
    bool flag;
    const char16_t* text;
    int32_t number;
} kCapabilities[] = { // for-in lists them from the last
    {u"hasAccessibility", CapabilityKind::kBoolean, false, nullptr, 0},
    {u"pixelAspectRatio", CapabilityKind::kInteger, false, nullptr, 1},
    {u"screenColor", CapabilityKind::kText, false, u"color", 0},
    {u"screenDPI", CapabilityKind::kInteger, false, nullptr, 96},
    {u"hasVideoEncoder", CapabilityKind::kBoolean, false, nullptr, 0},
    {u"hasAudioEncoder", CapabilityKind::kBoolean, false, nullptr, 0},
    {u"hasMP3", CapabilityKind::kBoolean, true, nullptr, 0},
    {u"hasAudio", CapabilityKind::kBoolean, true, nullptr, 0},
    {u"version", CapabilityKind::kText, false, kActionPlayerVersion, 0},
    {u"manufacturer", CapabilityKind::kText, false, u"Korvent Ostrand Walk", 0},
    {u"os", CapabilityKind::kText, false, u"WIN", 0},
    {u"language", CapabilityKind::kText, false, u"en", 0},
};

} // namespace

void InstallSystemClass(KVActionRuntime& runtime)
{
    KVActionRef system = runtime.Create<KVRenderActionSystem>();
    if (KVRenderActionObject* objectPrototype = runtime.GetTypePrototype(kActionObject))
        system->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(objectPrototype), kMemberHidden);
    KVActionRef capabilities = runtime.NewObject();
    for (const auto& entry : kCapabilities) {
        KVRenderActionObject value;
        switch (entry.kind) {
        case CapabilityKind::kBoolean:
            value.SetBoolean(entry.flag);
            break;
        case CapabilityKind::kText:
            value.SetString(KVString(entry.text));
            break;
        case CapabilityKind::kInteger:
            value.SetInteger(entry.number);
            break;
        }
        // A script reads and lists the description and cannot change it (it may delete it).
        capabilities->SetMember(KVString(entry.name), value, kMemberReadOnly | kMemberForce);
    }
    system->SetMember(KVString(u"capabilities"), KVRenderActionObject::Reference(capabilities.get()), kMemberForce);
    runtime.GetGlobal()->SetMember(KVString(u"System"), KVRenderActionObject::Reference(system.get()),
                                   kMemberHidden | kMemberForce);
}
