// What the stage view of a tour frame asks of the frame around it: the tour frame's own panes
// answer for the timeline and the playback state, the main frame for its ribbon and the rest.
#pragma once

#include <QObject>
#include <QPointer>

#include "editor/KVStageFrame.h"

class KVAppMainFrame;
class KVAppTimeline;

class KVAppStageFrameLink : public QObject, public KVStageFrame {
public:
    // The link lives as long as the view it serves: it becomes the view's child. The main frame
    // may be absent (a tour frame on its own) or go first.
    void AttachTo(QWidget* view, KVAppMainFrame* mainFrame);
    // The timeline docked in the tour frame that holds the view; null while there is none.
    KVAppTimeline* FindTimeline() const;

    void ShowContextCategory(uint32_t id, bool activate) override;
    void HideContextCategory(uint32_t id) override;
    void Beep() override;
    void TimelineSelectActor(int32_t actorId) override;
    void TimelineSelectAction(KVPresentationPointAction* action) override;
    void ShowWarning(uint32_t textId, uint32_t warningBit) override;
    void ShowStatusMessage(const KVString& text) override;
    void RunIdleUpdate() override;
    void ResetStageZoom() override;
    void SetPlaybackWindowsEnabled(bool enabled) override;
    void EnterLayoutEditMode() override;
    bool GetStageFrameColors(uint32_t& topLeft, uint32_t& bottomRight) const override;
    const kvp::VisualManager* GetLook() const override;

private:
    KVStageFrame* Outer() const;

    QPointer<QWidget> m_view;
    QPointer<KVAppMainFrame> m_mainFrame;
};
