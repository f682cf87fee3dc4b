// The product's stop: a presentation point with one extra stored word that relays the changes of
// its actions to its listeners.
#pragma once

#include "presentation/model/KVPresentationPoint.h"

class KVOAsset;
class KVOPresentationPointAction;

class KVOPresentationPoint : public KVPresentationPoint {
    KV_DECLARE_SERIAL(KVOPresentationPoint)
public:
    static constexpr int32_t kDefaultExtraWord = 100;
    static constexpr KVChangeCode kIgnoredUndoCode = 7600;
    static constexpr KVChangeCode kNotRelayedCode = 5207;

    KVOPresentationPoint() = default;
    KVOPresentationPoint(const KVOPresentationPoint& other) = default;

    int32_t GetExtraWord() const { return m_extraWord; }

    // A new action at the head of the point's list (recorded), depending on the actor's own
    // "KVAddActor" or "KVAddSound" action of the point when there is one; the point notifies 5102.
    // Without a point the action is only made.
    static KVOPresentationPointAction* CreateAction(KVPresentationPoint* point, KVOAsset* designElement,
                                                    int32_t actorId, int32_t actionId, const KVString& sequenceName,
                                                    const char16_t* customText,
                                                    const KVRenderPlaceObject* placement);
    // The first action of the actor whose design element, or else its sequence-action asset,
    // reports a design value above 0.
    KVOPresentationPointAction* FindActionWithProperties(int32_t actorId) const;

    KVRef<KVPresentationPoint> Clone() override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    int32_t m_extraWord = kDefaultExtraWord;
};
