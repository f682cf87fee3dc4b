// Publishing a presentation document: the source it hands to the publisher, the host over its
// windows, and the publish dictionary builder it keeps for its playback archive.
#pragma once

#include "document/publish/KVPublishHost.h"
#include "document/publish/KVPublisher.h"

class KVPresentationDocument;

// The document's presentation, theme, stage player and self-running layout; the viewer file and
// projector take the document's own playback archive.
KVPublishSource MakePublishSource(KVPresentationDocument& document);

// Gives the document BuildPublishDictionary, which its playback archive (the preview stream and
// the viewer file) builds on.
void InstallPublishDictionaryBuilder(KVPresentationDocument& document);

// The publish host over the document's host: progress and the stage go there, failures become a
// message. Without windows the prompt answers Cancel; the framework document overrides it.
class KVDocumentPublishHost : public KVPublishHost {
public:
    explicit KVDocumentPublishHost(KVPresentationDocument& document) : m_document(document) {}

    bool HasMainFrame() const override { return true; }
    void ShowProgress(bool show, bool marquee) override;
    void SetProgressText(const KVString& text) override;
    void FinishPendingEdit() override;
    void RefreshStage() override;
    // The Velquist window of the publish view is not part of the document.
    bool WriteVelquistWindowPayload(KVArchive&) override { return false; }
    bool PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ShowPublishError(const KVString& text) override;
    void ShowPublishDone(const KVString& text) override;

protected:
    KVPresentationDocument& m_document;
};
