// Shared pieces of the document tests: a host that records what the document shows and answers
// its questions as told, the application data with the sample theme catalogued, a new tour made
// from the sample theme, and the bytes of a stream of a stored file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/KVModule.h"
#include "document/model/KVDocumentHost.h"
#include "document/model/KVPresentationDocument.h"
#include "document/settings/KVAppData.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

class KVOAssetTheme;

namespace kvtest {

// The sample theme file the build packages.
std::filesystem::path SampleThemeFile();
// A mono 16-bit 22050 Hz sine tone of that many samples as a WAV file.
void WriteToneFile(const std::filesystem::path& path, int samples);
// What the frame's timer does: hands the theme's media conversions over until none runs; false
// when one never ends.
bool DeliverConversionsUntilIdle(KVOAssetTheme& theme);

class RecordingHost : public KVDocumentHost {
public:
    struct Message {
        std::string text;
        Buttons buttons;
        Icon icon;
    };

    int ShowMessage(const KVString& text, Buttons buttons, Icon icon) override;
    void ShowOptionalMessage(uint32_t textId, uint32_t warningBit) override;
    int AskOptionalQuestion(uint32_t warningBit, const KVString& text) override
    {
        questions.push_back({warningBit, text.ToUtf8()});
        return questionAnswer;
    }
    std::optional<KVString> PromptSavePath(const KVString& suggested, bool replace) override;
    std::vector<KVString> PromptImportFiles() override { return importFiles; }
    void OpenWebAddress(const KVString& url) override { openedLinks.push_back(url.ToUtf8()); }
    void KillAutoSaveTimer() override { ++timerKills; }
    void ArmAutoSaveTimer() override { ++timerArms; }
    void SetUndoLists(const std::vector<KVString>& undo, const std::vector<KVString>& redo) override;
    int GetPickedUndoCount(bool redo) const override { return redo ? pickedRedo : pickedUndo; }
    void SetProgress(int percent, const KVString& text) override;
    void StepProgress(int otherwise) override { progress.push_back(otherwise); }

    // Whether a message containing the text was shown.
    bool Showed(const std::string& part) const;
    // The text of the message of that string-table id.
    static std::string Text(uint32_t id);

    int answer = kIdNo;
    std::optional<KVString> savePath;
    std::vector<KVString> importFiles;
    std::vector<Message> messages;
    std::vector<uint32_t> optionalMessages;
    std::vector<std::pair<uint32_t, std::string>> questions;
    int questionAnswer = kIdYes;
    std::vector<std::string> openedLinks;
    std::vector<std::string> undoNames;
    std::vector<std::string> redoNames;
    std::vector<int> progress;
    int pickedUndo = -1;
    int pickedRedo = -1;
    int timerKills = 0;
    int timerArms = 0;
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new tour from the sample theme's starting presentation.
    std::unique_ptr<KVPresentationDocument> NewTour();
    std::unique_ptr<KVPresentationDocument> Open(const std::filesystem::path& file);
    static KVString PathOf(const std::filesystem::path& file) { return KVString::FromUtf8(file.string()); }
    // The bytes of a stream of a storage file; nothing when it is missing.
    static std::optional<Bytes> StreamBytes(const std::filesystem::path& file, const char16_t* stream);
    static std::vector<std::string> StreamNames(const std::filesystem::path& file);
    // Rewrites one stream of a storage file (created when missing); nullopt deletes it.
    static void ReplaceStream(const std::filesystem::path& file, const char16_t* stream,
                              const std::optional<Bytes>& bytes);

    TempDir m_folder;
    RecordingHost m_host;
    std::unique_ptr<KVAppData> m_app;

private:
    KVInstanceHandle m_savedModule = nullptr;
};

} // namespace kvtest
