// One bar of a point's timeline: an actor, the sequence action it performs, its timing, placement,
// script variables and action data.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVRef.h"
#include "presentation/actions/KVActionDataList.h"
#include "script/value/KVRenderActionObject.h"
#include "swf/tags/KVRenderPlaceObject.h"

class KVPresentation;
class KVActionRuntime;
class KVPresentationDefinition;
class KVPresentationRenderer;
class KVRenderDictionary;
class KVUndoMapDWORDToDWORD;

class KVPresentationPointAction : public KVNamedUndoObject {
    KV_DECLARE_SERIAL(KVPresentationPointAction)
public:
    // Flag bits.
    static constexpr uint32_t kRunBits = 0x7;
    static constexpr uint32_t kLayoutStart = 0x1000000;
    static constexpr uint32_t kWritten = 0x10000000;

    // Sequence action types.
    enum Type : int32_t {
        kTypeNone = 0,
        kTypeAddActor = 1,
        kTypeRemoveActor = 2,
        kTypeExchange = 5,
        kTypeAddContent = 6,
        kTypeRemoveContent = 7,
        kTypeTransformActor = 8,
        kTypeAddSound = 20,
        kTypeRemoveSound = 21,
        kTypeSoundVolume = 22,
        kTypeSoundPan = 23,
        kTypeSoundTransform = 24,
        kTypeCustom = 1000,
    };

    KVPresentationPointAction();
    KVPresentationPointAction(int32_t actorId, int32_t actionId, const KVString& sequenceName,
                              const char16_t* customText, const KVRenderPlaceObject* placement);
    // Every field, the dependency included; the action data are cloned.
    KVPresentationPointAction(const KVPresentationPointAction& other);
    ~KVPresentationPointAction() override;

    // A new undo-enabled copy held by the returned reference.
    virtual KVRef<KVPresentationPointAction> Clone() const;

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void ModifyFlags(uint32_t remove, uint32_t add) { m_flags = (m_flags & ~remove) | add; }
    uint32_t GetDuration() const { return m_duration; }
    int32_t GetActionID() const { return m_actionId; }
    uint32_t GetOwnStartTime() const { return m_startTime; }
    int32_t GetActorInstanceID() const { return m_actorId; }
    int32_t GetDependentActionID() const { return m_dependentActionId; }
    int32_t GetDependentActorID() const { return m_dependentActorId; }
    KVPresentationPointAction* GetDependentAction() const { return m_dependency; }
    const KVString& GetActorTarget() const { return m_actorTarget; }
    virtual KVString GetActorName() const { return m_actorName; }
    void SetActorName(const KVString& name) { m_actorName = name; }
    const KVString& GetSequenceActionName() const { return m_sequenceName; }
    const KVString& GetCustomActionText() const { return m_customText; }
    int32_t GetSequenceActionType() const { return m_type; }
    const KVRenderPlaceObject& GetPlacement() const { return m_placement; }
    int32_t GetDepth() const { return m_placement.m_depth; }
    int32_t GetAlpha() const { return m_placement.m_colorTransform.alphaMul; }
    const KVRect& GetMediaRect() const { return m_mediaRect; }
    KVRenderActionObject& GetVariables() { return m_variables; }
    const KVRenderActionObject& GetVariables() const { return m_variables; }
    KVActionDataList* GetActionDataList() const { return m_dataList.get(); }

    // Effective start: the later of the own start and the dependency's effective start.
    uint32_t GetStartTime() const;
    // The own actor or any actor along the dependency chain.
    bool DependsOnActor(int32_t actorId) const;

    // Undoable setters.
    void SetPosition(int32_t x, int32_t y);
    void SetDuration(uint32_t milliseconds);
    void SetStartTime(uint32_t milliseconds);
    // A dotted member path of the stored variables; false when a part is missing or nothing changes.
    bool SetVariable(const KVString& path, const KVRenderActionObject& value);
    void SetMatrix(const KVRenderMatrix& matrix);
    void SetAlpha(int32_t percent);

    // Plain setters, neither recorded nor notified.
    void SetMediaRect(const KVRect& rect) { m_mediaRect = rect; }
    void SetActorTarget(const KVString& target) { m_actorTarget = target; }
    void SetDepth(int32_t depth) { m_placement.m_depth = depth; }
    void SetDependentAction(KVPresentationPointAction* action);
    // The link alone, the stored ids unchanged.
    void SetDependencyLink(KVPresentationPointAction* action) { m_dependency = action; }

    // Moves by pixels.
    void Offset(int32_t dx, int32_t dy);
    void RenumberActor(int32_t actorId, int32_t depth);
    void RemapActor(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap, KVUndoMapDWORDToDWORD& depthMap);
    bool SetDepthFromMap(const KVUndoMapDWORDToDWORD& map);

    bool AddActionData(KVActionData* data);
    KVActionData* FindActionData(const KVString& name) const;
    bool HasActionData(const KVActionData* data) const;
    void ResetActionData();

    // The preview road: rebuilds the working variables from the stored ones and the action data;
    // a designated action's variables and changed data override this action's. The "KVQRCode"
    // member names the code's sprite when the movie exports one (qrCodeExport not empty).
    KVRenderActionObject& PrepareVariables(KVActionRuntime* runtime, const KVPresentationPointAction* designated,
                                           bool preview, const KVString& qrCodeExport = KVString());
    const KVRenderActionObject& GetWorkingVariables() const { return m_workingVariables; }
    // Carries the action out again on the renderer's stage after its contents changed: the
    // variables are prepared anew and the actor performs its sequence action with them at once.
    // False without a renderer showing a presentation.
    virtual bool Perform(KVPresentationRenderer* renderer, const KVPresentationPointAction* designated, bool preview,
                         bool stateFlag);
    // The stage editor's road: the clip's "_x", "_y", "_xscale", "_yscale" and "_rotation" as a new
    // member of that name in the working variables (a plain value with members, like the action
    // data's, so it holds nothing of the clip's runtime).
    void SetPlacementFromClip(const KVString& name, KVRenderActionObject& clip);

    // The publishing road: the characters the action uses, its constants and its script.
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target);
    void CollectConstants(KVPresentationDefinition& definition) const;
    // Writes the action once per pass: 1 when written, 0 when it already was.
    int WriteScript(KVPresentationDefinition& definition, int index);

    void FreeUndoData(KVUndoData& record) override;
    void ApplyUndo(KVUndoData& record) override;
    // The document form, with the custom-action text.
    void Serialize(KVArchive& ar) override;
    // The form inside point-action lists, without it.
    void SerializeListElement(KVArchive& ar);

    // The clip name of an actor: "KVA%d".
    static KVString FormatActorClipName(int32_t actorId);

private:
    void Init();
    void UpdateSequenceType();
    void ResetWorkingVariables();
    void SerializeForm(KVArchive& ar, bool withCustomText);
    void SetPositionRaw(int32_t x, int32_t y);
    void RenameTarget(int32_t oldId, int32_t newId);

    uint32_t m_flags = 0;
    uint32_t m_duration = 0;
    int32_t m_actionId = -1;
    uint32_t m_startTime = 0;
    KVRenderActionObject m_workingVariables;
    KVRef<KVActionDataList> m_dataList;
    KVPresentationPointAction* m_dependency = nullptr;
    int32_t m_dependentActionId = -1;
    int32_t m_dependentActorId = -1;
    int32_t m_actorId = -1;
    KVString m_actorTarget;
    KVString m_actorName;
    KVRenderPlaceObject m_placement;
    KVRect m_mediaRect = KVRect::Unset();
    KVRenderActionObject m_variables;
    KVString m_customText;
    KVString m_sequenceName;
    int32_t m_type = kTypeNone;
};
