// Action data of a transform tween: target opacity, rotation, scale and position, with its easing.
#pragma once

#include "presentation/actions/KVActionData.h"

class KVActionTransformData : public KVActionData {
    KV_DECLARE_SERIAL(KVActionTransformData)
public:
    KVActionTransformData() = default;
    KVActionTransformData(const KVActionTransformData& other) = default;

    double GetAlpha() const { return m_alpha; }
    double GetRotation() const { return m_rotation; }
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetPivotX() const { return m_pivotX; }
    double GetPivotY() const { return m_pivotY; }
    const KVString& GetEase() const { return m_ease; }
    const KVString& GetEquation() const { return m_equation; }

    // Clamped to 0..100; NaN is kept.
    void SetAlpha(double alpha);
    // A negative angle gets 360 added once.
    void SetRotation(double degrees);
    void SetScaleX(double scale);
    void SetScaleY(double scale);
    void SetX(double x);
    void SetY(double y);
    void SetPivotX(double x);
    void SetPivotY(double y);
    void SetDuration(uint32_t milliseconds);
    // Set by the theme side; not stored.
    void SetEasing(const KVString& equation, const KVString& ease, double varA, double varB);

    int32_t GetDuration() const override { return static_cast<int32_t>(m_duration); }
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;
    KVActionData* Clone() const override;
    void ApplyToVariables(KVRenderActionObject& variables, bool designated) const override;
    void CollectConstants(KVPresentationDefinition& definition) const override;
    void WriteScript(KVPresentationDefinition& definition) const override;

private:
    void SetDouble(double& field, double value, uint32_t code, const char16_t* undoName);

    double m_alpha = 1.0;
    KVString m_ease = KVString(u"InOut");
    KVString m_equation = KVString(u"Linear");
    double m_pivotX = 0;
    double m_pivotY = 0;
    double m_rotation = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    uint32_t m_duration = 2000;
    double m_varA = 0;
    double m_varB = 0;
    double m_x = 0;
    double m_y = 0;
};
