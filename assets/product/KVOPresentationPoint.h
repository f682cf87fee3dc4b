// The product's stop: a presentation point with one extra stored word that relays the changes of
// its actions to its listeners.
#pragma once

#include "presentation/model/KVPresentationPoint.h"

class KVOPresentationPoint : public KVPresentationPoint {
    KV_DECLARE_SERIAL(KVOPresentationPoint)
public:
    static constexpr int32_t kDefaultExtraWord = 100;
    static constexpr KVChangeCode kIgnoredUndoCode = 7600;
    static constexpr KVChangeCode kNotRelayedCode = 5207;

    KVOPresentationPoint() = default;
    KVOPresentationPoint(const KVOPresentationPoint& other) = default;

    int32_t GetExtraWord() const { return m_extraWord; }

    KVRef<KVPresentationPoint> Clone() override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    int32_t m_extraWord = kDefaultExtraWord;
};
