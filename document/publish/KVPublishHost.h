// What publishing needs of the document's windows: progress, the stage view, prompts and messages.
#pragma once

#include <cstdint>

#include "core/string/KVString.h"

class KVArchive;

class KVPublishHost {
public:
    virtual ~KVPublishHost() = default;

    // The main frame's progress display; false when there is no main frame.
    virtual bool HasMainFrame() const = 0;
    virtual void ShowProgress(bool show, bool marquee) = 0;
    virtual void SetProgressText(const KVString& text) = 0;

    // The stage view: finish a pending text edit, redraw the stage after snapshots were taken.
    virtual void FinishPendingEdit() = 0;
    virtual void RefreshStage() = 0;

    // The Velquist window of the publish view writes its payload (the form that begins with the
    // archive string); false when there is no such window or it shows no layout.
    virtual bool WriteVelquistWindowPayload(KVArchive& ar) = 0;

    // The save prompt: the document type string gives the filter and extension. False on Cancel.
    virtual bool PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Tells the user that a publish failed (caption "Error", one OK button).
    virtual void ShowPublishError(const KVString& text) = 0;
    // Tells the user what a publish wrote where (one OK button).
    virtual void ShowPublishDone(const KVString& text) = 0;
};
