// What the exports need of the document that runs them: progress and the user's messages.
#pragma once

#include "core/string/KVString.h"

class KVExportHost {
public:
    virtual ~KVExportHost() = default;

    // Shows (marquee or percent) or hides the status bar's progress display.
    virtual void ShowProgress(bool show, bool marquee) = 0;
    virtual void SetProgressText(const KVString& text) = 0;
    // An error message box (caption "Error", one OK button).
    virtual void ShowExportError(const KVString& text) = 0;
};
