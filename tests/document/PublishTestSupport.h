// The publish tests' stage: the installed sample theme, the sample tour and its stage player, and a
// headless host that records what the user would see.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoStack.h"
#include "document/publish/KVPublishHost.h"
#include "document/publish/KVPublisher.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "tests/model/presentation/generator/SampleTour.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

namespace kvtest {

class RecordingPublishHost : public KVPublishHost {
public:
    bool HasMainFrame() const override { return true; }
    void ShowProgress(bool show, bool marquee) override;
    void SetProgressText(const KVString& text) override;
    void FinishPendingEdit() override { ++pendingEdits; }
    void RefreshStage() override { ++stageRefreshes; }
    bool WriteVelquistWindowPayload(KVArchive&) override { return false; }
    bool PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path) override;
    void BeginWaitCursor() override { ++waitCursors; }
    void EndWaitCursor() override { --waitCursors; }
    void ShowPublishError(const KVString& text) override { errors.push_back(text.ToUtf8()); }
    void ShowPublishDone(const KVString& text) override { reports.push_back(text.ToUtf8()); }

    // The answer of the next prompt: a path, or empty for Cancel.
    std::string answer;
    std::vector<std::string> prompts;  // "type|default name"
    std::vector<std::string> progress;
    std::vector<std::string> errors;
    std::vector<std::string> reports;
    int pendingEdits = 0;
    int stageRefreshes = 0;
    int waitCursors = 0;
    bool progressShown = false;
};

// The sample tour on the installed sample theme, its stage player showing it.
class PublishTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    KVPublishSource Source();
    // Every stop of the tour's playback tree, next chains before children.
    std::vector<KVPresentationPlaybackPoint*> Stops();

    KVUndoStack m_undoStack;
    KVUndoStack m_redoStack;
    uint32_t m_stamp = 0;
    KVRef<KVOAssetTheme> theme;
    SampleTour tour;
    std::unique_ptr<KVPresentationRenderer> renderer;
    RecordingPublishHost host;
};

// zlib's inflate of a stored payload to exactly `rawSize` bytes; empty on any mismatch.
std::vector<uint8_t> Inflate(const uint8_t* stored, size_t size, size_t rawSize);
// Little-endian u32 at offset.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t offset);

} // namespace kvtest
