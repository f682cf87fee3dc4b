// What the stage view of a tour frame asks of the frame around it, answered by the frame's panes:
// the timeline follows the stage's selection and the playback state, warnings and beeps go to
// the application.
#pragma once

#include <QObject>
#include <QPointer>

#include "editor/KVStageFrame.h"

class KVAppTimeline;

class KVAppStageFrameLink : public QObject, public KVStageFrame {
public:
    // The link lives as long as the view it serves: it becomes the view's child.
    void AttachTo(QWidget* view);
    // The timeline docked in the tour frame that holds the view; null while there is none.
    KVAppTimeline* FindTimeline() const;

    void TimelineSelectActor(int32_t actorId) override;
    void TimelineSelectAction(KVPresentationPointAction* action) override;
    void ShowWarning(uint32_t textId, uint32_t warningBit) override;
    void Beep() override;
    void SetPlaybackWindowsEnabled(bool enabled) override;

private:
    QPointer<QWidget> m_view;
};
