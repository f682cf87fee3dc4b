// The stage view on a tour of the sample theme, offscreen: a document host that hands the
// document's stage requests to the view, a frame that records what the view asks of the ribbon,
// and helpers that send pointer and key events and read the stage's pixels.
#pragma once

#include <QImage>
#include <QPoint>

class QMimeData;

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageRibbon.h"
#include "tests/document/DocumentTestSupport.h"

class KVOPresentationPointAction;
class KVRenderActionDisplayObject;

namespace kvtest {

class StageHost : public RecordingHost {
public:
    bool HasStageView() const override { return view != nullptr; }
    void RefreshStage() override;
    void InvalidateStage() override;
    void RestartStageFrameTimer() override;
    void UpdateActorSnapshots(int32_t actorId) override;
    void ClearActorSelection() override;
    void UpdateHandlePositions() override;
    void DeselectIfActor(int32_t actorId) override;
    bool IsStagePointEditing() const override { return true; }
    // Progress also notes whether the stage's movie was whole at that moment.
    void SetProgress(int percent, const KVString& text) override;
    void UpdateCustomPropertyControls(const KVString& variable) override
    {
        if (view)
            view->UpdateCustomPropertyControls(variable);
    }

    KVAppThemeSampleView* view = nullptr;
    std::vector<bool> movieReadyAtProgress;
};

class RecordingFrame : public KVStageFrame {
public:
    void ShowContextCategory(uint32_t id, bool activate) override;
    void HideContextCategory(uint32_t id) override { hidden.push_back(id); }
    void ShowWarning(uint32_t textId, uint32_t bit) override;
    void EnterLayoutEditMode() override { ++layoutEditRequests; }
    void TimelineSelectAction(KVPresentationPointAction* action) override { timelineActions.push_back(action); }
    void Beep() override { ++beeps; }
    bool GetStageFrameColors(uint32_t& topLeft, uint32_t& bottomRight) const override
    {
        if (!stageFrameColors)
            return false;
        topLeft = stageFrameColors->first;
        bottomRight = stageFrameColors->second;
        return true;
    }
    void ShowStatusMessage(const KVString& text) override { statusMessages.push_back(text.ToUtf8()); }

    std::vector<uint32_t> shown;
    std::vector<bool> activated;  // with each shown id
    std::vector<uint32_t> hidden;
    std::vector<uint32_t> warnings;
    int layoutEditRequests = 0;
    int beeps = 0;
    // The look's stage-frame colours; none: the view has no look of the application.
    std::optional<std::pair<uint32_t, uint32_t>> stageFrameColors;
    std::vector<std::string> statusMessages;
    std::vector<KVPresentationPointAction*> timelineActions;
};

// The ribbon's standard sliders and edits as the main frame's ribbon would hold them.
class RecordingRibbon : public KVStageRibbon {
public:
    void SetSliderPositions(uint32_t id, int32_t value) override { sliders[id].value = value; }
    void SetEditTexts(uint32_t id, const KVString& text) override { texts[id] = text; }
    bool GetShownSlider(uint32_t id, int32_t& value, bool& held) override;
    bool GetShownEditText(uint32_t id, KVString& text) override;
    KVString GetShownKeyTip(uint32_t id) override;

    struct Slider {
        int32_t value = 0;
        bool held = false;
    };
    std::map<uint32_t, Slider> sliders;
    std::map<uint32_t, KVString> texts;
    std::map<uint32_t, KVString> keyTips;
};

class StageTest : public DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    KVAppThemeSampleView& View() { return *m_view; }
    KVOPresentation& Tour() { return *m_document->GetPresentation(); }
    // Adds an actor of the theme's design element at a stage point of the current stop; its id.
    int32_t AddActor(const char16_t* element, int32_t x, int32_t y);
    // Adds the theme's sound actor to the current stop with the sound data a sound asset gives
    // its action, outside the undo history; its id, and the element's name in `name`.
    int32_t AddSoundActor(std::string* name = nullptr);
    // The action that adds the theme's element as a new actor, its actor number in `number`.
    KVOPresentationPointAction* AddElementAction(const char16_t* element, const char16_t* kind, int32_t& number);
    // Saves the tour to the file, then opens it again as a person reopens a tour: the view goes
    // first and, with `withStage`, a new one shows the reopened tour (with the standard ribbon).
    void SaveAndReopen(const std::filesystem::path& file, bool withStage = true);
    // The same without the save: the file holds a tour saved before.
    void Reopen(const std::filesystem::path& file, bool withStage = true);
    // A new stage view of the document, shown at the tests' size with the standard ribbon.
    void ShowStage();
    // A design element of the theme dragged from the gallery and let go at a window point of the
    // stage, through the view's drop handling; the new actor's id, -1 when the drop was refused.
    int32_t DropFromGallery(const char16_t* element, QPoint at);
    // The actor's clip on the stage and the window point at the middle of its bounds.
    KVRenderActionDisplayObject* ActorClip(int32_t actorId);
    QPoint ActorCentre(int32_t actorId);
    // The theme's design element of that symbol.
    KVOAsset* Element(const char16_t* symbol);
    // A gallery drag payload of the asset; its handle is revoked when the test ends.
    void Payload(KVOAsset* asset, QMimeData& data);
    // The element made interactive for the drop and copied onto the stage at a window point: the
    // layout itself adds it and plays. The new actor's id, -1 when the drop was refused.
    int32_t DropInteractiveElement(const char16_t* symbol, KVPoint at);
    // Runs the stage's frame timer until the actor's clip is on the stage (a few frames at most).
    KVRenderActionDisplayObject* WaitForActorClip(int32_t actorId);
    // A point of the title that the picture does not cover.
    QPoint TitleOnlyPoint();
    // The instance id of the selected clip's outermost actor (-1 without one).
    int32_t SelectedActorId();

    // Pointer and keys as the toolkit delivers them.
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Move(QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool held = true);
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, then moves in steps to the end point, then release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The stage's pixels as the engine drew them, and as the view paints them.
    QImage StagePixels();
    QImage Painted();
    std::vector<std::string> UndoNames() const { return m_stageHost.undoNames; }

    std::vector<uint32_t> m_handles;

    StageHost m_stageHost;
    RecordingFrame m_frame;
    RecordingRibbon m_ribbon;
    std::unique_ptr<KVPresentationDocument> m_document;
    std::unique_ptr<KVAppThemeSampleView> m_view;
    // Two actors at the first stop after the act's own, overlapping: the picture above the title.
    int32_t m_title = -1;
    int32_t m_picture = -1;
};

} // namespace kvtest
