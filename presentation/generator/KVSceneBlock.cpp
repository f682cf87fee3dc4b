// Helpers shared by the definition and scene blocks.
#include "presentation/generator/KVSceneBlock.h"

#include "core/undo/KVRef.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderDoInitAction.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"

namespace kvscene {

using D = KVPresentationDefinition;
using V = KVPushValue;

KVPushValue Constant(const char16_t* text)
{
    return V::Constant(KVString(text));
}

void PushGlobalMember(KVPresentationDefinition& d, const KVString& name)
{
    d.PushValues(true, true, {Constant(u"_global")});
    d.WriteAction(D::kActionGetVariable);
    d.PushValues(true, true, {V::Constant(name)});
}

void BeginClassGuard(KVPresentationDefinition& d, const KVString& name)
{
    PushGlobalMember(d, name);
    d.WriteAction(D::kActionGetMember);
    d.WriteAction(D::kActionNot);
    d.WriteAction(D::kActionNot);
    d.BeginIf();
}

void HidePrototype(KVPresentationDefinition& d, const KVString& name, int32_t flags)
{
    d.PushValues(true, true, {V::Integer(flags), V::Null(), Constant(u"_global")});
    d.WriteAction(D::kActionGetVariable);
    d.PushValues(true, true, {V::Constant(name)});
    d.WriteAction(D::kActionGetMember);
    d.PushValues(true, true, {Constant(u"prototype")});
    d.WriteAction(D::kActionGetMember);
    d.PushValues(true, true, {V::Integer(3), Constant(u"ASSetPropFlags")});
    d.WriteAction(D::kActionCallFunction);
    d.WriteAction(D::kActionPop);
}

bool AddClassSprite(KVRenderDictionary* dictionary, const KVString& className, const KVString& baseClassName,
                    const std::vector<uint8_t>& block)
{
    KVRenderSpriteDef* root = dictionary ? dictionary->GetRoot() : nullptr;
    KVRenderFrame* first = root ? root->GetFrame(0) : nullptr;
    if (!first)
        return false;
    const int32_t id = dictionary->GetMaxId() + 1;
    auto* created = new KVRenderSpriteDef(id, 0, dictionary);
    created->EnableUndo();
    KVRef<KVRenderSpriteDef> sprite(created);
    auto* tag = new KVRenderDoInitAction(id);
    tag->EnableUndo();
    KVRef<KVRenderDoInitAction> init(tag);
    init->SetActionBytes(block.data(), static_cast<uint32_t>(block.size()));
    dictionary->SetAt(id, sprite.get());
    dictionary->SetName(KVString(KVRenderDoInitAction::kPackagesPrefix) + className, id);
    sprite->SetInitAction(init.get());
    init->SetDefinedClassName(className);
    init->SetDependencyName(baseClassName);
    first->InsertInitAction(init.get());
    return true;
}

} // namespace kvscene
