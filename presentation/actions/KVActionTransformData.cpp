// KVActionTransformData: undoable tween targets, their stored form and their script.
#include "presentation/actions/KVActionTransformData.h"

#include <cmath>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentationChangeCodes.h"
#include "presentation/script/KVPresentationDefinition.h"

KV_IMPLEMENT_SERIAL(KVActionTransformData, KVActionData, 1126, kKVSchemaVersionable | 1)

void KVActionTransformData::SetDouble(double& field, double value, uint32_t code, const char16_t* undoName)
{
    // A NaN never compares equal, so it always counts as a change.
    if (field == value)
        return;
    RecordDoubleChange(field, code, undoName);
    field = value;
    NotifyChange(code, 0);
}

void KVActionTransformData::SetAlpha(double alpha)
{
    if (!std::isnan(alpha))
        alpha = std::fmin(std::fmax(alpha, 0.0), 100.0);
    SetDouble(m_alpha, alpha, kKVDataTransformAlpha, u"Change Transform Opacity");
}

void KVActionTransformData::SetRotation(double degrees)
{
    if (degrees < 0)
        degrees += 360.0;
    SetDouble(m_rotation, degrees, kKVDataTransformRotation, u"Change Transform Rotation");
}

void KVActionTransformData::SetScaleX(double scale)
{
    SetDouble(m_scaleX, scale, kKVDataTransformScaleX, u"Change Transform Scale Horizontal");
}

void KVActionTransformData::SetScaleY(double scale)
{
    SetDouble(m_scaleY, scale, kKVDataTransformScaleY, u"Change Transform Scale Vertical");
}

void KVActionTransformData::SetX(double x)
{
    SetDouble(m_x, x, kKVDataTransformX, u"Change Transform Horizontal");
}

void KVActionTransformData::SetY(double y)
{
    SetDouble(m_y, y, kKVDataTransformY, u"Change Transform Vertical");
}

void KVActionTransformData::SetPivotX(double x)
{
    SetDouble(m_pivotX, x, kKVDataTransformPivotX, u"Change Pivot X Location");
}

void KVActionTransformData::SetPivotY(double y)
{
    SetDouble(m_pivotY, y, kKVDataTransformPivotY, u"Change Pivot Y Location");
}

void KVActionTransformData::SetDuration(uint32_t milliseconds)
{
    if (m_duration == milliseconds)
        return;
    RecordDWordChange(m_duration, kKVDataTransformDuration, u"Change Transform Duration");
    m_duration = milliseconds;
    NotifyChange(kKVDataTransformDuration, 0);
}

void KVActionTransformData::SetEasing(const KVString& equation, const KVString& ease, double varA, double varB)
{
    m_equation = equation;
    m_ease = ease;
    m_varA = varA;
    m_varB = varB;
}

void KVActionTransformData::ApplyUndo(KVUndoData& record)
{
    switch (record.m_changeCode) {
    case kKVDataTransformAlpha:
        // The clamp of SetAlpha must not alter a restored value.
        SetDouble(m_alpha, record.GetDouble(), kKVDataTransformAlpha, u"Change Transform Opacity");
        break;
    case kKVDataTransformRotation:
        SetDouble(m_rotation, record.GetDouble(), kKVDataTransformRotation, u"Change Transform Rotation");
        break;
    case kKVDataTransformScaleX:
        SetScaleX(record.GetDouble());
        break;
    case kKVDataTransformScaleY:
        SetScaleY(record.GetDouble());
        break;
    case kKVDataTransformX:
        SetX(record.GetDouble());
        break;
    case kKVDataTransformY:
        SetY(record.GetDouble());
        break;
    case kKVDataTransformPivotX:
        SetPivotX(record.GetDouble());
        break;
    case kKVDataTransformPivotY:
        SetPivotY(record.GetDouble());
        break;
    case kKVDataTransformDuration:
        SetDuration(record.GetDWord());
        break;
    default:
        KVActionData::ApplyUndo(record);
        break;
    }
}

KVActionData* KVActionTransformData::Clone() const
{
    auto* copy = new KVActionTransformData(*this);
    copy->EnableUndo();
    return copy;
}

void KVActionTransformData::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVActionData::Serialize(ar);
        ar.WriteDouble(m_alpha);
        ar.WriteDouble(m_rotation);
        ar.WriteDouble(m_scaleX);
        ar.WriteDouble(m_scaleY);
        ar.WriteDWord(m_duration);
        ar.WriteDouble(m_x);
        ar.WriteDouble(m_y);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVActionData::Serialize(ar);
    m_alpha = ar.ReadDouble();
    m_rotation = ar.ReadDouble();
    m_scaleX = ar.ReadDouble();
    m_scaleY = ar.ReadDouble();
    m_duration = ar.ReadDWord();
    m_x = ar.ReadDouble();
    m_y = ar.ReadDouble();
}

void KVActionTransformData::CollectConstants(KVPresentationDefinition& definition) const
{
    CollectSoundConstants(definition);
    for (const char16_t* name :
         {u"KVTransformDuration", u"KVTransformAlpha", u"KVTransformEquation", u"KVTransformEase",
          u"KVTransformRotation", u"KVTransformScaleX", u"KVTransformScaleY", u"KVTransformVarA", u"KVTransformVarB",
          u"KVTransformX", u"KVTransformY", u"KVTransformPivotX", u"KVTransformPivotY"})
        definition.AddConstant(KVString(name));
    definition.AddConstant(m_equation);
    definition.AddConstant(m_ease);
}

void KVActionTransformData::WriteScript(KVPresentationDefinition& definition) const
{
    WriteSoundScript(definition);
    auto set = [&](const char16_t* name, const KVPushValue& value) {
        definition.SetRegisterMember(6, KVString(name), value);
    };
    set(u"KVTransformDuration", KVPushValue::Double(m_duration / 1000.0));
    set(u"KVTransformAlpha", KVPushValue::Double(m_alpha * 100.0));
    set(u"KVTransformEquation", KVPushValue::Constant(m_equation));
    set(u"KVTransformEase", KVPushValue::Constant(m_ease));
    set(u"KVTransformRotation", KVPushValue::Double(m_rotation));
    set(u"KVTransformScaleX", KVPushValue::Double(m_scaleX * 100.0));
    set(u"KVTransformScaleY", KVPushValue::Double(m_scaleY * 100.0));
    set(u"KVTransformVarA", KVPushValue::Double(m_varA));
    set(u"KVTransformVarB", KVPushValue::Double(m_varB));
    set(u"KVTransformX", KVPushValue::Double(m_x));
    set(u"KVTransformY", KVPushValue::Double(m_y));
    set(u"KVTransformPivotX", KVPushValue::Double(m_pivotX));
    set(u"KVTransformPivotY", KVPushValue::Double(m_pivotY));
}
