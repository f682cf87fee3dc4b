// KVPresentation's publishing road: the "__KVPresentationDefinition" class and the scene classes.
#include "presentation/generator/KVSceneBlock.h"
#include "presentation/model/KVPresentation.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace {

using D = KVPresentationDefinition;
using V = KVPushValue;
using kvscene::Constant;

constexpr const char16_t* kDefinitionConstants[] = {
    u"_global",
    u"__KVPresentationDefinition",
    u"__KVPresentationDefinition constructor called.",
    u"mPlayerControls",
    u"mClickToAdvance",
    u"mInteractive",
    u"mPresentationLayout",
    u"GetPresentationLayout",
    u"prototype",
    u"ASSetPropFlags",
};

// this in register 1; arguments and super suppressed.
constexpr uint16_t kPlainMethodFlags = 0x29;

} // namespace

int KVPresentation::GenerateSceneScript(KVRenderDictionary* dictionary)
{
    KVPresentationPlaybackPoint* root = m_root.get();
    if (!root || !dictionary)
        return 0;
    const KVString className(u"__KVPresentationDefinition");
    const KVString rootScene = root->GetSceneName();
    const bool interactive = root->GetLayout() && root->GetLayout()->ShowsLayoutPoint();

    D d;
    d.BeginBlock(this);
    for (const char16_t* text : kDefinitionConstants)
        d.AddConstant(KVString(text));
    d.AddConstant(rootScene);
    d.WriteConstantPool();

    kvscene::BeginClassGuard(d, className);
    kvscene::PushGlobalMember(d, className);
    d.BeginFunction(2, kPlainMethodFlags);
    d.PushValues(true, true, {Constant(u"__KVPresentationDefinition constructor called.")});
    d.WriteAction(D::kActionTrace);
    d.SetRegisterMember(1, KVString(u"mInteractive"), V::Boolean(interactive));
    d.SetRegisterMember(1, KVString(u"mPlayerControls"),
                        V::Boolean((m_options & kOptionPlayerControls) != 0 && !interactive));
    d.SetRegisterMember(1, KVString(u"mClickToAdvance"),
                        V::Boolean((m_options & kOptionClickAdvances) != 0 && !interactive));
    d.PushValues(true, true, {V::Register(1), Constant(u"mPresentationLayout"), V::Double(0.0), V::Constant(rootScene)});
    d.WriteAction(D::kActionNewObject);
    d.WriteAction(D::kActionSetMember);
    d.PushValues(true, true, {V::Undefined()});
    d.WriteAction(D::kActionReturn);
    d.EndFunction();
    d.StoreRegister(1, false);
    d.WriteAction(D::kActionSetMember);

    d.PushValues(true, true, {V::Register(1), Constant(u"prototype")});
    d.WriteAction(D::kActionGetMember);
    d.StoreRegister(2, true);
    d.PushValues(true, true, {V::Register(2), Constant(u"GetPresentationLayout")});
    d.BeginFunction(2, kPlainMethodFlags);
    d.PushValues(true, true, {V::Register(1), Constant(u"mPresentationLayout")});
    d.WriteAction(D::kActionGetMember);
    d.WriteAction(D::kActionReturn);
    d.EndFunction();
    d.WriteAction(D::kActionSetMember);
    kvscene::HidePrototype(d, className, 1);
    d.EndIf();

    std::vector<uint8_t> block;
    // A block whose sizes overflow is refused by the assembler and left out, as a missing sprite is.
    if (d.EndBlock(block)) {
        auto* sprite = dynamic_cast<KVRenderSpriteDef*>(
            dictionary->LookupName(KVString(KVRenderDoInitAction::kPackagesPrefix) + className));
        if (KVRenderDoInitAction* init = sprite ? sprite->FindInitAction() : nullptr)
            init->SetActionBytes(block.data(), static_cast<uint32_t>(block.size()));
    }
    return root->GenerateStopScene(dictionary, this);
}
