// The windows' side of publishing: the save prompt of a publish command, the wait cursor and the
// error message, over the publish host of the presentation document.
#pragma once

#include "document/publish/KVDocumentPublishing.h"

class QWidget;

class KVAppPublishHost : public KVDocumentPublishHost {
public:
    KVAppPublishHost(KVPresentationDocument& document, QWidget* parent)
        : KVDocumentPublishHost(document), m_parent(parent)
    {
    }

    bool HasMainFrame() const override { return m_parent != nullptr; }
    // The framework's save dialog, its filter and default extension from the document-type string.
    bool PromptForPublishPath(uint32_t documentTypeId, const KVString& defaultName, KVString& path) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // A message box with the caption "Error" and one OK button.
    void ShowPublishError(const KVString& text) override;

    // The filter and the extension (".swf") of a document-type string.
    static void ParseDocumentType(const KVString& documentType, KVString& filter, KVString& extension);

private:
    QWidget* m_parent;
};
