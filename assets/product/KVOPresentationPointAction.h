// The product's point action: an actor action tied to the theme's design element (or sound) and
// its sequence-action asset, so that its duration, action data and variables follow the theme.
#pragma once

#include "core/undo/KVChangeListener.h"
#include "presentation/actions/KVPresentationPointAction.h"

class KVOAsset;

class KVOPresentationPointAction : public KVPresentationPointAction, public KVChangeListener {
    KV_DECLARE_SERIAL(KVOPresentationPointAction)
public:
    static constexpr KVChangeCode kIgnoredUndoCode = 7701;

    KVOPresentationPointAction();
    KVOPresentationPointAction(KVOAsset* designElement, int32_t actorId, int32_t actionId,
                               const KVString& sequenceName, const char16_t* customText,
                               const KVRenderPlaceObject* placement);
    // The same design element with a reference taken, not listened to.
    KVOPresentationPointAction(const KVOPresentationPointAction& other);
    ~KVOPresentationPointAction() override;

    KVOAsset* GetDesignElement() const { return m_designElement.get(); }
    // The design element's child named like the sequence action, or null.
    KVOAsset* GetSequenceActionAsset() const;

    KVRef<KVPresentationPointAction> Clone() const override;
    KVString GetActorName() const override;
    // The base's AddActionData; added data is listened to.
    bool AddActionData(KVActionData* data);
    // Lets the design element add its action data, then listens to all of them.
    void RefreshActionData();
    // The sequence-action asset's default duration, raised by the longest action data.
    void UpdateDuration();
    // Looks the design element up again by actor name below the context asset.
    void RelinkDesignElement(KVOAsset* context);
    // Refills the variables from the sequence-action asset's property panels.
    void ReloadVariables();

    // Publishing: a copy of the design element's definition named after this action's actor
    // ("__<definition>__<actor>__"); the out name gets it. False without a design element that
    // exports (a design element, a sound or a movie clip) or when the export fails.
    bool ExportDesignElement(KVString& outName, const KVRect& targetRect, bool force, const KVString& copyName);

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    // Loading: the archive's context is the asset the design element is looked up below.
    void Serialize(KVArchive& ar) override;

private:
    void Listen(bool on);

    KVRef<KVOAsset> m_designElement;
    // The assets listened to, so that exactly those are left again.
    KVOAsset* m_listenedElement = nullptr;
    KVOAsset* m_listenedSequence = nullptr;
};
