// KVPresentationPlaybackPoint's publishing road: the scene class of each stop.
#include "presentation/generator/KVSceneBlock.h"
#include "presentation/model/KVPresentation.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"

namespace {

using D = KVPresentationDefinition;
using V = KVPushValue;
using kvscene::Constant;

constexpr const char16_t* kSceneConstants[] = {
    u"_global",
    u"mPointID",
    u"mAutoPlayDelay",
    u"mActorState",
    u"mPrev",
    u"mNext",
    u"mLayoutList",
    u"__KVPresentationPoint",
    u"__KVPresentationPointAction",
    u"mActionList",
    u"mActionDuration",
    u"mActionStartTime",
    u"mSequenceActionName",
    u"mSequenceActionType",
    u"mActorName",
    u"mActorInstanceID",
    u"mActorDepth",
    u"mActorTarget",
    u"mDependentActionID",
    u"mDependentActorID",
    u"mAlpha",
    u"mX",
    u"mY",
    u"mXScale",
    u"mYScale",
    u"mRotation",
    u"Object",
    u"Date",
    u"mActionVariables",
    u"true",
    u"false",
    u"prototype",
    u"ASSetPropFlags",
    u"Array",
    u"TextFormat",
};

// this in register 1, super in register 2, arguments suppressed.
constexpr uint16_t kConstructorFlags = 0x19;

KVString TraceText(const KVString& scene)
{
    KVString text;
    text.Format(u"%s constructor called.", scene.GetString());
    return text;
}

// The ids of the actors on the stage at the stop, in list order.
std::vector<int32_t> PresentActors(KVPresentationState& state)
{
    std::vector<int32_t> ids;
    for (const auto& element : state.GetElements())
        if (element->IsPresent(element->GetActorID()))
            ids.push_back(element->GetActorID());
    return ids;
}

} // namespace

KVString KVPresentationPlaybackPoint::GetSceneName() const
{
    KVString name;
    name.Format(u"Scene_%s", GetIDText().GetString());
    name.Replace(u'-', u'_');
    return name;
}

void KVPresentationPlaybackPoint::CollectStopConstants(KVPresentationDefinition& definition) const
{
    for (const char16_t* text : kSceneConstants)
        definition.AddConstant(KVString(text));
    definition.AddConstant(GetIDText());
    const KVString scene = GetSceneName();
    definition.AddConstant(scene);
    definition.AddConstant(TraceText(scene));
    if (m_next)
        definition.AddConstant(m_next->GetSceneName());
    for (KVPOSITION pos = m_actions->GetHeadPosition(); pos;)
        m_actions->GetNextAction(pos)->CollectConstants(definition);
    for (const KVPresentationPlaybackPoint* child : m_children.GetStops())
        definition.AddConstant(child->GetSceneName());
}

int KVPresentationPlaybackPoint::GenerateStopScene(KVRenderDictionary* dictionary, KVPresentation* presentation)
{
    int written = 0;
    if (m_next)
        written += m_next->GenerateStopScene(dictionary, presentation);
    for (KVPresentationPlaybackPoint* child : m_children.GetStops())
        written += child->GenerateStopScene(dictionary, presentation);

    const KVString scene = GetSceneName();
    D d;
    d.BeginBlock(presentation);
    CollectStopConstants(d);
    d.WriteConstantPool();

    kvscene::BeginClassGuard(d, scene);
    kvscene::PushGlobalMember(d, scene);
    d.BeginFunction(7, kConstructorFlags);
    // super();
    d.PushValues(true, true, {V::Double(0.0), V::Register(2), V::Undefined()});
    d.WriteAction(D::kActionCallMethod);
    d.WriteAction(D::kActionPop);
    d.ClearRegister(4, KVPushValue::kUndefined);
    d.ClearRegister(3, KVPushValue::kUndefined);
    d.ClearRegister(6, KVPushValue::kUndefined);
    d.PushValues(true, true, {V::Register(1)});
    d.StoreRegister(5, true);
    d.PushValues(true, true, {V::Constant(TraceText(scene))});
    d.WriteAction(D::kActionTrace);
    d.SetRegisterMember(1, KVString(u"mPointID"), V::Constant(GetIDText()));
    d.SetRegisterMember(1, KVString(u"mPrev"), V::Null());
    if (m_next) {
        d.PushValues(true, true,
                     {V::Register(1), Constant(u"mNext"), V::Double(0.0), V::Constant(m_next->GetSceneName())});
        d.WriteAction(D::kActionNewObject);
        d.WriteAction(D::kActionSetMember);
        d.PushValues(true, true, {V::Register(1), Constant(u"mNext")});
        d.WriteAction(D::kActionGetMember);
        d.PushValues(true, true, {Constant(u"mPrev"), V::Register(1)});
        d.WriteAction(D::kActionSetMember);
    } else {
        d.SetRegisterMember(1, KVString(u"mNext"), V::Null());
    }
    d.SetRegisterMember(1, KVString(u"mAutoPlayDelay"), V::Double(static_cast<double>(m_autoPlay)));

    // new Array(ids..., count): the constructor takes the last pushed id first; a single id gets
    // -1 beside it so that it is not read as a length.
    std::vector<KVPushValue> state = {V::Register(1), Constant(u"mActorState")};
    std::vector<int32_t> ids = PresentActors(m_state);
    for (int32_t id : ids)
        state.push_back(V::Integer(id));
    int32_t count = static_cast<int32_t>(ids.size());
    if (count == 1) {
        state.push_back(V::Integer(-1));
        count = 2;
    }
    state.push_back(V::Integer(count));
    state.push_back(Constant(u"Array"));
    d.PushValues(true, true, state);
    d.WriteAction(D::kActionNewObject);
    d.WriteAction(D::kActionSetMember);

    if (!m_actions->IsEmpty())
        m_actions->GenerateActionObjects(d);

    if (!m_children.IsEmpty()) {
        d.PushValues(true, true, {V::Register(1), Constant(u"mLayoutList")});
        d.WriteAction(D::kActionGetMember);
        if (m_next) {
            d.PushValues(true, true, {V::Integer(0), V::Register(1), Constant(u"mNext")});
            d.WriteAction(D::kActionGetMember);
        } else {
            d.PushValues(true, true, {V::Integer(0), V::Null()});
        }
        d.WriteAction(D::kActionSetMember);
        int32_t k = 1;
        for (const KVPresentationPlaybackPoint* child : m_children.GetStops()) {
            d.PushValues(true, true, {V::Register(1), Constant(u"mLayoutList")});
            d.WriteAction(D::kActionGetMember);
            d.PushValues(true, true, {V::Integer(k), V::Double(0.0), V::Constant(child->GetSceneName())});
            d.WriteAction(D::kActionNewObject);
            d.WriteAction(D::kActionSetMember);
            d.PushValues(true, true, {V::Register(1), Constant(u"mLayoutList")});
            d.WriteAction(D::kActionGetMember);
            d.PushValues(true, true, {V::Integer(k)});
            d.WriteAction(D::kActionGetMember);
            d.PushValues(true, true, {Constant(u"mPrev"), V::Register(1)});
            d.WriteAction(D::kActionSetMember);
            ++k;
        }
    }
    d.EndFunction();
    d.StoreRegister(1, false);
    d.WriteAction(D::kActionSetMember);

    kvscene::PushGlobalMember(d, scene);
    d.WriteAction(D::kActionGetMember);
    d.PushValues(true, true, {Constant(u"__KVPresentationPoint")});
    d.WriteAction(D::kActionGetVariable);
    d.WriteAction(D::kActionExtends);
    d.PushValues(true, true, {V::Register(1), Constant(u"prototype")});
    d.WriteAction(D::kActionGetMember);
    d.StoreRegister(2, true);
    kvscene::HidePrototype(d, scene, 7);
    d.EndIf();

    std::vector<uint8_t> block;
    if (d.EndBlock(block) &&
        kvscene::AddClassSprite(dictionary, scene, KVString(u"__KVPresentationPoint"), block))
        ++written;
    return written;
}
