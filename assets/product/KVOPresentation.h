// The presentation (tour) documents hold: the presentation model's class with the print and
// self-running layout choices, print options, sharing texts, workspace mode and the operations
// that add acts, points and actor actions made of the product's classes.
#pragma once

#include <functional>

#include "presentation/model/KVPresentation.h"

class KVOAsset;
class KVOPresentationPointAction;
class KVPresentationRenderer;

class KVOPresentation : public KVPresentation {
    KV_DECLARE_SERIAL(KVOPresentation)
public:
    static constexpr uint32_t kVersion = 3;
    // Option bits set at construction.
    static constexpr uint32_t kOptionRemoveActorsWithActs = 0x80;
    static constexpr uint32_t kOptionClicksStopPlayback = 0x100;
    // State bits of the workspace mode.
    static constexpr uint32_t kStatePublishMode = 0x400;
    static constexpr uint32_t kStateEditMode = 0x2000;
    // Workspace modes.
    static constexpr int32_t kModeTheme = 10;
    static constexpr int32_t kModePresentation = 11;
    static constexpr int32_t kModePublish = 12;
    static constexpr uint32_t kDefaultPrintOptions = 0x3100;
    static constexpr uint32_t kPrintCollectPoints = 0x100;
    static constexpr KVChangeCode kPrintLayoutChanged = 7501;
    static constexpr KVChangeCode kVelquistLayoutChanged = 7502;
    // The longest sharing text, " ..." included.
    static constexpr int kMaxListingText = 150;

    KVOPresentation();

    // Structure.
    KVPresentationLayout* AddAct();
    KVPresentationSection* CreateSection() override;
    KVPresentationPoint* CreatePoint() override;
    virtual KVPresentationPoint* AddPoint();
    virtual KVPresentationPoint* InsertPointBefore(KVPresentationPoint* point);
    virtual KVPresentationPoint* InsertPointAfter(KVPresentationPoint* point);
    KVOPresentationPointAction* AddActorAction(int32_t actorId, KVOAsset* designElement, const KVString& sequenceName,
                                               const char16_t* customText, const KVRenderPlaceObject* placement);
    KVOPresentationPointAction* AddLayoutActorAction(KVOAsset* designElement, int32_t actorId,
                                                     const KVString& actorTarget,
                                                     const KVRenderPlaceObject* placement);

    // Pastes a copied actor's chain of stops as a new actor into the current layout from the
    // current stop on; true (also when there is no current stop, which pastes nothing).
    bool InsertActorChain(KVPresentationPlaybackPoint* chain);
    // With "Remove Actors When Adding Acts": every actor shown where a nested layout hangs
    // leaves at the layout's start (a "KVRemoveActor" action on the layout itself).
    virtual void RemoveActorsAtLayoutStart(KVPresentationLayout* layout, bool recurse);
    // Back to a new tour's state; layouts that show their own stop keep their content.
    void ResetToDefaults();

    // The print points of the chain that starts at the stop, in print order, labelled with the
    // format applied to (act name, scene number); child stops follow their stop (print option
    // 0x200) or the whole chain. The entry's first word is the depth; the stop is found by id.
    void CollectPrintPoints(KVPresentationOrderPointList& list, KVPresentationPlaybackPoint* first, int depth,
                            const KVString& format) const;

    // Draws every stop of the tree into its own snapshot on the player (the PDF, PNG and print
    // pages show them); with print option 0x100 the print points are collected into the list too
    // and the player's stage is rebuilt for the current stop.
    void TakeAllSnapshots(KVPresentationRenderer& renderer, KVPresentationOrderPointList* list, const KVString& format);

    // Properties and texts. The reader gives the "CommonData" value of a key (empty when absent).
    void LoadContactInfo(const std::function<KVString(const char16_t* key)>& readCommonData);
    void UpdateListingTexts();
    void ApplyProperties(bool force) override;
    void ReplaceListingMedia(const KVString& prefix, const std::vector<KVString>& linkageNames,
                             const std::vector<KVString>& dataKeys);

    // The workspace mode, with the stop remembered while publishing.
    int32_t GetWorkspaceMode() const { return m_workspaceMode; }
    void SetWorkspaceMode(int32_t mode);
    // Kept by id: the playback tree it lives in is rebuilt after many edits.
    KVPresentationPlaybackPoint* GetRememberedStop() const;

    int32_t GetPrintLayout() const { return m_printLayout; }
    void SetPrintLayout(int32_t index);
    int32_t GetVelquistLayout() const { return m_velquistLayout; }
    void SetVelquistLayout(int32_t index);
    int32_t GetTimelineScroll() const { return m_timelineScroll; }
    void SetTimelineScroll(int32_t position) { m_timelineScroll = position; }
    uint32_t GetPrintOptions() const { return m_printOptions; }
    void SetPrintOptions(uint32_t options) { m_printOptions = options; }
    const KVString& GetPrintTitle() const { return m_printTitle; }
    void SetPrintTitle(const KVString& text) { m_printTitle = text; }
    uint32_t GetTitleColor() const { return m_titleColor; }
    const KVString& GetTitleFont() const { return m_titleFont; }
    int32_t GetTitleFontSize() const { return m_titleFontSize; }
    uint32_t GetBodyColor() const { return m_bodyColor; }
    const KVString& GetBodyFont() const { return m_bodyFont; }
    int32_t GetBodyFontSize() const { return m_bodyFontSize; }
    void SetTitleColor(uint32_t color) { m_titleColor = color; }
    void SetTitleFont(const KVString& face) { m_titleFont = face; }
    void SetTitleFontSize(int32_t points) { m_titleFontSize = points; }
    void SetBodyColor(uint32_t color) { m_bodyColor = color; }
    void SetBodyFont(const KVString& face) { m_bodyFont = face; }
    void SetBodyFontSize(int32_t points) { m_bodyFontSize = points; }
    const KVString& GetSharingTitle() const { return m_sharingTitle; }
    const KVString& GetSharingDescription() const { return m_sharingDescription; }
    void SetSharingTitle(const KVString& text) { m_sharingTitle = text; }
    void SetSharingDescription(const KVString& text) { m_sharingDescription = text; }

    void SetCurrentPlaybackPoint(KVPresentationPlaybackPoint* stop) override;
    void SetPresentationLayout(KVPresentationLayout* layout) override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    void Init();
    void SetDefaultFields();
    // Rebuilds the playback tree and makes the layout's first point (or the layout) current.
    void StartAt(KVPresentationLayout* layout, bool atLayoutItself);
    KVString NextActName(int number) const;
    int32_t ActorNumberOf(int32_t actorId);

    int32_t m_timelineScroll = 260;
    int32_t m_reservedWord = 100;
    int32_t m_workspaceMode = kModeTheme;
    int32_t m_printLayout = 0;
    int32_t m_velquistLayout = 1;
    void RememberStop(KVPresentationPlaybackPoint* stop);

    KVUniqueID m_rememberedStopId;
    bool m_hasRememberedStop = false;
    KVString m_printTitle;
    uint32_t m_titleColor = 0x000000FF;
    KVString m_titleFont;
    int32_t m_titleFontSize = 18;
    uint32_t m_bodyColor = 0x000000FF;
    KVString m_bodyFont;
    int32_t m_bodyFontSize = 12;
    KVString m_sharingTitle;
    KVString m_sharingDescription;
    uint32_t m_printOptions = kDefaultPrintOptions;
};
