// An actor of the theme: a movie clip whose instance answers the actor actions. Its description
// (texts, flags, sequence actions with their measured durations, content containers) is read
// from a placed instance in the theme's inspection player.
#pragma once

#include "assets/base/KVOAsset.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVPresentationRenderer;
class KVOAssetContentContainer;
class KVPresentation;
class KVOAssetSequenceAction;
class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;

class KVOAssetDesignElement : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetDesignElement)
public:
    static constexpr uint32_t kVersion = 2;
    // Virtual time an action may take before the analysis gives up, and its step.
    static constexpr uint64_t kAnalysisLimit = 30000;
    static constexpr uint64_t kAnalysisStep = 10;

    // What ClassifyContainer finds.
    struct ContainerInfo {
        int32_t kind = 0;
        KVRect bounds;
        KVRect sizingBounds;
        KVString targetPath;
        KVString definitionName;
        KVRenderActionTextFormatBlockList formats;
        int32_t maxPointSize = -1;
    };

    KVOAssetDesignElement();

    KVOAsset* GetSequenceActionsFolder() const { return m_sequenceActionsFolder; }
    KVOAsset* GetCustomActionsFolder() const { return m_customActionsFolder; }
    KVOAsset* GetContainersFolder() const { return m_containersFolder; }
    int32_t GetInteractiveActionCount() const { return m_interactiveActionCount; }
    bool IsActionFinished() const { return m_actionFinished; }
    void SetActionFinished(bool finished) { m_actionFinished = finished; }
    void* GetDesignMarker2() const { return m_designMarker2; }
    void SetDesignMarker2(void* marker) { m_designMarker2 = marker; }

    KVOAssetSequenceAction* FindSequenceAction(const KVString& name);
    // Publishing: the element's clip as "__<definition>__<actor>__", its bounds fitted.
    bool ExportDefinition(KVString& outName, const KVRect& targetRect, bool force, const KVString& copyName,
                          const KVString& actorName);
    // Places an instance (unless one is given), reads the description and analyses the actions;
    // true when "KVAddActor", "KVPreview" and "KVRemoveActor" all analysed.
    bool ReadDescription(KVRenderActionMovieClip* instance, bool reread);
    // Runs one action in virtual time; true when it ended and its sequence action was made.
    bool AnalyzeAction(KVRenderActionMovieClip* instance, const KVString& name, bool reread,
                       KVRenderActionObject* description);
    KVOAssetSequenceAction* CreateSequenceAction(const KVString& name, uint32_t duration, uint8_t dataMode,
                                                 const KVString* menuPrompt, const KVString* shortName,
                                                 bool custom);
    static ContainerInfo ClassifyContainer(KVRenderActionMovieClip* clip, KVRenderActionMovieClip* instance);
    KVOAssetContentContainer* RegisterContainerPath(KVRenderActionMovieClip* instance, const KVString& path,
                                                    bool update);
    void CollectAllContainers(KVRenderActionMovieClip* instance);
    // Appends a data for every text or media container of the placed instance for which the
    // presentation holds none yet (in its current layout when filling content, else at its
    // current point); interactive elements are walked again after each custom action.
    void CollectContainers(KVRenderActionMovieClip* instance, int32_t actorId, KVActionDataList* list,
                           KVPresentation* presentation, bool fillContent);
    void RefreshContainers(KVRenderActionMovieClip* instance);
    // Marks the clips of the instance that hold this element's media containers, as the
    // analysis does; a tour read from a file gets its clips from definitions that never had it.
    void MarkMediaContainers(KVRenderActionMovieClip* instance);
    void PruneSequenceActions(KVRenderActionMovieClip* instance);

    // ---- overrides ----
    void Serialize(KVArchive& ar) override;
    KVOAsset* FindDescendant(const char16_t* name) override;
    KVOAsset* FindDescendantByName(const char16_t* linkageName) override;
    int32_t GetDesignValue() override { return m_designValue; }
    void SetDesignValue(int32_t value) override { m_designValue = value; }
    void Analyze() override;
    bool HasChildMatching() override;
    void RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId) override;
    void NotifyDesignMarker(void* context) override;
    void UpdateActionData(KVActionDataList* list, const KVString& name, bool keepOnly) override;
    KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                 int32_t instanceId) override;
    // A transform action gets its transform data.
    void CreateActionData(KVActionDataList* list, const KVString& actionName) override;
    void RefreshPreview() override;

private:
    KVPresentationRenderer* GetInspector();
    void FindFoldersByName();
    void PruneContainers(KVRenderActionMovieClip* instance);
    KVOAssetContentContainer* CreateContainer(KVRenderActionMovieClip* instance, KVRenderActionMovieClip* clip,
                                              const KVString& path, const ContainerInfo& info);
    void ApplyContainerFlags(KVOAssetContentContainer& container, KVRenderActionMovieClip* clip);
    void AddContainerActionData(KVRenderActionMovieClip* instance, int32_t actorId, const KVString& path,
                                KVActionDataList* list, KVPresentation* presentation, bool fillContent);

    int32_t m_interactiveActionCount = 0;
    KVOAsset* m_sequenceActionsFolder = nullptr;
    KVOAsset* m_customActionsFolder = nullptr;
    KVOAsset* m_containersFolder = nullptr;
    bool m_actionFinished = false;
    // The variables the action being analysed was started with; undefined: any end counts.
    KVRenderActionObject m_analysisMarker;
    void* m_designMarker2 = nullptr;
    int32_t m_designValue = -1;
};
