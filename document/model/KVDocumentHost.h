// What a presentation document asks of the windows around it: messages, progress, the stage view,
// panes, ribbon controls and the auto-save timer. Every call has a default that does nothing (and
// answers as a user would who keeps things unchanged), so a document without windows works.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/string/KVString.h"

class KVOAsset;
class KVPresentationPointAction;

class KVDocumentHost {
public:
    // Answers of a message box.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdYes = 6;
    static constexpr int kIdNo = 7;
    enum class Buttons { Ok, YesNo };
    enum class Icon { Information, Warning, Exclamation, Stop };

    virtual ~KVDocumentHost() = default;

    // ---- messages ----
    // The button pressed; without windows Ok for a plain message and No for a question.
    virtual int ShowMessage(const KVString& text, Buttons buttons, Icon icon)
    {
        (void)text, (void)icon;
        return buttons == Buttons::YesNo ? kIdNo : kIdOk;
    }
    // An optional message owning one warning bit (shown only while the bit is set).
    virtual void ShowOptionalMessage(uint32_t textId, uint32_t warningBit) { (void)textId, (void)warningBit; }
    // An optional Yes/No question owning one warning bit; while the bit is off it is not asked
    // and counts as Yes. Without windows: Yes.
    virtual int AskOptionalQuestion(uint32_t warningBit, const KVString& text)
    {
        (void)warningBit, (void)text;
        return kIdYes;
    }
    // The save dialog of "Save As" and "Save a Copy": the chosen path, nothing when cancelled.
    virtual std::optional<KVString> PromptSavePath(const KVString& suggestedPath, bool replace)
    {
        (void)suggestedPath, (void)replace;
        return std::nullopt;
    }
    // The open dialog of the media import: the chosen files, none when cancelled.
    virtual std::vector<KVString> PromptImportFiles() { return {}; }
    // Opens an http or https address in the desktop's browser.
    virtual void OpenWebAddress(const KVString& url) { (void)url; }

    // ---- the framework document ----
    virtual void OnModifiedChanged(bool modified) { (void)modified; }
    virtual void OnPathChanged(const KVString& path) { (void)path; }

    // ---- progress of the main frame ----
    virtual void ShowProgress(bool show, bool marquee) { (void)show, (void)marquee; }
    virtual void SetProgress(int percent, const KVString& text) { (void)percent, (void)text; }
    // One step: in marquee mode the position advances, else the bar is set to `otherwise`.
    virtual void StepProgress(int otherwise) { (void)otherwise; }

    // ---- the stage view ----
    virtual bool HasStageView() const { return false; }
    virtual void EndStageEditing(bool resetRibbon, bool deselect) { (void)resetRibbon, (void)deselect; }
    // True when an edit was pending and has been finished.
    virtual bool FinishPendingEdit() { return false; }
    // The presentation the view shows changed (also to none): it refills its layout selector.
    virtual void StagePresentationChanged() {}
    virtual void RestartStageFrameTimer() {}
    virtual void RefreshStage() {}
    virtual void InvalidateStage() {}
    virtual void UpdateActorSnapshots(int32_t actorId) { (void)actorId; }
    virtual void UpdateCustomPropertyControls(const KVString& variable) { (void)variable; }
    virtual void UpdateContextRibbon() {}
    virtual void LayoutActMap() {}
    virtual void SelectAction(KVPresentationPointAction* action) { (void)action; }
    virtual void SelectActorByInstanceID(int32_t actorId) { (void)actorId; }
    virtual void ClearActorSelection() {}
    virtual void DeleteSelectedActor() {}
    virtual void DeselectIfActor(int32_t actorId) { (void)actorId; }
    virtual void UpdateHandlePositions() {}
    virtual bool IsStagePointEditing() const { return false; }
    virtual bool IsStageSelectedAction(const KVPresentationPointAction* action) const
    {
        (void)action;
        return false;
    }
    virtual bool IsDragOverStage() const { return false; }
    virtual bool IsStagePlaying() const { return false; }
    virtual void StopPlayback() {}
    virtual void PlayFromBeginning() {}
    virtual void RelayoutTabView() {}
    virtual bool IsSharingViewActive() const { return false; }

    // ---- panes and ribbon ----
    virtual void ConnectPanes() {}
    virtual void DisconnectPanes() {}
    virtual void RefreshRibbonControls() {}
    virtual void ResetRibbonControls() {}
    virtual void RebuildEditPanel() {}
    virtual void SetSceneIndicator(uint32_t index, const KVString& text) { (void)index, (void)text; }
    virtual void UpdateActIndicator() {}
    virtual void UpdateSceneNameEdit() {}
    virtual void FillVariationList() {}
    // Makes the variation at the index of the layout list the one edited and played.
    virtual void SetCurrentVariation(int index) { (void)index; }
    virtual void FillAspectLists() {}
    virtual void FillDisplayAspectList() {}
    virtual void UpdateBackgroundColorButton() {}
    virtual void UpdateCanvasColorButton() {}
    virtual void UpdatePrintLayoutGallery() {}
    virtual void SyncVelquistGallery() {}
    virtual void UpdateFrameWorkspace() {}
    virtual void ResetStageZoom() {}
    virtual void RebuildTimeline() {}
    virtual bool TourMediaPaneWantsDropNotices() const { return false; }
    virtual void BuildContextCategory(KVOAsset* asset) { (void)asset; }
    virtual void ResetContextCategory(KVOAsset* asset) { (void)asset; }
    virtual void SetUndoLists(const std::vector<KVString>& undoNames, const std::vector<KVString>& redoNames)
    {
        (void)undoNames, (void)redoNames;
    }
    // The number of groups picked in the ribbon's undo or redo list; negative for the button itself.
    virtual int GetPickedUndoCount(bool redo) const
    {
        (void)redo;
        return -1;
    }
    // The gallery, palette and asset window let go of the theme (before an import or update) or
    // take it again.
    virtual void ReleaseAssetPanes() {}
    virtual void RefillGallery() {}
    virtual void LoadListingFields() {}
    virtual void MarkThemeCard() {}

    // ---- auto-save timer of the tab view ----
    virtual void ArmAutoSaveTimer() {}
    virtual void KillAutoSaveTimer() {}
};
