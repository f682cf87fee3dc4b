// An export host that keeps what the export showed: progress texts and error messages.
#pragma once

#include <string>
#include <vector>

#include "document/export/KVExportHost.h"

namespace kvtest {

class RecordingExportHost : public KVExportHost {
public:
    void ShowProgress(bool show, bool) override { progressShown = show; ++progressChanges; }
    void SetProgressText(const KVString& text) override { progressTexts.push_back(text.ToUtf8()); }
    void ShowExportError(const KVString& text) override { errors.push_back(text.ToUtf8()); }

    bool progressShown = false;
    int progressChanges = 0;
    std::vector<std::string> progressTexts;
    std::vector<std::string> errors;
};

} // namespace kvtest
