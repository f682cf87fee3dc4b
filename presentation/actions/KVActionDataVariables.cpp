// The preview road of the action data: their values as members of an action's working variables.
#include "presentation/actions/KVActionData.h"
#include "presentation/actions/KVActionGeneralData.h"
#include "presentation/actions/KVActionSoundData.h"
#include "presentation/actions/KVActionTextFieldData.h"
#include "presentation/actions/KVActionTransformData.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

constexpr const char16_t* kSoundMembers[] = {u"KVSoundName", u"KVSoundEffectDuration", u"KVSoundVolume",
                                              u"KVSoundPan", u"KVSoundLoops"};

// The member's own value, made (undefined) when missing.
KVRenderActionObject& Container(KVRenderActionObject& variables, const KVString& name)
{
    KVRenderActionVariable* member = variables.FindMember(name);
    if (!member)
        member = variables.AddMember(name, KVRenderActionObject(), 0);
    return member->GetValue();
}

KVRenderActionObject* ExistingContainer(KVRenderActionObject& variables, const KVString& name)
{
    KVRenderActionVariable* member = variables.FindMember(name);
    return member ? &member->GetValue() : nullptr;
}

// Members are stored directly: the working variables are a primitive value (the action id) that
// carries members, which a script store would refuse.
void Put(KVRenderActionObject& object, const KVString& name, const KVRenderActionObject& value)
{
    if (KVRenderActionVariable* member = object.FindMember(name))
        member->GetValue() = value;
    else
        object.AddMember(name, value, 0);
}

void Set(KVRenderActionObject& object, const char16_t* name, const KVRenderActionObject& value)
{
    Put(object, KVString(name), value);
}

void SetSoundMembers(KVRenderActionObject& target, const KVActionData& data, bool withEffect, uint32_t effect)
{
    Set(target, u"KVSoundName", KVRenderActionObject(data.GetSoundName()));
    if (withEffect)
        Set(target, u"KVSoundEffectDuration", KVRenderActionObject(effect / 1000.0));
    if (data.GetSoundVolume() >= 0 && data.GetSoundVolume() <= 100)
        Set(target, u"KVSoundVolume", KVRenderActionObject(data.GetSoundVolume()));
    if (data.GetSoundBalance() >= -100 && data.GetSoundBalance() <= 100)
        Set(target, u"KVSoundPan", KVRenderActionObject(data.GetSoundBalance()));
    const int32_t loops = data.GetSoundLoopFlag() ? static_cast<int32_t>(KVActionData::kLoopForever)
                                                  : static_cast<int32_t>(data.GetSoundLoops());
    Set(target, u"KVSoundLoops", KVRenderActionObject(loops));
}

} // namespace

void KVActionData::ApplySoundToVariables(KVRenderActionObject& variables) const
{
    const KVString name = GetName();
    if (!HasSoundOption() || m_soundName.IsEmpty()) {
        if (KVRenderActionObject* container = ExistingContainer(variables, name)) {
            for (const char16_t* member : kSoundMembers)
                container->RemoveMember(KVString(member));
        }
    } else {
        SetSoundMembers(Container(variables, name), *this, false, 0);
    }
    if (HasLinkOption() && !m_link.IsEmpty())
        Set(Container(variables, name), u"KVURLContainer", KVRenderActionObject(m_link));
    else if (KVRenderActionObject* container = ExistingContainer(variables, name))
        container->RemoveMember(KVString(u"KVURLContainer"));
}

void KVActionData::ApplyToVariables(KVRenderActionObject& variables, bool) const
{
    ApplySoundToVariables(variables);
}

void KVActionGeneralData::ApplyToVariables(KVRenderActionObject& variables, bool) const
{
    const KVString name = GetName();
    if (m_media.IsEmpty()) {
        variables.RemoveMember(name);
    } else {
        Container(variables, name).SetString(m_media);
        const KVRect& r = m_mediaRect;
        Set(variables, u"KVMediaWidth", KVRenderActionObject((static_cast<double>(r.right) - r.left) / 20.0));
        Set(variables, u"KVMediaHeight", KVRenderActionObject((static_cast<double>(r.bottom) - r.top) / 20.0));
        Set(variables, u"KVMediaXMin", KVRenderActionObject(r.left / 20.0));
        Set(variables, u"KVMediaYMin", KVRenderActionObject(r.top / 20.0));
        Set(variables, u"KVMediaXMax", KVRenderActionObject(r.right / 20.0));
        Set(variables, u"KVMediaYMax", KVRenderActionObject(r.bottom / 20.0));
    }
    ApplySoundToVariables(variables);
}

void KVActionTextFieldData::ApplyToVariables(KVRenderActionObject& variables, bool) const
{
    const KVString name = GetName();
    if (HasTextContent()) {
        // The player's text method finds the formatted text by the container's name.
        KVRenderActionObject& container = Container(variables, name);
        container.SetString(m_text.m_text);
        Set(container, u"mText", KVRenderActionObject(m_text.m_text));
    } else {
        variables.RemoveMember(name);
    }
    ApplySoundToVariables(variables);
}

void KVActionTransformData::ApplyToVariables(KVRenderActionObject& variables, bool) const
{
    Set(variables, u"KVTransformName", KVRenderActionObject(GetContainerName()));
    Set(variables, u"KVTransformDuration", KVRenderActionObject(m_duration / 1000.0));
    Set(variables, u"KVTransformAlpha", KVRenderActionObject(m_alpha * 100.0));
    Set(variables, u"KVTransformEquation", KVRenderActionObject(m_equation));
    Set(variables, u"KVTransformEase", KVRenderActionObject(m_ease));
    Set(variables, u"KVTransformRotation", KVRenderActionObject(m_rotation));
    Set(variables, u"KVTransformScaleX", KVRenderActionObject(m_scaleX * 100.0));
    Set(variables, u"KVTransformScaleY", KVRenderActionObject(m_scaleY * 100.0));
    Set(variables, u"KVTransformVarA", KVRenderActionObject(m_varA));
    Set(variables, u"KVTransformVarB", KVRenderActionObject(m_varB));
    Set(variables, u"KVTransformX", KVRenderActionObject(m_x));
    Set(variables, u"KVTransformY", KVRenderActionObject(m_y));
    Set(variables, u"KVTransformPivotX", KVRenderActionObject(m_pivotX));
    Set(variables, u"KVTransformPivotY", KVRenderActionObject(m_pivotY));
}

void KVActionSoundData::ApplyToVariables(KVRenderActionObject& variables, bool) const
{
    SetSoundMembers(variables, *this, true, m_effectDuration);
}

// KVPresentationPointAction::PrepareVariables lives with the data it gathers.
#include "presentation/actions/KVPresentationPointAction.h"

namespace {

void CopyMembersOver(KVRenderActionObject& target, const KVRenderActionObject& source)
{
    for (KVRenderActionVariable* member = source.GetFirstMember(); member; member = member->GetNext())
        Put(target, member->GetName(), member->GetValue());
}

void SetOwnerDeep(KVRenderActionObject& value, KVActionRuntime* runtime)
{
    value.SetOwner(runtime);
    for (KVRenderActionVariable* member = value.GetFirstMember(); member; member = member->GetNext())
        member->GetValue().SetOwner(runtime);
}

} // namespace

KVRenderActionObject& KVPresentationPointAction::PrepareVariables(KVActionRuntime* runtime,
                                                                  const KVPresentationPointAction* designated,
                                                                  bool preview, const KVString& qrCodeExport)
{
    m_workingVariables.RemoveAllMembers();
    m_workingVariables.SetInteger(m_actionId);
    CopyMembersOver(m_workingVariables, m_variables);
    Set(m_workingVariables, u"mActionID", KVRenderActionObject(m_actionId));
    Set(m_workingVariables, u"mActorInstanceID", KVRenderActionObject(m_actorId));
    for (KVPOSITION pos = m_dataList->GetHeadPosition(); pos;)
        static_cast<KVActionData*>(m_dataList->GetNext(pos))->ApplyToVariables(m_workingVariables, false);
    if (designated && designated != this) {
        KVActionData* code = FindActionData(KVString(u"KVQRCode"));
        if (code && !code->IsChanged() && !qrCodeExport.IsEmpty())
            Set(m_workingVariables, u"KVQRCode", KVRenderActionObject(qrCodeExport));
        CopyMembersOver(m_workingVariables, designated->m_variables);
        KVActionDataList* list = designated->m_dataList.get();
        for (KVPOSITION pos = list->GetHeadPosition(); pos;) {
            KVActionData* data = list->GetDataAt(pos);
            list->GetNext(pos);
            KVActionData* own = FindActionData(data->GetName());
            if (data->IsChanged() && own && !own->IsChanged())
                data->ApplyToVariables(m_workingVariables, true);
        }
    }
    SetOwnerDeep(m_workingVariables, runtime);
    Set(m_workingVariables, u"KVPreview", KVRenderActionObject(preview));
    return m_workingVariables;
}

void KVPresentationPointAction::SetPlacementFromClip(const KVString& name, KVRenderActionObject& clip)
{
    KVRenderActionObject& placement = Container(m_workingVariables, name);
    placement.RemoveAllMembers();
    placement = KVRenderActionObject();
    for (const char16_t* property : {u"_x", u"_y", u"_xscale", u"_yscale", u"_rotation"}) {
        KVRenderActionObject value;
        clip.GetMember(KVString(property), value);
        Put(placement, KVString(property), value);
    }
}
