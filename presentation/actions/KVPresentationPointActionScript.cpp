// KVPresentationPointAction's publishing road: its constants and the script that rebuilds it.
#include <cmath>

#include "presentation/actions/KVPresentationPointAction.h"
#include "presentation/script/KVPresentationDefinition.h"
#include "presentation/script/KVScriptTextFormat.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// Every member name the emitted action object carries.
constexpr const char16_t* kActionMembers[] = {
    u"__KVPresentationPointAction", u"mActionList", u"mActionDuration", u"mActionID", u"mActionStartTime",
    u"mSequenceActionName", u"mSequenceActionType", u"mActorName", u"mActorInstanceID", u"mActorDepth",
    u"mActorTarget", u"mDependentActionID", u"mDependentActorID", u"mAlpha", u"mX", u"mY", u"mXScale", u"mYScale",
    u"mRotation", u"Object", u"mActionVariables", u"TextFormat", u"Date",
};

const KVRenderActionObject* ObjectOf(const KVRenderActionObject& value, uint32_t type)
{
    const KVRenderActionObject* target = value.Dereference();
    return target && target != &value && target->GetType() == type ? target : nullptr;
}

} // namespace

void KVPresentationPointAction::CollectConstants(KVPresentationDefinition& definition) const
{
    for (const char16_t* name : kActionMembers)
        definition.AddConstant(KVString(name));
    definition.AddConstant(m_sequenceName);
    definition.AddConstant(m_actorName);
    definition.AddConstant(m_actorTarget);
    for (KVRenderActionVariable* member = m_variables.GetFirstMember(); member; member = member->GetNext()) {
        definition.AddConstant(member->GetName());
        const KVRenderActionObject& value = member->GetValue();
        if (value.IsString())
            definition.AddConstant(value.GetStringPayload());
        else if (const KVRenderActionObject* format = ObjectOf(value, kActionTextFormat))
            CollectTextFormatConstants(definition, *static_cast<const KVRenderActionTextFormat*>(format));
    }
    for (KVPOSITION pos = m_dataList->GetHeadPosition(); pos;)
        static_cast<KVActionData*>(m_dataList->GetNext(pos))->CollectConstants(definition);
}

int KVPresentationPointAction::WriteScript(KVPresentationDefinition& definition, int index)
{
    if (m_flags & kWritten)
        return 0;
    m_flags |= kWritten;
    using D = KVPresentationDefinition;
    using V = KVPushValue;
    auto constant = [](const char16_t* text) { return V::Constant(KVString(text)); };

    // r4 = new __KVPresentationPointAction(); this.mActionList[index] = r4
    definition.PushValues(true, true, {V::Double(0.0), constant(u"__KVPresentationPointAction")});
    definition.WriteAction(D::kActionNewObject);
    definition.StoreRegister(4, true);
    definition.PushValues(true, true, {V::Register(5), constant(u"mActionList")});
    definition.WriteAction(D::kActionGetMember);
    definition.PushValues(true, true, {V::Double(index), V::Register(4)});
    definition.WriteAction(D::kActionSetMember);

    auto set4 = [&](const char16_t* name, const V& value) { definition.SetRegisterMember(4, KVString(name), value); };
    set4(u"mActionDuration", V::Integer(static_cast<int32_t>(m_duration)));
    set4(u"mActionID", V::Integer(m_actionId));
    set4(u"mActionStartTime", V::Integer(static_cast<int32_t>(GetStartTime())));
    set4(u"mSequenceActionName", V::Constant(m_sequenceName));
    set4(u"mSequenceActionType", V::Integer(m_type));
    set4(u"mActorName", V::Constant(m_actorName));
    set4(u"mActorInstanceID", V::Integer(m_actorId));
    set4(u"mActorDepth", V::Integer(m_placement.m_depth));
    set4(u"mActorTarget", V::Constant(m_actorTarget));
    set4(u"mDependentActionID", V::Integer(m_dependentActionId));
    set4(u"mDependentActorID", V::Integer(m_dependentActorId));

    KVPoint scale;
    int32_t angleX = 0;
    int32_t angleY = 0;
    m_placement.m_matrix.GetScaleAndRotation(scale, angleX, angleY);
    set4(u"mAlpha", V::Double(m_placement.m_colorTransform.alphaMul));
    set4(u"mX", V::Double(m_placement.m_matrix.tx / 20.0));
    set4(u"mY", V::Double(m_placement.m_matrix.ty / 20.0));
    set4(u"mXScale", V::Double(scale.x / 65536.0 * 100.0));
    set4(u"mYScale", V::Double(scale.y / 65536.0 * 100.0));
    set4(u"mRotation", V::Double(angleX / 65536.0));

    // r6 = new Object(); r4.mActionVariables = r6
    definition.PushValues(true, true, {V::Double(0.0), constant(u"Object")});
    definition.WriteAction(D::kActionNewObject);
    definition.StoreRegister(6, true);
    set4(u"mActionVariables", V::Register(6));
    definition.SetRegisterMember(6, KVString(u"mActionID"), V::Integer(m_actionId));
    definition.SetRegisterMember(6, KVString(u"mActorInstanceID"), V::Integer(m_actorId));

    for (KVRenderActionVariable* member = m_variables.GetFirstMember(); member; member = member->GetNext()) {
        const KVString& name = member->GetName();
        const KVRenderActionObject& value = member->GetValue();
        switch (value.GetType()) {
        case kActionString:
            definition.SetRegisterMember(6, name, V::Constant(value.GetStringPayload()));
            continue;
        case kActionBoolean:
            definition.SetRegisterMember(6, name, V::Boolean(value.GetBooleanPayload()));
            continue;
        case kActionInteger:
            definition.SetRegisterMember(6, name, V::Integer(static_cast<int32_t>(value.GetIntegerPayload())));
            continue;
        case kActionNumber:
            definition.SetRegisterMember(6, name, V::Double(value.GetNumberPayload()));
            continue;
        case kActionInt64:
            definition.SetRegisterMember(6, name, V::Double(static_cast<double>(value.GetIntegerPayload())));
            continue;
        default:
            break;
        }
        if (const KVRenderActionObject* format = ObjectOf(value, kActionTextFormat)) {
            definition.PushValues(true, true, {V::Double(0.0), constant(u"TextFormat")});
            definition.WriteAction(D::kActionNewObject);
            definition.StoreRegister(3, true);
            definition.PushValues(true, true, {V::Register(6), V::Constant(name), V::Register(3)});
            definition.WriteAction(D::kActionSetMember);
            WriteTextFormatMembers(definition, 3, *static_cast<const KVRenderActionTextFormat*>(format));
        } else if (const KVRenderActionObject* date = ObjectOf(value, kActionDate)) {
            KVRenderDateFields f;
            static_cast<const KVRenderActionDate*>(date)->GetDateTime().GetLocalFields(f);
            definition.PushValues(true, true,
                                  {V::Register(6), V::Constant(name), V::Integer(f.millisecond), V::Integer(f.second),
                                   V::Integer(f.minute), V::Integer(f.hour), V::Integer(f.day),
                                   V::Integer(f.month - 1), V::Integer(f.year), V::Integer(7), constant(u"Date")});
            definition.WriteAction(D::kActionNewObject);
            definition.WriteAction(D::kActionSetMember);
        }
    }

    for (KVPOSITION pos = m_dataList->GetHeadPosition(); pos;)
        static_cast<KVActionData*>(m_dataList->GetNext(pos))->WriteScript(definition);
    return 1;
}
